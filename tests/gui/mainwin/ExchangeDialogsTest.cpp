// Export, Import and FileOut in the main window, through Qt's file dialogs driven offscreen,
// with the real driver tools over a copy of the demo driver folder.

#include "MainWindowFixture.h"

#include "common/ResourceLibrary.h"
#include "mainwin/CMediamgrDlg.h"
#include "mainwin/ExchangeCommands.h"
#include "papers/MdtSource.h"

#include "support/DemoDriverCopy.h"
#include "support/FileDialogRecorder.h"
#include "support/ListedNames.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace qlx;
using namespace qlx::testing;

namespace {

// Looks strings up in the resource library that main opens before any test runs; an id missing
// from it gives the empty text the first test checks for.
QString Text(int id) {
    return ResourceLibrary::Instance().Text(id);
}

// Text `id` with its placeholders filled in order.
QString Filled(int id, const QStringList& arguments) {
    // Each argument replaces the first %s still left, so order matters: "%s in %s" with {"a", "b"}
    // becomes "a in b".
    QString text = Text(id);
    for (const QString& argument : arguments) {
        text.replace(text.indexOf(QStringLiteral("%s")), 2, argument);
    }
    return text;
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    // A missing or unreadable file reads as an empty array, so comparing against a missing file
    // fails in the comparison, not inside this helper.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file of a folder with its bytes.
QMap<QString, QByteArray> Snapshot(const QString& folder) {
    // Keyed by file name in a QMap, so two snapshots compare equal only when the same top-level
    // files hold the same bytes; subfolders are not included.
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        files[name] = Bytes(folder + "/" + name);
    }
    return files;
}

// A copy of the demo driver folder whose user source holds `users`, and the window over it
// with the real driver update.
struct DemoWindow {
    explicit DemoWindow(const std::vector<PaperDef>& users) {
        // On a failed copy the constructor stops early, leaving dialog null and presets 0; every
        // test checks dialog before using it.
        folder = CopyDemoDriverFolder(dir.path());
        if (folder.isEmpty()) {
            return;
        }
        // The demo user source's header is kept and written back with `users` as its only user
        // papers, and tests reuse it to build import files of the same model.
        header = LoadSourceFile((folder + "qlx530eed.txt").toStdString(), false).header;
        WriteSourceFile((folder + "qlx530eed.txt").toStdString(), header, users);
        MainWindowSetup setup;
        setup.modelCode = "qlx530e";
        setup.printerName = "Demo LT-5300E";
        setup.programFolder = qEnvironmentVariable("QLX_BIN_DIR").toStdString();
        setup.driverFolder = (dir.path() + "/driver/3").toStdString();
        setup.tempFolder = (dir.path() + "/tmp/").toStdString();
        // The window is only constructed here; each test calls Initialise itself and checks its
        // result.
        dialog = std::make_unique<CMediamgrDlg>(setup);
        // The preset count is where user papers start in the list: tests select row presets for
        // the first user paper and expect presets plus the user papers after an import.
        presets = int(LoadSourceFile((folder + "qlx530ead.txt").toStdString(), true).papers.size());
    }
    QString Path(const QString& relative) const { return dir.path() + "/" + relative; }

    // Declared first, so it is destroyed last, after the window that works inside it.
    QTemporaryDir dir;
    QString folder; // the driver folder, ending with '/'
    MdtHeader header;
    std::unique_ptr<CMediamgrDlg> dialog;
    int presets = 0;
};

void Click(const QWidget& dialog, int control) {
    // A real mouse click through QTest, so the button's handler runs as it does for a user.
    QTest::mouseClick(Control<QAbstractButton>(dialog, control), Qt::LeftButton);
}

// The files an export writes into the chosen folder; tests check each is written, or left
// untouched when writing fails.
const char* const kExported[] = {"qlx530eed.txt", "qlx530eed.mdt", "pdt4435.bin"};

} // namespace

class ExchangeDialogsTest : public QObject {
    Q_OBJECT
    QTemporaryDir home;

private Q_SLOTS:
    // A home of its own, with a documents folder for the dialogs to start in.
    void initTestCase() {
        QVERIFY(home.isValid());
        // HOME points at the temporary folder and XDG_CONFIG_HOME is cleared, so the documents
        // location, where the open dialog falls back to, is resolved inside it; the check after
        // mkpath proves the redirect took.
        qputenv("HOME", home.path().toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");
        QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
        QVERIFY(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                    .startsWith(home.path()));
    }

    void everyTextTheCommandsShowIsInTheLibrary() {
        // Ids the commands show directly, plus every id in the inclusive range of
        // ExchangeCommands' texts; each must have non-empty text.
        for (int id : {301, 302, 311, 1003, 1004, 1005, 1006, 1007, 1101, 1103, 1104, 1105, 2100,
                       2110, 2200, 2210}) {
            QVERIFY2(!Text(id).isEmpty(), qPrintable(QString::number(id)));
        }
        for (int id = ExchangeCommands::kStringFileNotWritten;
             id <= ExchangeCommands::kStringPrinterFileTooLarge; ++id) {
            QVERIFY2(!Text(id).isEmpty(), qPrintable(QString::number(id)));
        }
        // The file-dialog filters: a name, then the patterns in brackets.
        QVERIFY(Text(311).contains(QStringLiteral("(*.txt)")));
        QVERIFY(Text(2110).contains(QStringLiteral("(*.bin)")));
    }

    void exportChoosesAFolderAndAsksBeforeReplacing() {
        DemoWindow w({MakePaper("Mine A", 513), MakePaper("Mine B", 514)});
        QVERIFY(w.dialog && w.dialog->Initialise());
        w.dialog->show();
        CMediamgrDlg& d = *w.dialog;
        // The export button starts enabled with no tooltip for a window with user papers.
        QVERIFY(Control<QPushButton>(d, 1004)->isEnabled());
        QVERIFY(Control<QPushButton>(d, 1004)->toolTip().isEmpty());
        const QString target = w.Path("backup");
        QVERIFY(QDir().mkpath(target));

        FileDialogRecorder files;
        MessageRecorder messages;
        // Answers are consumed one per opened dialog; the folder path accepts the directory
        // dialog.
        files.answers = {target};
        Click(d, 1004);
        QCOMPARE(int(files.opened.size()), 1);
        QCOMPARE(files.opened[0].title, Text(301));
        QCOMPARE(files.opened[0].fileMode, QFileDialog::Directory);
        QVERIFY(files.opened[0].foldersOnly);
        QVERIFY(files.opened[0].accepted);
        // An empty target folder raises no replace question, so the only message is the report:
        // heading, blank line, then text 1126 with the folder.
        QCOMPARE(messages.shown.size(), size_t(1)); // no question for an empty folder
        QCOMPARE(messages.shown[0].icon, MessageIcon::Information);
        QCOMPARE(messages.shown[0].text, Text(1004) + "\n\n" + Filled(1126, {target}));
        // The same source the window installs; the tools' outputs beside it.
        QCOMPARE(Bytes(target + "/qlx530eed.txt"), Bytes(w.folder + "qlx530eed.txt"));
        for (const char* name : kExported) {
            QVERIFY(QFileInfo(target + "/" + name).size() > 0);
        }

        // One file there: string 1003 names it first; No leaves the folder alone.
        QVERIFY(QFile::remove(target + "/qlx530eed.txt"));
        QVERIFY(QFile::remove(target + "/pdt4435.bin"));
        const QByteArray table = Bytes(target + "/qlx530eed.mdt");
        files.answers = {target};
        messages.shown.clear();
        messages.answers = {false};
        Click(d, 1004);
        QCOMPARE(messages.shown.size(), size_t(1));
        QCOMPARE(messages.shown[0].icon, MessageIcon::Question);
        QCOMPARE(messages.shown[0].text,
                 Text(1003) + "\n\n" + Filled(1125, {target + "/qlx530eed.mdt"}));
        QCOMPARE(QDir(target).entryList(QDir::Files), QStringList({"qlx530eed.mdt"}));

        // Cancelling the folder dialog does nothing at all.
        files.answers = {QString()};
        messages.shown.clear();
        Click(d, 1004);
        // The recorder keeps every dialog across the three clicks, so the cancelled one is the
        // third; an empty answer stands for cancel.
        QCOMPARE(int(files.opened.size()), 3);
        QVERIFY(!files.opened[2].accepted);
        QVERIFY(messages.shown.empty());
    }

    void exportIntoReadOnlyFilesSaysWhichFileAndWhy() {
        DemoWindow w({MakePaper("Mine A", 513)});
        QVERIFY(w.dialog && w.dialog->Initialise());
        const QString target = w.Path("backup");
        QVERIFY(QDir().mkpath(target));
        // Each export target exists beforehand, holding "old" and made owner-readable only, so the
        // replace question is answered yes and writing then fails.
        for (const char* name : kExported) {
            QFile file(target + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old");
            file.close();
            QVERIFY(file.setPermissions(QFileDevice::ReadOwner));
        }
        FileDialogRecorder files;
        MessageRecorder messages;
        files.answers = {target};
        messages.answers = {true};
        Click(*w.dialog, 1004);
        // Two messages: the replace question, then an error naming the source file and the reason;
        // all three files still hold their old bytes.
        QCOMPARE(messages.shown.size(), size_t(2));
        QCOMPARE(messages.shown[1].icon, MessageIcon::Error);
        QCOMPARE(messages.shown[1].text,
                 Text(1103) + "\n\n" +
                     Filled(1120, {target + "/qlx530eed.txt", "the file is read-only"}));
        for (const char* name : kExported) {
            QCOMPARE(Bytes(target + "/" + name), QByteArray("old"));
        }
    }

    void importReplacesTheUserPapersThroughTheOpenDialog() {
        DemoWindow w({MakePaper("Old A", 513), MakePaper("Old B", 514)});
        QVERIFY(w.dialog && w.dialog->Initialise());
        w.dialog->show();
        CMediamgrDlg& d = *w.dialog;
        // Row presets + 1 is the second user paper; after the import the selection goes back to
        // row 0.
        Control<QListWidget>(d, 1000)->setCurrentRow(w.presets + 1);
        MdtHeader header = w.header;
        // An upper-case table name is still accepted as this model's, unlike the qlx520 file in
        // the test below.
        header.OutputFileName = "QLX530EED.MDT";
        const QString chosen = w.Path("chosen.txt");
        QVERIFY(WriteSourceFile(chosen.toStdString(), header, {MakePaper("New C", 520)}));

        // From the driver folder the dialog opens in the documents folder instead.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(w.folder));
        FileDialogRecorder files;
        MessageRecorder messages;
        files.answers = {chosen};
        messages.answers = {true};
        Click(d, 1005);
        // The current folder is restored right after the click so later relative paths resolve as
        // before.
        QDir::setCurrent(before);
        QCOMPARE(int(files.opened.size()), 1);
        const auto& opened = files.opened[0];
        QCOMPARE(opened.title, Text(302));
        QCOMPARE(opened.filters, Text(311).split(QStringLiteral(";;")));
        QCOMPARE(opened.defaultSuffix, QStringLiteral("txt"));
        QCOMPARE(opened.fileMode, QFileDialog::ExistingFile);
        QCOMPARE(opened.directory,
                 QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                     .absolutePath());
        // Messages: the replace question 1007 answered yes, then the report; the installed user
        // source becomes a byte copy of the chosen file.
        QCOMPARE(messages.Texts(),
                 std::vector<QString>({Text(1007), Text(1005) + "\n\n" + Text(1006)}));
        const QStringList names = ListedNames(d);
        QCOMPARE(names.size(), w.presets + 1);
        QCOMPARE(names.last(), QStringLiteral("New C"));
        QCOMPARE(Control<QListWidget>(d, 1000)->currentRow(), 0);
        QCOMPARE(Bytes(w.folder + "qlx530eed.txt"), Bytes(chosen));
    }

    void importOfAnotherModelChangesNothing() {
        DemoWindow w({MakePaper("Old A", 513)});
        QVERIFY(w.dialog && w.dialog->Initialise());
        CMediamgrDlg& d = *w.dialog;
        const QStringList namesBefore = ListedNames(d);
        const auto filesBefore = Snapshot(w.folder);
        // A source of another model taken from the demo copy itself; the error lists the chosen
        // file, the table name it names and the one this model expects.
        const QString chosen = w.folder + "qlx520eed.txt";
        FileDialogRecorder files;
        MessageRecorder messages;
        files.answers = {chosen};
        messages.answers = {true};
        Click(d, 1005);
        QCOMPARE(messages.shown.size(), size_t(1));
        QCOMPARE(messages.shown[0].icon, MessageIcon::Error);
        QCOMPARE(messages.shown[0].text,
                 Text(1105) + "\n\n" + Filled(1124, {chosen, "qlx520eed.mdt", "qlx530eed.mdt"}));
        QCOMPARE(ListedNames(d), namesBefore);
        // The snapshot proves no driver file was written or removed.
        QCOMPARE(Snapshot(w.folder), filesBefore);
    }

    void importWithoutThePresetFileEndsTheWindow() {
        DemoWindow w({MakePaper("Old A", 513)});
        QVERIFY(w.dialog && w.dialog->Initialise());
        w.dialog->show();
        const QString chosen = w.Path("chosen.txt");
        QVERIFY(WriteSourceFile(chosen.toStdString(), w.header, {MakePaper("New", 513)}));
        // Without the preset source the import cannot finish: after the question the window shows
        // 1101, ends with kEndedResult and hides.
        QVERIFY(QFile::remove(w.folder + "qlx530ead.txt"));
        FileDialogRecorder files;
        MessageRecorder messages;
        files.answers = {chosen};
        messages.answers = {true};
        Click(*w.dialog, 1005);
        QCOMPARE(messages.Texts(), std::vector<QString>({Text(1007), Text(1101)}));
        QCOMPARE(w.dialog->result(), MediamgrModel::kEndedResult);
        QVERIFY(!w.dialog->isVisible());
    }

    void fileOutSavesTheSelectedPaperAsACommandFile() {
        DemoWindow w({MakePaper("Mine A", 513)});
        QVERIFY(w.dialog && w.dialog->Initialise());
        w.dialog->show();
        CMediamgrDlg& d = *w.dialog;
        // Row presets is the first user paper, the one saved as a command file.
        Control<QListWidget>(d, 1000)->setCurrentRow(w.presets);
        const QString target = w.Path("out/paper"); // the dialog adds ".bin"
        QVERIFY(QDir().mkpath(w.Path("out")));
        FileDialogRecorder files;
        MessageRecorder messages;
        files.answers = {target};
        // FileOut is sent as a command rather than a click on a control.
        d.OnCommand(CMediamgrDlg::kCommandFileOut);
        QCOMPARE(int(files.opened.size()), 1);
        QCOMPARE(files.opened[0].title, Text(2100));
        QCOMPARE(files.opened[0].filters, Text(2110).split(QStringLiteral(";;")));
        QCOMPARE(files.opened[0].defaultSuffix, QStringLiteral("bin"));
        QCOMPARE(files.opened[0].acceptMode, QFileDialog::AcceptSave);
        // The save dialog offers the running program's base name as the file name.
        QCOMPARE(files.opened[0].offeredName,
                 QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
        QCOMPARE(messages.shown.size(), size_t(1));
        QCOMPARE(messages.shown[0].text, Text(2200) + "\n\n" + Filled(1127, {target + ".bin"}));
        const QByteArray saved = Bytes(target + ".bin");
        // Only the fixed start, the two bytes after it and the fixed end are checked; the body
        // between them is not compared.
        QVERIFY(saved.size() > 24);
        QCOMPARE(saved.left(9), QByteArray("\x1B\x69\x61\x01\x1B\x69\x55\x4F\x10", 9));
        QCOMPARE(saved.mid(9, 2), QByteArray("\x35\x44"));
        QCOMPARE(saved.right(4), QByteArray("\x1B\x69\x61\xFF"));
        // After a successful save the temporary printer file in the temporary folder is gone.
        QVERIFY(!QFile::exists(w.Path("tmp/pdt4435.bin")));

        // A read-only file there: 2210 says so, the file and the temporary printer file stay.
        QFile old(target + ".bin");
        // The saved file is made read-only and chosen again: the save dialog asks once about
        // replacing it, then writing fails.
        QVERIFY(old.setPermissions(QFileDevice::ReadOwner));
        files.answers = {target + ".bin"};
        messages.shown.clear();
        d.OnCommand(CMediamgrDlg::kCommandFileOut);
        QCOMPARE(files.replaceQuestions, 1);
        QCOMPARE(messages.shown.size(), size_t(1));
        QCOMPARE(messages.shown[0].icon, MessageIcon::Error);
        QCOMPARE(messages.shown[0].text,
                 Text(2210) + "\n\n" + Filled(1120, {target + ".bin", "the file is read-only"}));
        QCOMPARE(Bytes(target + ".bin"), saved);
        QVERIFY(QFile::exists(w.Path("tmp/pdt4435.bin")));
    }
};

int main(int argc, char** argv) {
    // QApplication comes first for the widgets, and the resource library opens before qExec, so
    // every test finds its texts; without it no test runs and the exit code is 1.
    QApplication app(argc, argv);
    if (!ResourceLibrary::Open(qEnvironmentVariable("QLX_BIN_DIR") + "/qlx5srct.rcc")) {
        return 1;
    }
    ExchangeDialogsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ExchangeDialogsTest.moc"
