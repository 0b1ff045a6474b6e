/*
 * Drives CMediamgrDlg through QtTest against a DriverTree. Most tests write sources, then open a
 * window through OpenWindow with the tree's publisher and a StandInEditor, and initialise it. They
 * then click controls by number and check label texts, enabled states, the listed names, the
 * messages caught by MessageRecorder and how many publications ran. Dialogs and menus that block
 * are handled by WhenModal, which schedules its action before the click that opens them. main
 * opens the resource file, runs this suite and the popup button suite, and adds up their failures.
 */
#include "MainWindowFixture.h"

#include "common/ResourceLibrary.h"
#include "common/ToolWaitGuard.h"
#include "mainwin/CAboutDlg.h"
#include "mainwin/CMediamgrDlg.h"
#include "mainwin/COptionDlg.h"
#include "mainwin/CPopupButton.h"
#include "papers/MdtSource.h"
#include "papers/TextCodec.h"

#include "support/DemoDriverCopy.h"
#include "support/ListedNames.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Runs the other suite; main adds its failure count to this one's.
int RunPopupButtonTest(int argc, char** argv);

using namespace qlx;
using namespace qlx::testing;

namespace {

// Keeps a raw pointer to the editor, taken before ownership moves into the dialog, so tests can
// still set result and change and read runs and lastMode.
struct Window {
    std::unique_ptr<CMediamgrDlg> dialog;
    StandInEditor* editor = nullptr;
};

// The publisher captures the tree by pointer, so the tree must outlive the window; every test
// using this declares the tree first, so the tree is destroyed last.
Window OpenWindow(DriverTree& tree, const MainWindowSetup& setup) {
    Window window;
    window.dialog = std::make_unique<CMediamgrDlg>(setup, tree.Publisher());
    auto editor = std::make_unique<StandInEditor>();
    window.editor = editor.get();
    window.dialog->SetPaperEditor(std::move(editor));
    return window;
}

// Control 1000 is the paper list; its rows hold the presets first, then the user papers.
int Row(const CMediamgrDlg& dialog) {
    return Control<QListWidget>(dialog, 1000)->currentRow();
}

void SelectRow(CMediamgrDlg& dialog, int row) {
    Control<QListWidget>(dialog, 1000)->setCurrentRow(row);
}

QString Value(const CMediamgrDlg& dialog, int control) {
    return Control<QLabel>(dialog, control)->text();
}

bool Enabled(const QWidget& dialog, int control) {
    return Control<QWidget>(dialog, control)->isEnabled();
}

void Click(const QWidget& dialog, int control) {
    QTest::mouseClick(Control<QAbstractButton>(dialog, control), Qt::LeftButton);
}

// Runs `act` on the modal dialog (or popup menu) that the next call opens.
void WhenModal(std::function<void(QWidget*)> act) {
    // The zero-delay timer fires only once an event loop runs, which is inside the dialog or menu
    // opened by the next click, so this must be called before that click. The action must close
    // the widget so the blocking click can return. An open popup menu takes precedence over the
    // modal widget.
    QTimer::singleShot(0, [act] {
        QWidget* popup = QApplication::activePopupWidget();
        act(popup != nullptr ? popup : QApplication::activeModalWidget());
    });
}

// Names are numbered in order: Users({513, 514}) gives "Mine 0" of size 513 and "Mine 1" of size
// 514.
std::vector<PaperDef> Users(std::initializer_list<int> sizes) {
    std::vector<PaperDef> users;
    int n = 0;
    for (int size : sizes) {
        users.push_back(MakePaper("Mine " + std::to_string(n++), size));
    }
    return users;
}

// The first preset is continuous; the tests rely on it showing "-- mm" as its length and being the
// row selected on opening.
const std::vector<PaperDef> kPresets = {MakePaper("Roll 62", 256, 1, kTypeContinuous),
                                        MakePaper("Label 62x29", 257, 1)};

// Counts what reaches it.
class EventCounter final : public QWidget {
public:
    int paints = 0;
    int keys = 0;

protected:
    // While a ToolWaitGuard is alive, paints should still arrive here and key presses should not.
    void paintEvent(QPaintEvent*) override { ++paints; }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

} // namespace

// Each private slot is a test case, run by qExec in the order declared; a slot ending in _data
// supplies the rows for the slot of the same name.
class MainWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // main has already opened this file; checking it again here makes the suite itself report
        // the failure.
        QVERIFY(ResourceLibrary::Open(qEnvironmentVariable("QLX_BIN_DIR") + "/qlx5srct.rcc"));
    }

    // With one user paper the list holds the 2 presets and then "Mine 0", with row 0 selected.
    // Presets leave 1002 and 1003 disabled while 1001 stays enabled, and selecting the user paper
    // at row 2 enables both.
    void listShowsPresetsThenUserPapersWithTheirRules() {
        DriverTree tree;
        QVERIFY(tree.Write(kPresets, Users({513})));
        MessageRecorder messages;
        Window w = OpenWindow(tree, tree.Setup());
        QVERIFY(w.dialog->Initialise());
        w.dialog->show();
        CMediamgrDlg& d = *w.dialog;
        QCOMPARE(ListedNames(d), QStringList({"Roll 62", "Label 62x29", "Mine 0"}));
        QCOMPARE(Row(d), 0);
        // A continuous preset: no length, neither editable nor deletable.
        QCOMPARE(Value(d, 1007), QStringLiteral("56.0 mm"));
        QCOMPARE(Value(d, 1008), QStringLiteral("-- mm"));
        QCOMPARE(Value(d, 1090), QStringLiteral("3"));
        QVERIFY(!Enabled(d, 1002));
        QVERIFY(!Enabled(d, 1003));
        QVERIFY(Enabled(d, 1001));
        SelectRow(d, 1);
        QCOMPARE(Value(d, 1008), QStringLiteral("30.0 mm"));
        QVERIFY(!Enabled(d, 1002));
        SelectRow(d, 2);
        QVERIFY(Enabled(d, 1002));
        QVERIFY(Enabled(d, 1003));
        QVERIFY(messages.shown.empty());
        const QFontMetrics metrics(Control<QListWidget>(d, 1000)->font());
        // The expected extent is the advance of the widest name, "Label 62x29", plus 5 pixels.
        QCOMPARE(d.ListExtent(), metrics.horizontalAdvance("Label 62x29") + 5);
        QVERIFY(!d.windowIcon().isNull()); // also the minimised window's picture
        // Where am I: the queue and the model in the title, the paper's kind, gap or mark
        // and margins beside its sizes.
        QCOMPARE(d.windowTitle(), ResourceLibrary::Instance().Text(100) +
                                      QString::fromUtf8(" \u2013 Label printer (LT-5300E)"));
        SelectRow(d, 0);
        // The kind label reads text 2000 for the continuous preset and text 2001 for the other
        // one.
        QCOMPARE(Value(d, 1191), ResourceLibrary::Instance().Text(2000));
        QCOMPARE(Value(d, 1193), QStringLiteral("-- mm"));
        QVERIFY(Value(d, 1194).contains(QStringLiteral(" mm")));
        SelectRow(d, 1);
        QCOMPARE(Value(d, 1191), ResourceLibrary::Instance().Text(2001));
        QCOMPARE(Value(d, 1192), ResourceLibrary::Instance().Text(2410));
        // Export and import are the window's own; send waits for its handler and a printer.
        QVERIFY(Enabled(d, 1004));
        QVERIFY(Enabled(d, 1005));
        // Send (1013) starts disabled and carries a tool tip. Setting a handler enables it because
        // this setup names a printer.
        QVERIFY(!Enabled(d, 1013));
        QVERIFY(Control<QWidget>(d, 1004)->toolTip().isEmpty());
        QVERIFY(!Control<QWidget>(d, 1013)->toolTip().isEmpty());
        d.SetCommandHandler(CMediamgrDlg::kControlSend, [] {});
        QVERIFY(Enabled(d, 1013));
    }

    // With no printer or queue name, a handler alone does not enable send.
    void sendStaysOffWithoutAPrinter() {
        DriverTree tree;
        QVERIFY(tree.Write(kPresets, {}));
        MainWindowSetup setup = tree.Setup();
        setup.printerName.clear();
        setup.queueName.clear();
        Window w = OpenWindow(tree, setup);
        QVERIFY(w.dialog->Initialise());
        w.dialog->SetCommandHandler(CMediamgrDlg::kControlSend, [] {});
        QVERIFY(!Enabled(*w.dialog, 1013));
    }

    void localeSeparatorAndTheInchSwitch() {
        DriverTree tree;
        QVERIFY(tree.Write(kPresets, Users({513})));
        MainWindowSetup setup = tree.Setup();
        // The ',' separator appears in every size label, as in "56,0 mm".
        setup.decimalSeparator = ',';
        Window w = OpenWindow(tree, setup);
        QVERIFY(w.dialog->Initialise());
        w.dialog->show();
        CMediamgrDlg& d = *w.dialog;
        SelectRow(d, 2);
        QCOMPARE(Value(d, 1007), QStringLiteral("56,0 mm"));
        QCOMPARE(Value(d, 1008), QStringLiteral("30,0 mm"));

        bool sawMillimetres = false;
        // Queued before the click on 1006 that opens the options dialog. It records that 1031
        // starts checked, checks 1032 and accepts with button 1.
        WhenModal([&](QWidget* dialog) {
            sawMillimetres = Control<QRadioButton>(*dialog, 1031)->isChecked();
            Control<QRadioButton>(*dialog, 1032)->click();
            Click(*dialog, 1);
        });
        Click(d, 1006);
        QVERIFY(sawMillimetres);
        // After the switch every name gains " in", the row stays at 2, and sizes are converted: 56
        // / 25.4 = 2.204 shows as "2,20", and 30 mm as "1,18".
        QCOMPARE(ListedNames(d), QStringList({"Roll 62 in", "Label 62x29 in", "Mine 0 in"}));
        QCOMPARE(Row(d), 2);
        QCOMPARE(Value(d, 1007), QStringLiteral("2,20 \""));
        QCOMPARE(Value(d, 1008), QStringLiteral("1,18 \""));
        SelectRow(d, 0);
        QCOMPARE(Value(d, 1008), QStringLiteral("-- \""));

        // Opened again it shows inches; Cancel changes nothing.
        bool sawInches = false;
        // Button 2 closes without applying, so checking 1031 first has no effect and Inch() stays
        // 1.
        WhenModal([&](QWidget* dialog) {
            sawInches = Control<QRadioButton>(*dialog, 1032)->isChecked();
            Control<QRadioButton>(*dialog, 1031)->click();
            Click(*dialog, 2);
        });
        Click(d, 1006);
        QVERIFY(sawInches);
        QCOMPARE(d.Model().Inch(), 1);
    }

    void newTakesTheLowestFreeNumber() {
        DriverTree tree;
        // Sizes 513, 514 and 516 leave 515 as the lowest free one. The editor must receive it in
        // New mode, with bOkAtStart true.
        QVERIFY(tree.Write(kPresets, Users({513, 514, 516})));
        MessageRecorder messages;
        Window w = OpenWindow(tree, tree.Setup());
        QVERIFY(w.dialog->Initialise());
        CMediamgrDlg& d = *w.dialog;
        int size = 0;
        w.editor->change = [&](PaperDef& work, const PaperEditorRequest& r) {
            size = work.nPaperSize;
            QCOMPARE(r.bOkAtStart, true);
        };
        // kEditorResultAdd appends the new paper under resource text 501 and selects it: 2 presets
        // + 3 users + 1 gives 6 names, with the new one at row 5.
        w.editor->result = kEditorResultAdd;
        Click(d, 1001);
        QCOMPARE(w.editor->lastMode, PaperEditorMode::New);
        QCOMPARE(size, 515);
        QCOMPARE(ListedNames(d).size(), 6);
        QCOMPARE(ListedNames(d).last(), ResourceLibrary::Instance().Text(501));
        QCOMPARE(Row(d), 5);
        QVERIFY(Enabled(d, 1002)); // the new paper is the user's own

        // A cancelled New keeps the selection and stores nothing.
        SelectRow(d, 3);
        // Result 0 is neither add nor replace, so the list and the selection at row 3 stay as they
        // were.
        w.editor->result = 0;
        Click(d, 1001);
        QCOMPARE(ListedNames(d).size(), 6);
        QCOMPARE(Row(d), 3);
        QCOMPARE(ListedNames(d)[3], QStringLiteral("Mine 1"));

        // Edit replaces the selected paper in place.
        w.editor->change = [](PaperDef& work, const PaperEditorRequest& r) {
            QCOMPARE(r.bOkAtStart, false);
            TextCodec::Store(u"Edited", work.szPaperName_mm);
        };
        // Edit opens with bOkAtStart false. kEditorResultReplace writes the renamed paper back at
        // row 3 without changing the count.
        w.editor->result = kEditorResultReplace;
        Click(d, 1002);
        QCOMPARE(w.editor->lastMode, PaperEditorMode::Edit);
        QCOMPARE(ListedNames(d)[3], QStringLiteral("Edited"));
        QCOMPARE(Row(d), 3);
        QCOMPARE(ListedNames(d).size(), 6);
    }

    void theHundredthPaperFillsTheListAndDeleteClearsIt() {
        DriverTree tree;
        std::vector<PaperDef> users;
        // 97 user papers plus 2 presets make 99. One New reaches 100, at which point 1001 is
        // disabled, and one Delete enables it again.
        for (int i = 0; i < 97; ++i) {
            users.push_back(MakePaper("Mine " + std::to_string(i), 513 + i));
        }
        QVERIFY(tree.Write(kPresets, users));
        MessageRecorder messages;
        Window w = OpenWindow(tree, tree.Setup());
        QVERIFY(w.dialog->Initialise());
        CMediamgrDlg& d = *w.dialog;
        QCOMPARE(ListedNames(d).size(), 99);
        QVERIFY(Enabled(d, 1001));
        w.editor->result = kEditorResultAdd;
        Click(d, 1001);
        QCOMPARE(ListedNames(d).size(), 100);
        QVERIFY(!Enabled(d, 1001));
        messages.answers = {true};
        Click(d, 1003);
        QCOMPARE(ListedNames(d).size(), 99);
        QVERIFY(Enabled(d, 1001));
    }

    // With three user papers at rows 2 to 4, deleting row 4 moves the selection up to the new last
    // row, 3. Deleting row 2 keeps row 2, which now holds "Mine 1".
    void deleteKeepsOrderAndMovesTheSelection_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("expectedRow");
        QTest::addColumn<QStringList>("expectedNames");
        QTest::newRow("last") << 4 << 3
                              << QStringList{"Roll 62", "Label 62x29", "Mine 0", "Mine 1"};
        QTest::newRow("earlier") << 2 << 2
                                 << QStringList{"Roll 62", "Label 62x29", "Mine 1", "Mine 2"};
    }

    void deleteKeepsOrderAndMovesTheSelection() {
        QFETCH(int, row);
        QFETCH(int, expectedRow);
        QFETCH(QStringList, expectedNames);
        DriverTree tree;
        QVERIFY(tree.Write(kPresets, Users({513, 514, 515})));
        MessageRecorder messages;
        Window w = OpenWindow(tree, tree.Setup());
        QVERIFY(w.dialog->Initialise());
        CMediamgrDlg& d = *w.dialog;
        SelectRow(d, row);
        const QString name = ListedNames(d)[row];
        // The recorder supplies the answer to the single Yes/No question and keeps its text, which
        // quotes the paper's name.
        messages.answers = {true};
        Click(d, 1003);
        QCOMPARE(messages.shown.size(), size_t(1));
        QCOMPARE(messages.shown[0].icon, MessageIcon::Question);
        QVERIFY(messages.shown[0].text.contains("\"" + name + "\""));
        QCOMPARE(ListedNames(d), expectedNames);
        QCOMPARE(Row(d), expectedRow);
        // One publication took place, and its copy put the rewritten user source into driver/3,
        // where LoadSourceFile reads it back.
        QCOMPARE(tree.publications, 1);
        // The installed user source holds exactly the user papers left.
        const SourceFile installed = LoadSourceFile(tree.Path("driver/3/qlx530eed.txt"), false);
        QCOMPARE(int(installed.papers.size()), 2);
        // Entry 2 of the expected names is the first user paper left, so it must be the first
        // paper in the installed file.
        QCOMPARE(QString::fromStdString(*TextCodec::ToUtf8(installed.papers[0].szPaperName_mm)),
                 expectedNames[2]);
    }

    void deleteAnsweredNoOrWhoseCopyFailsChangesNothing() {
        DriverTree tree;
        QVERIFY(tree.Write(kPresets, Users({513, 514})));
        MessageRecorder messages;
        Window w = OpenWindow(tree, tree.Setup());
        QVERIFY(w.dialog->Initialise());
        CMediamgrDlg& d = *w.dialog;
        const QStringList before = ListedNames(d);
        SelectRow(d, 2);
        // Answered No: nothing is published and the list is untouched.
        messages.answers = {false};
        Click(d, 1003);
        QCOMPARE(tree.publications, 0);
        QCOMPARE(ListedNames(d), before);

        tree.failCopies = true;
        messages.answers = {true};
        Click(d, 1003);
        QCOMPARE(tree.publications, 1);
        // shown keeps the messages of both deletes: the first question, the second question, then
        // error 1102 from the failed copy.
        QCOMPARE(messages.shown.size(), size_t(3));
        QCOMPARE(messages.shown[2].icon, MessageIcon::Error);
        QCOMPARE(messages.shown[2].text, ResourceLibrary::Instance().Text(1102));
        QCOMPARE(ListedNames(d), before);
        QCOMPARE(Row(d), 2);
        // The model still holds four papers, and the labels and Delete button still describe row
        // 2, so the failed delete leaves everything as before.
        QCOMPARE(d.Model().Papers().count, 4);
        QCOMPARE(Value(d, 1007), QStringLiteral("56.0 mm"));
        QVERIFY(Enabled(d, 1003));
    }

    void okReportsOnlyAddedOrReplacedPapers() {
        DriverTree tree;
        QVERIFY(tree.Write(kPresets, Users({513, 514})));
        {
            MessageRecorder messages;
            Window w = OpenWindow(tree, tree.Setup());
            QVERIFY(w.dialog->Initialise());
            // Deleting and then pressing 1 accepts the window and shows nothing beyond the
            // question; a deletion alone is not reported.
            SelectRow(*w.dialog, 3);
            messages.answers = {true};
            Click(*w.dialog, 1003);
            Click(*w.dialog, 1);
            QCOMPARE(w.dialog->result(), int(QDialog::Accepted));
            QCOMPARE(messages.shown.size(), size_t(1)); // the question only
        }
        {
            // A fresh window on the same tree: adding a paper makes OK show one Information
            // message, text 1006.
            MessageRecorder messages;
            Window w = OpenWindow(tree, tree.Setup());
            QVERIFY(w.dialog->Initialise());
            w.editor->result = kEditorResultAdd;
            Click(*w.dialog, 1001);
            Click(*w.dialog, 1);
            QCOMPARE(messages.shown.size(), size_t(1));
            QCOMPARE(messages.shown[0].icon, MessageIcon::Information);
            QCOMPARE(messages.shown[0].text, ResourceLibrary::Instance().Text(1006));
        }
    }

    void missingToolOrSourceEndsTheWindow_data() {
        QTest::addColumn<QString>("missing");
        // Each row names the file removed before the window runs.
        QTest::newRow("compiler") << "bin/qlx5sRpc";
        QTest::newRow("converter") << "bin/qlx5sRcv";
        QTest::newRow("presets") << "driver/3/qlx530ead.txt";
        QTest::newRow("user papers") << "driver/3/qlx530eed.txt";
    }

    void missingToolOrSourceEndsTheWindow() {
        QFETCH(QString, missing);
        DriverTree tree;
        QVERIFY(tree.Write(kPresets, Users({513})));
        QVERIFY(QFile::remove(QString::fromStdString(tree.Path(missing.toStdString()))));
        MessageRecorder messages;
        Window w = OpenWindow(tree, tree.Setup());
        // Run ends with kEndedResult, which is also the dialog's result, after one Error message.
        // section('/', -1) keeps only the file name, so "bin/qlx5sRpc" must appear as "qlx5sRpc".
        QCOMPARE(w.dialog->Run(), MediamgrModel::kEndedResult);
        QCOMPARE(w.dialog->result(), MediamgrModel::kEndedResult);
        QCOMPARE(messages.shown.size(), size_t(1));
        QCOMPARE(messages.shown[0].icon, MessageIcon::Error);
        // The message names the missing part.
        QVERIFY(messages.shown[0].text.contains(missing.section('/', -1)));
    }

    void inputMadeWhileToolsRunIsDropped() {
        DriverTree tree;
        QVERIFY(tree.Write(kPresets, Users({513, 514})));
        MessageRecorder messages;
        Window w = OpenWindow(tree, tree.Setup());
        QVERIFY(w.dialog->Initialise());
        w.dialog->show();
        CMediamgrDlg& d = *w.dialog;
        bool waited = false;
        // Runs inside the publication: a click on 1001 and an Escape arrive while the tools run,
        // and then whileWaiting, which must be set, is called.
        tree.duringWait = [&](const PublishEnvironment& environment) {
            QVERIFY(environment.whileWaiting);
            Click(d, 1001); // New while the tools run
            QTest::keyClick(&d, Qt::Key_Escape);
            environment.whileWaiting();
            waited = true;
        };
        SelectRow(d, 3);
        messages.answers = {true};
        Click(d, 1003);
        QVERIFY(waited);
        // Delivers anything still queued, so a late New would show in runs and a late Escape would
        // hide the window.
        QCoreApplication::processEvents();
        QCOMPARE(w.editor->runs, 0);
        QVERIFY(d.isVisible());
        // Afterwards the window listens again.
        Click(d, 1001);
        QCOMPARE(w.editor->runs, 1);
    }

    // Keyboard and mouse habits in the list: Enter and a double-click on a user paper open
    // Edit (Enter never closes the window), the Delete key asks to delete it; presets stay.
    void listKeysOpenEditAndDelete() {
        DriverTree tree;
        QVERIFY(tree.Write(kPresets, Users({513, 514})));
        MessageRecorder messages;
        Window w = OpenWindow(tree, tree.Setup());
        QVERIFY(w.dialog->Initialise());
        w.dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(w.dialog.get()));
        CMediamgrDlg& d = *w.dialog;
        auto* list = Control<QListWidget>(d, 1000);
        list->setFocus();
        // Row 0 is a preset: Return and Delete do nothing there, and Return leaves the window
        // open.
        SelectRow(d, 0);
        QTest::keyClick(list, Qt::Key_Return);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(w.editor->runs, 0); // a preset is neither edited nor deleted
        QVERIFY(messages.shown.empty());
        QVERIFY(d.isVisible());

        SelectRow(d, 2);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(w.editor->runs, 1);
        QCOMPARE(w.editor->lastMode, PaperEditorMode::Edit);
        QVERIFY(d.isVisible());
        // Row 3 is "Mine 1". Its rectangle gives the point for the double-click, which must also
        // select it.
        const QRect item = list->visualItemRect(list->item(3));
        // A double-click is a press, a release and a second press that arrives as a
        // double-click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
        QCOMPARE(w.editor->runs, 2);
        QCOMPARE(Row(d), 3);

        messages.answers = {true};
        // With Yes queued, Delete removes "Mine 1" and publishes once.
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(messages.shown.size(), size_t(1));
        QCOMPARE(messages.shown[0].icon, MessageIcon::Question);
        QCOMPARE(tree.publications, 1);
        QCOMPARE(ListedNames(d), QStringList({"Roll 62", "Label 62x29", "Mine 0"}));
    }

    // Alt+letter presses each button of the window.
    void mnemonicsPressTheButtons() {
        DriverTree tree;
        QVERIFY(tree.Write(kPresets, Users({513})));
        MessageRecorder messages;
        Window w = OpenWindow(tree, tree.Setup());
        QVERIFY(w.dialog->Initialise());
        w.dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(w.dialog.get()));
        CMediamgrDlg& d = *w.dialog;
        // A mnemonic clicks its button after a short animation.
        QTest::keyClick(&d, Qt::Key_N, Qt::AltModifier);
        // QTRY_COMPARE polls, because the click lands only after the button's animation.
        QTRY_COMPARE(w.editor->runs, 1);
        QCOMPARE(w.editor->lastMode, PaperEditorMode::New);
        SelectRow(d, 2);
        QTest::keyClick(&d, Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(w.editor->runs, 2);
        QCOMPARE(w.editor->lastMode, PaperEditorMode::Edit);
        // Delete acts on row 2, and no answer is queued.
        QTest::keyClick(&d, Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(messages.shown.size(), size_t(1)); // the question, answered No
        // Alt+P clicks nothing; it moves the focus to the list.
        QTest::keyClick(&d, Qt::Key_P, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), Control<QWidget>(d, 1000));
    }

    // The Option button's body opens its menu, as its arrow does.
    void optionButtonBodyOpensItsMenu() {
        DriverTree tree;
        QVERIFY(tree.Write(kPresets, Users({513})));
        Window w = OpenWindow(tree, tree.Setup());
        QVERIFY(w.dialog->Initialise());
        w.dialog->show();
        auto* popup = Control<CPopupButton>(*w.dialog, 1014);
        QStringList texts;
        WhenModal([&texts](QWidget* widget) {
            auto* menu = qobject_cast<QMenu*>(widget);
            QVERIFY(menu != nullptr);
            for (QAction* action : menu->actions()) {
                texts << action->text();
            }
            menu->close();
        });
        // A point a third of the way across lands on the body, clear of the arrow at the right
        // edge.
        QTest::mouseClick(popup, Qt::LeftButton, {},
                          QPoint(popup->width() / 3, popup->height() / 2));
        QCOMPARE(texts, QStringList({"Send to printer...", "Save printer file..."}));
    }

    // While the tools run the cursor shows busy and the window is disabled; afterwards both
    // are back and the focus is where it was.
    void busyCursorAndDisabledWindowWhileTheToolsRun() {
        DriverTree tree;
        QVERIFY(tree.Write(kPresets, Users({513, 514})));
        MessageRecorder messages;
        Window w = OpenWindow(tree, tree.Setup());
        QVERIFY(w.dialog->Initialise());
        w.dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(w.dialog.get()));
        CMediamgrDlg& d = *w.dialog;
        bool busy = false;
        bool disabled = false;
        // Sampled while the publication runs, after the window has set the cursor and disabled
        // itself.
        tree.duringWait = [&](const PublishEnvironment&) {
            busy = QApplication::overrideCursor() != nullptr &&
                   QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            disabled = !d.isEnabled();
        };
        auto* list = Control<QListWidget>(d, 1000);
        list->setFocus();
        SelectRow(d, 3);
        messages.answers = {true};
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(tree.publications, 1);
        QVERIFY(busy);
        QVERIFY(disabled);
        // Afterwards the window is enabled again, no override cursor remains, and focus is back on
        // the list that had it.
        QVERIFY(d.isEnabled());
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QCOMPARE(QApplication::focusWidget(), list);
    }

    // Long names do not grow the window; the list scrolls instead.
    void windowKeepsItsSize() {
        DriverTree tree;
        std::vector<PaperDef> users = Users({513});
        // A 31-character name made of a wide letter is the longest name in this list.
        users.push_back(MakePaper(std::string(31, 'W'), 514));
        QVERIFY(tree.Write(kPresets, users));
        Window w = OpenWindow(tree, tree.Setup());
        QVERIFY(w.dialog->Initialise());
        w.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        CMediamgrDlg& d = *w.dialog;
        const QSize size = d.size();
        // Selecting each row and then rebuilding the list must leave the size unchanged;
        // processEvents lets queued layout work apply before each comparison.
        for (int row = 0; row < 4; ++row) {
            SelectRow(d, row);
            QCoreApplication::processEvents();
            QCOMPARE(d.size(), size);
        }
        d.RefreshPaperList();
        QCoreApplication::processEvents();
        QCOMPARE(d.size(), size);
    }

    void toolWaitKeepsPaintingAndDropsInput() {
        EventCounter widget;
        widget.resize(50, 50);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        {
            // While the guard lives, Pump delivers the paint scheduled by update but drops the
            // key. After the guard ends, keys arrive again.
            ToolWaitGuard guard;
            const int before = widget.paints;
            widget.update();
            ToolWaitGuard::Pump();
            QVERIFY(widget.paints > before);
            QTest::keyClick(&widget, Qt::Key_A);
            QCOMPARE(widget.keys, 0);
        }
        QTest::keyClick(&widget, Qt::Key_A);
        QCOMPARE(widget.keys, 1);
    }

    void splitButtonMenuOffersTheOtherCommands() {
        DriverTree tree;
        QVERIFY(tree.Write(kPresets, Users({513})));
        Window w = OpenWindow(tree, tree.Setup());
        QVERIFY(w.dialog->Initialise());
        w.dialog->show();
        CMediamgrDlg& d = *w.dialog;
        auto* popup = Control<CPopupButton>(d, 1014);
        QVERIFY(popup != nullptr);
        QCOMPARE(popup->text(), QStringLiteral("Option"));

        struct Item {
            QString text;
            bool enabled;
        };
        std::vector<Item> items;
        // choice is captured by value because the timer callback runs after readAndChoose has
        // returned. items is captured by reference so it can be read afterwards. An empty choice
        // only reads the menu, and a disabled choice just closes it.
        auto readAndChoose = [&](const QString& choice) {
            WhenModal([&items, choice](QWidget* widget) {
                auto* menu = qobject_cast<QMenu*>(widget);
                QVERIFY(menu != nullptr);
                items.clear();
                QAction* chosen = nullptr;
                for (QAction* action : menu->actions()) {
                    items.push_back({action->text(), action->isEnabled()});
                    if (action->text() == choice) {
                        chosen = action;
                    }
                }
                if (chosen != nullptr && chosen->isEnabled()) {
                    menu->setActiveAction(chosen);
                    QTest::keyClick(menu, Qt::Key_Return);
                } else {
                    menu->close();
                }
            });
        };
        // 10 pixels from the right edge lands on the arrow.
        const QPoint dropZone(popup->width() - 10, popup->height() / 2);
        readAndChoose(QString());
        QTest::mouseClick(popup, Qt::LeftButton, {}, dropZone);
        QCOMPARE(int(items.size()), 2);
        QCOMPARE(items[0].text, QStringLiteral("Send to printer..."));
        QCOMPARE(items[1].text, QStringLiteral("Save printer file..."));
        QVERIFY(!items[0].enabled); // no send handler yet
        QVERIFY(items[1].enabled);  // the window's own save of a printer file

        int sends = 0;
        int saves = 0;
        d.SetCommandHandler(CMediamgrDlg::kControlSend, [&] { ++sends; });
        d.SetCommandHandler(CMediamgrDlg::kCommandFileOut, [&] { ++saves; });
        readAndChoose(QStringLiteral("Send to printer..."));
        QTest::mouseClick(popup, Qt::LeftButton, {}, dropZone);
        QVERIFY(items[0].enabled);
        // The menu posts the command instead of calling it, so the handler runs only on the next
        // processEvents.
        QCOMPARE(sends, 0); // posted, not sent
        QCoreApplication::processEvents();
        QCOMPARE(sends, 1);
        readAndChoose(QStringLiteral("Save printer file..."));
        QTest::mouseClick(popup, Qt::LeftButton, {}, dropZone);
        QCoreApplication::processEvents();
        QCOMPARE(saves, 1);
        // Clicking 1013 calls the send handler at once, with no event loop pass needed.
        Click(d, 1013);
        QCOMPARE(sends, 2);
    }

    void aboutBoxShowsVersionAndYearAtTheClientCorner() {
        DriverTree tree;
        QVERIFY(tree.Write(kPresets, {}));
        Window w = OpenWindow(tree, tree.Setup());
        QVERIFY(w.dialog->Initialise());
        // Moves the window off the screen origin, so the position check compares against a corner
        // that is not zero.
        w.dialog->move(140, 90);
        w.dialog->show();
        CMediamgrDlg& d = *w.dialog;
        const ResourceLibrary& resources = ResourceLibrary::Instance();
        // Reachable from the window's context menu, F1 and the button at its foot.
        QVERIFY(!d.actions().isEmpty());
        QCOMPARE(d.actions().first()->text(), resources.Text(101));
        QCOMPARE(d.actions().first()->shortcut(), QKeySequence(Qt::Key_F1));
        // Opened once by button 16 and once through the action. Each time, labels 1048 and 1047
        // must hold templates 102 and 103 with %s filled, and the box must sit at the dialog's
        // client origin in global coordinates.
        for (int opening = 0; opening < 2; ++opening) {
            QString version;
            QString year;
            QPoint at;
            WhenModal([&](QWidget* box) {
                version = Control<QLabel>(*box, 1048)->text();
                year = Control<QLabel>(*box, 1047)->text();
                at = box->pos();
                Click(*box, 1);
            });
            if (opening == 0) {
                Click(d, 16);
            } else {
                d.actions().first()->trigger();
            }
            QCOMPARE(version, resources.Text(102).replace("%s", "1.00"));
            QCOMPARE(year, resources.Text(103).replace("%s", "2022"));
            QCOMPARE(at, d.mapToGlobal(QPoint(0, 0)));
        }
    }

    // The demo driver folder, copied, with the real driver update and its tools.
    void demoDriverFolderWithTheRealTools() {
        QTemporaryDir dir;
        // The returned folder is joined to file names without a separator, so it must end with
        // one.
        const QString folder = testing::CopyDemoDriverFolder(dir.path());
        QVERIFY(!folder.isEmpty());
        const std::string userPath = (folder + "qlx530eed.txt").toStdString();
        const SourceFile shipped = LoadSourceFile(userPath, false);
        QVERIFY(shipped.headerOk);
        // Keeps the shipped header and replaces the user papers with two known ones.
        QVERIFY(WriteSourceFile(userPath, shipped.header,
                                {MakePaper("Mine A", 513), MakePaper("Mine B", 514)}));

        MainWindowSetup setup;
        setup.modelCode = "qlx530e";
        setup.printerName = "Demo LT-5300E";
        setup.programFolder = qEnvironmentVariable("QLX_BIN_DIR").toStdString();
        setup.driverFolder = (dir.path() + "/driver/3").toStdString();
        setup.tempFolder = (dir.path() + "/tmp/").toStdString();
        // Publications run only with a private temporary folder.
        QVERIFY(QDir(dir.path()).mkpath("tmp"));
        QVERIFY(QFile::setPermissions(dir.path() + "/tmp",
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        MessageRecorder messages;
        // No publisher is passed here, unlike in OpenWindow.
        CMediamgrDlg d(setup);
        QVERIFY(d.Initialise());
        const QStringList names = ListedNames(d);
        // Presets come first, so the user papers start at index presets. Row 0 is a preset, which
        // is why 1002 and 1003 are disabled.
        const int presets =
            int(LoadSourceFile((folder + "qlx530ead.txt").toStdString(), true).papers.size());
        QVERIFY(presets > 0);
        QCOMPARE(names.size(), presets + 2);
        QCOMPARE(names.mid(presets), QStringList({"Mine A", "Mine B"}));
        QVERIFY(!Enabled(d, 1002));
        QVERIFY(!Enabled(d, 1003));

        const QString table = folder + "qlx530eed.mdt";
        // The compiled table is removed, so finding it again afterwards shows the delete compiled
        // and installed it.
        QFile::remove(table);
        SelectRow(d, presets);
        messages.answers = {true};
        Click(d, 1003);
        QCOMPARE(messages.shown.size(), size_t(1)); // the question, no failure
        QCOMPARE(ListedNames(d).mid(presets), QStringList({"Mine B"}));
        QCOMPARE(Row(d), presets);
        QVERIFY(QFile::exists(table)); // compiled and installed again
        const SourceFile installed = LoadSourceFile(userPath, false);
        QCOMPARE(int(installed.papers.size()), 1);
        QCOMPARE(installed.papers[0].nPaperSize, int16_t(514));

        // A table that cannot be replaced (a folder stands in its place): the paper stays.
        QVERIFY(QFile::remove(table));
        // A file cannot replace a folder at the table path. The delete fails with error 1102 after
        // its question, and "Mine B" stays listed and selected.
        QVERIFY(QDir().mkdir(table));
        messages.answers = {true};
        Click(d, 1003);
        QCOMPARE(messages.shown.size(), size_t(3));
        QCOMPARE(messages.shown[2].text, ResourceLibrary::Instance().Text(1102));
        QCOMPARE(ListedNames(d).mid(presets), QStringList({"Mine B"}));
        QCOMPARE(Row(d), presets);
    }

    // Pictures of the three dialogs for a reviewer: <build>/screenshots/*.png.
    void writeScreenshots() {
        DriverTree tree;
        std::vector<PaperDef> users = Users({513});
        users.push_back(MakePaper("Shipping label 102x152", 514));
        QVERIFY(tree.Write(kPresets, users));
        Window w = OpenWindow(tree, tree.Setup());
        QVERIFY(w.dialog->Initialise());
        w.dialog->SetCommandHandler(CMediamgrDlg::kControlSend, [] {});
        w.dialog->show();
        SelectRow(*w.dialog, 3);
        // QLX_SCREENSHOT_DIR is defined by the build. grab renders each widget into an image
        // without needing it to be exposed.
        QVERIFY(QDir().mkpath(QLX_SCREENSHOT_DIR));
        const QString folder = QStringLiteral(QLX_SCREENSHOT_DIR) + "/";
        QVERIFY(w.dialog->grab().save(folder + "main.png"));
        int inch = 0;
        // COptionDlg takes the unit by reference; 0 is passed.
        COptionDlg option(inch, w.dialog.get());
        option.show();
        QVERIFY(option.grab().save(folder + "option.png"));
        CAboutDlg about(w.dialog.get());
        about.show();
        QVERIFY(about.grab().save(folder + "about.png"));
    }
};

int main(int argc, char** argv) {
    // QApplication must exist before any widget, and the resource file must be open before any
    // test reads its texts.
    QApplication app(argc, argv);
    if (!ResourceLibrary::Open(qEnvironmentVariable("QLX_BIN_DIR") + "/qlx5srct.rcc")) {
        return 1;
    }
    MainWindowTest windowTest;
    const int failures = QTest::qExec(&windowTest, argc, argv);
    // The exit code is the sum of both suites' failure counts.
    return failures + RunPopupButtonTest(argc, argv);
}

#include "MainWindowTest.moc"
