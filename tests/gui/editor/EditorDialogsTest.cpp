/*
 * Drives the paper editor dialog and its advanced settings dialog through real key and mouse
 * events. The tests check what the boxes keep, how the kind list reshapes the form, how the spin
 * arrows step, which preview pictures get painted, and how saves succeed or fail. Each test builds
 * an EditorBench, opens a CNewLabelDlg on the bench's work record and list, and reads controls
 * back through the helpers in the anonymous namespace. A lambda stands in for publication where a
 * test must count or fail it, and a MessageRecorder captures message boxes. A dialog that a click
 * opens modally is handled by a WhenModal callback, which must be queued before that click.
 */
#include "EditorFixture.h"

#include "app/ModelProfile.h"
#include "app/ResourceIds.h"
#include "common/ResourceLibrary.h"
#include "editor/CAdvanceDlg.h"
#include "editor/CNewLabelDlg.h"
#include "mainwin/CMediamgrDlg.h"
#include "mainwin/MediamgrModel.h"
#include "papers/MdtSource.h"
#include "papers/ReservedNumbers.h"
#include "update/PublishDefinitions.h"

#include "support/DemoDriverCopy.h"
#include "support/ListedNames.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

using namespace qlx;
using namespace qlx::testing;

namespace pc = qlx::paper_controls;
namespace ac = qlx::advance_controls;

namespace {

// Looks up a control as an edit box, for tests that need the QLineEdit itself (focus, caret,
// selection) rather than its text.
QLineEdit* Edit(const QWidget& dialog, int control) {
    return Control<QLineEdit>(dialog, control);
}

// Tries the control as an edit box first and otherwise reads it as a label. The same call
// therefore serves value boxes and their echo or range labels, so the tests need not know which
// widget type sits behind an id.
QString Text(const QWidget& dialog, int control) {
    if (auto* edit = Control<QLineEdit>(dialog, control)) {
        return edit->text();
    }
    return Control<QLabel>(dialog, control)->text();
}

// Reads the widget's own enabled flag; tests use it to see which boxes the chosen kind opens or
// closes.
bool Enabled(const QWidget& dialog, int control) {
    return Control<QWidget>(dialog, control)->isEnabled();
}

// Shown as the rules say; the dialog itself is up, so this is the widget's own flag.
bool Shown(const QWidget& dialog, int control) {
    // Because the dialog has been shown before any check, isVisible reflects only whether the
    // dialog hid this control, for example an echo label under continuous tape.
    return Control<QWidget>(dialog, control)->isVisible();
}

// Replaces the whole text of an edit box by typing, as a user who selects it all, deletes
// it and types would.
void Retype(const QWidget& dialog, int control, const QString& keys) {
    // Deleting and typing key by key sends every character through the dialog's input filtering. A
    // setText call would bypass the rules that typingIntoTheBoxes checks.
    QLineEdit* edit = Edit(dialog, control);
    edit->setFocus();
    edit->selectAll();
    // With all text selected, one Backspace empties the box, so an empty `keys` leaves the box
    // empty.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, keys);
}

// A spin control holds two tool buttons named "up" and "down"; this finds the one asked for, so
// tests can press, hold or click it like a mouse would.
QToolButton* Arrow(const QWidget& dialog, int control, bool up) {
    return Control<QWidget>(dialog, control)
        ->findChild<QToolButton*>(up ? QStringLiteral("up") : QStringLiteral("down"));
}

// Sends a real left click, so the button runs its clicked handling exactly as for a user.
void Click(const QWidget& dialog, int control) {
    QTest::mouseClick(Control<QAbstractButton>(dialog, control), Qt::LeftButton);
}

// Setting the index directly fires the combo's change signal, so the dialog reacts to this as to a
// user's choice. In the tests, index 0 disables the length, gap, mark and bottom boxes and copies
// the top margin into the bottom. Index 1 opens the gap but not the mark offset, and index 2 opens
// the mark boxes but not the gap.
void ChooseKind(const QWidget& dialog, int entry) {
    Control<QComboBox>(dialog, pc::kKind)->setCurrentIndex(entry);
}

// Runs `act` on the modal dialog that the next call opens.
void WhenModal(std::function<void(QWidget*)> act) {
    // The zero-delay timer fires only once an event loop runs. The click that follows opens a
    // modal dialog with its own loop, so `act` runs inside that loop and receives the dialog
    // through activeModalWidget. This must be queued before the click, because the click does not
    // return until the dialog closes.
    QTimer::singleShot(0, [act] { act(QApplication::activeModalWidget()); });
}

QString ScreenshotPath(const QString& name) {
    // Creating the folder first lets QPixmap::save succeed even on a fresh build tree; mkpath also
    // returns true when the folder already exists.
    QDir().mkpath(QStringLiteral(QLX_SCREENSHOT_DIR));
    return QStringLiteral(QLX_SCREENSHOT_DIR "/") + name;
}

// The pixels of the dialog under an anchor control, as painted.
QImage UnderAnchor(QWidget& dialog, int anchor) {
    // Grabs the whole dialog and crops it to the anchor's rectangle, mapped into dialog
    // coordinates. The crop therefore shows what was painted there, including pictures drawn by
    // the dialog rather than by the anchor itself.
    const QWidget* at = Control<QWidget>(dialog, anchor);
    return dialog.grab().toImage().copy(QRect(at->mapTo(&dialog, QPoint(0, 0)), at->size()));
}

bool HasColour(const QImage& image, QColor colour) {
    // Scans every pixel row by row and stops at the first exact match; an empty image returns
    // false.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// Each private slot is one Qt Test case, run in order by QTest::qExec from main. Slots ending in
// _data supply the rows for the slot of the same name.
class EditorDialogsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Keys typed into the real boxes: what stays and what is undone, per unit and locale.
    void typingIntoTheBoxes_data() {
        // Each row names the edit box to type into, its echo label (0 when the box has none), the
        // unit and separator set on the bench, the keys typed and the text expected in the box.
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("echo"); // 0: none
        QTest::addColumn<bool>("inch");
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        // In millimetres a second decimal is refused, so "12.34" loses its final 4.
        QTest::newRow("mm takes one decimal")
            << pc::kWidth << pc::kWidthEcho << false << '.' << "12.34"
            << "12.3";
        QTest::newRow("inch takes two") << pc::kWidth << pc::kWidthEcho << true << '.' << "1.234"
                                        << "1.23";
        // The box holds six characters, so after "00001." the seventh key, 5, is refused.
        QTest::newRow("seventh character")
            << pc::kLength << pc::kLengthEcho << false << '.' << "00001.5"
            << "00001.";
        // A fifth digit would take the value past 9999.9, so the final 0 is refused and "1000"
        // remains.
        QTest::newRow("above 9999.9")
            << pc::kMarkWidth << pc::kMarkWidthEcho << false << '.' << "10000"
            << "1000";
        QTest::newRow("second separator")
            << pc::kLeftMargin << pc::kLeftEcho << false << '.' << "1..2"
            << "1.2";
        // Typed as the user means it: the other convention's separator is the separator.
        QTest::newRow("point under a comma locale")
            << pc::kRightMargin << pc::kRightEcho << false << ',' << "29.5"
            << "29,5";
        // A comma typed under a point locale is taken as the separator and shown as a point, the
        // mirror of the row above.
        QTest::newRow("comma under a point locale")
            << pc::kWidth << pc::kWidthEcho << false << '.' << "29,5"
            << "29.5";
        QTest::newRow("point in inches under a comma locale")
            << pc::kLeftMargin << pc::kLeftEcho << true << ',' << "0.12"
            << "0,12";
        QTest::newRow("comma locale") << pc::kRightMargin << pc::kRightEcho << false << ',' << "1,2"
                                      << "1,2";
        // Letters and signs are dropped from this box, so only the 3 of "a-3+" remains.
        QTest::newRow("letters and signs")
            << pc::kTopMargin << pc::kTopEcho << false << '.' << "a-3+"
            << "3";
        // Unlike the margins, the mark offset accepts a minus sign, but only as the first
        // character; the next row refuses it after a digit.
        QTest::newRow("mark offset leading minus")
            << pc::kMarkOffset << pc::kMarkOffsetEcho << false << '.' << "-5"
            << "-5";
        QTest::newRow("mark offset minus after a digit")
            << pc::kMarkOffset << pc::kMarkOffsetEcho << false << '.' << "5-"
            << "5";
        // The name box takes letters and has no echo label; 33 typed characters are cut to 31.
        QTest::newRow("name up to 31")
            << pc::kName << 0 << false << '.' << QString(33, QLatin1Char('n')) << QString(31, 'n');
    }
    void typingIntoTheBoxes() {
        // QFETCH reads the current row's columns into locals of the same names and types as
        // declared in the _data slot.
        QFETCH(int, control);
        QFETCH(int, echo);
        QFETCH(bool, inch);
        QFETCH(char, separator);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        EditorBench bench;
        // Unit and separator are set on the request before the dialog is built, as the dialog
        // reads them when it opens.
        bench.request->settings.bInch = inch;
        bench.request->settings.decimalSeparator = separator;
        // Black mark, so that the mark boxes are open.
        bench.list->work.reserved_12_ = "0,0,0,0,0,0,2,0,0,0,0,0";
        CNewLabelDlg d(bench.list->work, *bench.list, *bench.request);
        d.show();
        Retype(d, control, keys);
        QCOMPARE(Edit(d, control)->text(), shown);
        if (echo != 0) {
            // The echo label repeats the box's text with the unit appended: " mm", or a space and
            // a double quote for inches, as in "12.3 mm" or "1.23 \"".
            QCOMPARE(Text(d, echo), shown + (inch ? " \"" : " mm"));
        }
    }

    // The caret goes back where the rules put it after a refused key.
    void refusedKeyLeavesTheCaretBeforeIt() {
        // The default bench opens a paper whose width shows as "56.0"; the caret positions below
        // are counted in that text.
        EditorBench bench;
        CNewLabelDlg d(bench.list->work, *bench.list, *bench.request);
        d.show();
        QLineEdit* width = Edit(d, pc::kWidth);
        QCOMPARE(width->text(), QString("56.0"));
        width->setFocus();
        // The caret sits between "56" and ".0" when "x" is typed.
        width->setCursorPosition(2);
        QTest::keyClicks(width, "x");
        QCOMPARE(width->text(), QString("56.0"));
        QCOMPARE(width->cursorPosition(), 2); // not at the end, where setText leaves it
        // Selects one character from position 1, the "6". The refused "-" leaves the text whole
        // and puts the caret at the start of the selection, position 1.
        width->setSelection(1, 2);
        QTest::keyClicks(width, "-");
        QCOMPARE(width->text(), QString("56.0"));
        QCOMPARE(width->cursorPosition(), 1);
    }

    // Opening values and texts of an edited paper, in millimetres and inches.
    void openingShowsThePaperInTheUsersUnit() {
        // The default bench opens an existing paper named "Stored 1", shown in millimetres with a
        // point separator. The kind list starts on index 1, and the width range reads [ 11.9 -
        // 63.0 ].
        EditorBench bench;
        CNewLabelDlg d(bench.list->work, *bench.list, *bench.request);
        d.show();
        QCOMPARE(d.windowTitle(), ResourceLibrary::Instance().Text(202));
        // An existing paper can be overwritten, so the Overwrite button is shown; for a new paper
        // it is hidden, as checked below.
        QVERIFY(Shown(d, pc::kOverwrite));
        QCOMPARE(Text(d, pc::kName), QString("Stored 1"));
        QCOMPARE(Text(d, pc::kWidth), QString("56.0"));
        QCOMPARE(Text(d, pc::kLength), QString("30.0"));
        QCOMPARE(Text(d, pc::kGap), QString("2.0"));
        QCOMPARE(Text(d, pc::kLeftMargin), QString("3.0"));
        QCOMPARE(Text(d, pc::kWidthEcho), QString("56.0 mm"));
        QCOMPARE(Text(d, pc::kWidthRange), QString("[ 11.9 - 63.0 ]"));
        QCOMPARE(Text(d, pc::kMarginUnit3), QString("mm"));
        QCOMPARE(Control<QComboBox>(d, pc::kKind)->currentIndex(), 1);

        // A bench in New mode, switched to inches with a comma before the dialog is built. The
        // title changes to resource text 201, and inch values show two decimals with a comma, as
        // in "2,20".
        EditorBench inches(2, PaperEditorMode::New);
        inches.request->settings.bInch = true;
        inches.request->settings.decimalSeparator = ',';
        CNewLabelDlg n(inches.list->work, *inches.list, *inches.request);
        n.show();
        QCOMPARE(n.windowTitle(), ResourceLibrary::Instance().Text(201));
        QVERIFY(!Shown(n, pc::kOverwrite));
        QCOMPARE(Text(n, pc::kWidth), QString("2,20"));
        QCOMPARE(Text(n, pc::kWidthEcho), QString("2,20 \""));
        QCOMPARE(Text(n, pc::kWidthUnit), QString("\""));
        QCOMPARE(Text(n, pc::kLengthRange), QString("[ 0,24 - 39,37 ]"));
    }

    // The kind list opens and closes boxes, hides echoes and ties the bottom to the top.
    void kindSwitch() {
        // Top and bottom margins are set to different values first, so that switching to
        // continuous tape can be seen replacing the bottom with the top.
        EditorBench bench;
        CNewLabelDlg d(bench.list->work, *bench.list, *bench.request);
        d.show();
        Retype(d, pc::kTopMargin, "4.5");
        Retype(d, pc::kBottomMargin, "2.0");

        // Continuous tape: the loops below confirm that every box tied to a label length, gap or
        // mark is disabled and that the length, gap and mark echoes are hidden.
        ChooseKind(d, 0);
        for (int control : {pc::kLength, pc::kGap, pc::kMarkWidth, pc::kMarkOffset,
                            pc::kBottomMargin, pc::kLengthSpin, pc::kBottomSpin}) {
            QVERIFY2(!Enabled(d, control), qPrintable(QString::number(control)));
        }
        for (int control :
             {pc::kLengthEcho, pc::kGapEcho, pc::kMarkWidthEcho, pc::kMarkOffsetEcho}) {
            QVERIFY2(!Shown(d, control), qPrintable(QString::number(control)));
        }
        // The bottom margin now shows the top's 4.5 rather than the 2.0 typed earlier, and its
        // echo follows.
        QCOMPARE(Text(d, pc::kBottomMargin), QString("4.5"));
        QCOMPARE(Text(d, pc::kBottomEcho), QString("4.5 mm"));
        // Continuous tape: typing or stepping the top moves the bottom with it.
        Retype(d, pc::kTopMargin, "7");
        QCOMPARE(Text(d, pc::kBottomMargin), QString("7"));
        // One up step on the top margin moves it from 7 to 7.1, and the bottom shows the same 7.1.
        QTest::mouseClick(Arrow(d, pc::kTopSpin, true), Qt::LeftButton);
        QCOMPARE(Text(d, pc::kBottomMargin), QString("7.1"));

        // Index 2 opens the length, the mark boxes and the bottom again but keeps the gap closed;
        // the length range starts at 12.7 mm here.
        ChooseKind(d, 2);
        QVERIFY(Enabled(d, pc::kLength));
        QVERIFY(!Enabled(d, pc::kGap));
        QVERIFY(Enabled(d, pc::kMarkWidth) && Enabled(d, pc::kMarkOffset));
        QVERIFY(Enabled(d, pc::kBottomMargin));
        QVERIFY(Shown(d, pc::kMarkOffsetEcho) && !Shown(d, pc::kGapEcho));
        QCOMPARE(Text(d, pc::kLengthRange), QString("[ 12.7 - 1000.0 ]"));

        // Back to index 1, the gap and its echo return, the mark offset closes, and the length
        // range starts at 6.0 mm.
        ChooseKind(d, 1);
        QVERIFY(Enabled(d, pc::kGap) && Shown(d, pc::kGapEcho));
        QVERIFY(!Enabled(d, pc::kMarkOffset) && !Shown(d, pc::kMarkOffsetEcho));
        QCOMPARE(Text(d, pc::kLengthRange), QString("[ 6.0 - 1000.0 ]"));
    }

    // Arrows step on the press and again while held, stop at their limit, and never step
    // on the release.
    void spinArrows() {
        // Every step in this test is 0.1 mm, from a width of 56.0 and the die-cut kind the default
        // bench opens with.
        EditorBench bench;
        CNewLabelDlg d(bench.list->work, *bench.list, *bench.request);
        d.show();
        // One click steps once, so 56.0 becomes 56.1, and the echo label follows at once.
        QTest::mouseClick(Arrow(d, pc::kWidthSpin, true), Qt::LeftButton);
        QCOMPARE(Text(d, pc::kWidth), QString("56.1"));
        QCOMPARE(Text(d, pc::kWidthEcho), QString("56.1 mm"));
        // Two down clicks from 56.1 give 55.9.
        QTest::mouseClick(Arrow(d, pc::kWidthSpin, false), Qt::LeftButton);
        QTest::mouseClick(Arrow(d, pc::kWidthSpin, false), Qt::LeftButton);
        QCOMPARE(Text(d, pc::kWidth), QString("55.9"));
        // The Up and Down keys in the box press its arrows.
        QTest::keyClick(Edit(d, pc::kWidth), Qt::Key_Up);
        QTest::keyClick(Edit(d, pc::kWidth), Qt::Key_Up);
        QTest::keyClick(Edit(d, pc::kWidth), Qt::Key_Down);
        QCOMPARE(Text(d, pc::kWidth), QString("56.0"));

        // 62.9 is one step below the width range's upper end of 63.0.
        Retype(d, pc::kWidth, "62.9");
        QToolButton* up = Arrow(d, pc::kWidthSpin, true);
        QTest::mousePress(up, Qt::LeftButton);
        QCOMPARE(Text(d, pc::kWidth), QString("63.0")); // at once, on the press
        // After the release, a full click on the arrow cannot pass 63.0, so the text stays at the
        // limit.
        QTest::mouseRelease(up, Qt::LeftButton);
        QTest::mouseClick(up, Qt::LeftButton);
        QCOMPARE(Text(d, pc::kWidth), QString("63.0")); // the limit holds

        // Holding the length's up arrow must repeat: QTRY_VERIFY keeps polling the event loop
        // until at least three more steps have arrived. After the release, three repeat intervals
        // pass with no change, so nothing steps on or after the release.
        Retype(d, pc::kLength, "10.0");
        QToolButton* lengthUp = Arrow(d, pc::kLengthSpin, true);
        QTest::mousePress(lengthUp, Qt::LeftButton);
        QTRY_VERIFY(Text(d, pc::kLength).toDouble() >= 10.3); // repeats while held
        QTest::mouseRelease(lengthUp, Qt::LeftButton);
        const QString released = Text(d, pc::kLength);
        QTest::qWait(lengthUp->autoRepeatInterval() * 3);
        QCOMPARE(Text(d, pc::kLength), released);

        // A long hold speeds up: the button repeats its press while down (after a release
        // that leaves it down); ten single steps, then five steps per repeat.
        Retype(d, pc::kLength, "10.0");
        // Signals are emitted by hand, so the repeat count is exact and does not depend on timing.
        // setDown(true) makes each released/pressed pair look like the button's own auto-repeat
        // while it stays down.
        lengthUp->setDown(true);
        Q_EMIT lengthUp->pressed();
        for (int repeat = 0; repeat < 12; ++repeat) {
            Q_EMIT lengthUp->released();
            Q_EMIT lengthUp->pressed();
        }
        // Traced from 10.0: the first press steps once. The first ten repeats step once each,
        // reaching 11.1, and the last two step five each, giving 10.0 + 21 × 0.1 = 12.1.
        QCOMPARE(Text(d, pc::kLength), QString("12.1")); // 1 + 10 + 2 * 5 steps
        // With the button no longer down, the next press counts as a new press and steps once,
        // from 12.1 to 12.2.
        lengthUp->setDown(false);
        Q_EMIT lengthUp->released();
        Q_EMIT lengthUp->pressed(); // a new press starts slow again
        QCOMPARE(Text(d, pc::kLength), QString("12.2"));

        // The die-cut length range starts at 6.0, so from 6.1 the first down click reaches 6.0 and
        // the second is refused.
        Retype(d, pc::kLength, "6.1");
        QTest::mouseClick(Arrow(d, pc::kLengthSpin, false), Qt::LeftButton);
        QTest::mouseClick(Arrow(d, pc::kLengthSpin, false), Qt::LeftButton);
        QCOMPARE(Text(d, pc::kLength), QString("6.0"));
    }

    // The pictures follow the kind and the sign of the mark offset; their key colour is
    // left unpainted. A picture of each state goes to the screenshots.
    void previewPictures_data() {
        // Each row sets the kind and mark offset, then gives the two picture numbers expected from
        // PaintedBitmaps and a screenshot file name. The third painted picture is 130 in every
        // row.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("markOffset");
        QTest::addColumn<int>("picture1009");
        QTest::addColumn<int>("picture1033");
        QTest::addColumn<QString>("screenshot");
        QTest::newRow("continuous") << 0 << "0.0" << 132 << 147 << "preview_continuous.png";
        QTest::newRow("die-cut") << 1 << "0.0" << 131 << 147 << "preview_diecut.png";
        QTest::newRow("black mark, mark before the edge")
            << 2 << "-1.5" << 144 << 148 << "preview_blackmark_before.png";
        QTest::newRow("black mark, mark after the edge")
            << 2 << "1.5" << 144 << 143 << "preview_blackmark_after.png";
        // An empty offset is expected to give the same pictures as the positive offset in the row
        // above.
        QTest::newRow("black mark, empty offset") << 2 << "" << 144 << 143 << "";
    }
    void previewPictures() {
        QFETCH(int, kind);
        QFETCH(QString, markOffset);
        QFETCH(int, picture1009);
        QFETCH(int, picture1033);
        QFETCH(QString, screenshot);
        EditorBench bench;
        CNewLabelDlg d(bench.list->work, *bench.list, *bench.request);
        d.show();
        // Black mark is chosen first, because that is the kind that opens the mark offset box for
        // typing. The row's own kind is chosen afterwards, so the offset is already set when the
        // pictures are drawn.
        ChooseKind(d, 2);
        Retype(d, pc::kMarkOffset, markOffset.isEmpty() ? QStringLiteral("1") : markOffset);
        // Typing "1" and then deleting it leaves the box truly empty, as the check below confirms.
        if (markOffset.isEmpty()) {
            QTest::keyClick(Edit(d, pc::kMarkOffset), Qt::Key_Backspace);
            QCOMPARE(Text(d, pc::kMarkOffset), QString());
        }
        ChooseKind(d, kind);
        // The grab paints the dialog now, so PaintedBitmaps reports the pictures for the current
        // kind and offset. The same pixmap is later saved as the screenshot.
        const QPixmap shot = d.grab();
        QCOMPARE(d.PaintedBitmaps(), (PreviewBitmaps{picture1009, picture1033, 130}));
        for (int anchor : {pc::kPictureKind, pc::kPictureMark, pc::kPictureLabel}) {
            // Magenta, 255/0/255, is the pictures' key colour; none of it may show in the area
            // under any of the three picture anchors.
            QVERIFY(!HasColour(UnderAnchor(d, anchor), QColor(255, 0, 255)));
        }
        if (!screenshot.isEmpty()) {
            QVERIFY(shot.save(ScreenshotPath(screenshot)));
        }
    }

    // Leaving black mark with a negative offset: the faded before-the-edge picture.
    void kindChangeRepaintsThePictures() {
        // The reserved list is set so the dialog opens in black mark; its seventh entry is the
        // kind code 2, as the demo-printer test reads back.
        EditorBench bench;
        bench.list->work.reserved_12_ = "0,0,0,0,0,0,2,0,0,0,0,0";
        CNewLabelDlg d(bench.list->work, *bench.list, *bench.request);
        d.show();
        Retype(d, pc::kMarkOffset, "-1");
        // Each grab forces a paint, so the picture numbers that follow reflect the state set just
        // before it.
        d.grab();
        QCOMPARE(d.PaintedBitmaps(), (PreviewBitmaps{144, 148, 130}));
        ChooseKind(d, 1);
        d.grab();
        // After leaving black mark with a negative offset, the die-cut pictures differ from the
        // plain die-cut row of previewPictures, 149 instead of 147.
        QCOMPARE(d.PaintedBitmaps(), (PreviewBitmaps{131, 149, 130}));
        // The mark offset arrow crosses zero: the pictures follow.
        ChooseKind(d, 2);
        Retype(d, pc::kMarkOffset, "-0.1");
        // One up step from -0.1 reaches 0.0, and the pictures switch to those of a non-negative
        // offset, matching the "mark after the edge" row.
        QTest::mouseClick(Arrow(d, pc::kMarkOffsetSpin, true), Qt::LeftButton);
        QCOMPARE(Text(d, pc::kMarkOffset), QString("0.0"));
        d.grab();
        QCOMPARE(d.PaintedBitmaps(), (PreviewBitmaps{144, 143, 130}));
    }

    // A hundred stored papers: OK stays off, whatever the name does; with room it is on in
    // Edit right after opening.
    void okWithAFullList() {
        // A bench holding kCapacity papers sets bListFull on the request. OK stays disabled
        // whatever the name, while Overwrite stays enabled because it replaces a paper rather than
        // adding one.
        EditorBench full(PaperList::kCapacity);
        QCOMPARE(full.request->bListFull, true);
        CNewLabelDlg d(full.list->work, *full.list, *full.request);
        d.show();
        QVERIFY(!Enabled(d, pc::kOk));
        Retype(d, pc::kName, "Another name");
        QVERIFY(!Enabled(d, pc::kOk));
        QVERIFY(Enabled(d, pc::kOverwrite));

        // With one slot free, OK is enabled straight after opening, without any typing.
        EditorBench room(PaperList::kCapacity - 1);
        CNewLabelDlg e(room.list->work, *room.list, *room.request);
        e.show();
        QVERIFY(Enabled(e, pc::kOk));
    }

    // A refused save names the field and keeps the dialog open with the user's texts.
    void refusedSaveStaysOpen() {
        // MessageRecorder is created first, so every message box the dialog raises is captured in
        // `shown`.
        MessageRecorder messages;
        EditorBench bench(2, PaperEditorMode::New);
        int publications = 0;
        const PublishFunction publish = [&](const PublishEnvironment&, PublishVariant,
                                            const SourceWriter&, const std::string&) {
            ++publications;
            return PublishOutcome{};
        };
        CNewLabelDlg d(bench.list->work, *bench.list, *bench.request, nullptr, publish);
        d.show();
        Retype(d, pc::kName, "Stored 0");
        // The name "Stored 0" is refused with message 1106 before any publication, since the count
        // is still 0 after this click. The dialog stays open and keeps the typed name.
        Click(d, pc::kOk);
        QCOMPARE(messages.shown.size(), size_t(1));
        QCOMPARE(messages.shown[0].icon, MessageIcon::Error);
        QCOMPARE(messages.shown[0].text, ResourceLibrary::Instance().Text(1106));
        QVERIFY(d.isVisible());
        QCOMPARE(Text(d, pc::kName), QString("Stored 0"));

        Retype(d, pc::kName, "Fresh");
        Click(d, pc::kOk); // valid, but the copy fails
        QCOMPARE(publications, 1);
        QCOMPARE(messages.shown.size(), size_t(2));
        QCOMPARE(messages.shown[1].text, ResourceLibrary::Instance().Text(1102));
        QVERIFY(d.isVisible());
        // result() stays 0 because the dialog was never accepted.
        QCOMPARE(d.result(), 0);
    }

    // Keyboard only: Alt+letter reaches each field and presses Add as New; a failed check
    // leaves the focus in the wrong field with its text selected, so typing replaces it.
    void keyboardPathsAndFocusAfterAFailedCheck() {
        // Same New-mode bench as above, but publication succeeds, so only the dialog's own checks
        // can stop the save.
        MessageRecorder messages;
        EditorBench bench(2, PaperEditorMode::New);
        int publications = 0;
        const PublishFunction publish = [&](const PublishEnvironment&, PublishVariant,
                                            const SourceWriter&, const std::string&) {
            ++publications;
            return PublishOutcome{true, ""};
        };
        CNewLabelDlg d(bench.list->work, *bench.list, *bench.request, nullptr, publish);
        d.show();
        // Mnemonics and focus checks need the dialog to be the active window, so the test waits
        // for it.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTest::keyClick(&d, Qt::Key_N, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), Edit(d, pc::kName));
        // Ctrl+A selects the box's whole text, so the typed text replaces it, as a keyboard-only
        // user would do.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), "Keyboard label");
        QTest::keyClick(&d, Qt::Key_W, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), Edit(d, pc::kWidth));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), "9");

        // A mnemonic clicks its button after a short animation.
        QTest::keyClick(&d, Qt::Key_D, Qt::AltModifier); // Add as New
        // QTRY_COMPARE polls until the message arrives, since the mnemonic's click is delayed by
        // the button animation. A width of 9 fails check 1201 and nothing is published.
        QTRY_COMPARE(messages.shown.size(), size_t(1));
        QVERIFY(messages.shown[0].text.contains(ResourceLibrary::Instance().Text(1201)));
        QCOMPARE(publications, 0);
        // After the failed check, focus is back in the width box with its "9" selected, so the
        // next keys replace it.
        QCOMPARE(QApplication::focusWidget(), Edit(d, pc::kWidth));
        QCOMPARE(Edit(d, pc::kWidth)->selectedText(), QStringLiteral("9"));

        // A right margin that is too small names the right margin alone.
        QTest::keyClicks(QApplication::focusWidget(), "60");
        // Alt+R goes to the right margin and Alt+E to the field set to 3; Alt+D then presses Add
        // as New again.
        QTest::keyClick(&d, Qt::Key_R, Qt::AltModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), "0.5");
        QTest::keyClick(&d, Qt::Key_E, Qt::AltModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), "3");
        QTest::keyClick(&d, Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(messages.shown.size(), size_t(2));
        // Only the right-margin message, 1212, appears; text 1213 is absent, so the other margin
        // is not blamed.
        QVERIFY(messages.shown[1].text.contains(ResourceLibrary::Instance().Text(1212)));
        QVERIFY(!messages.shown[1].text.contains(ResourceLibrary::Instance().Text(1213)));
        QCOMPARE(QApplication::focusWidget(), Edit(d, pc::kRightMargin));
        QCOMPARE(Edit(d, pc::kRightMargin)->selectedText(), QStringLiteral("0.5"));

        // Typing replaces the selected text; Enter then presses Add as New.
        QTest::keyClicks(QApplication::focusWidget(), "3");
        // "3" replaced the selected "0.5". Return presses Add as New, all checks pass, and one
        // publication runs with no new message. The dialog ends accepted with result 1.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(messages.shown.size(), size_t(2));
        QCOMPARE(publications, 1);
        QCOMPARE(d.result(), 1);
    }

    // While the tools run the editor stays painted and deaf: keys are dropped, and the
    // caller's own wait runs too.
    void toolWaitDropsInput() {
        MessageRecorder messages;
        EditorBench bench(2, PaperEditorMode::New);
        int callersWaits = 0;
        bench.request->publish.whileWaiting = [&] { ++callersWaits; };
        // Captured by reference and filled in only after the dialog is built, before any publish
        // can run.
        CNewLabelDlg* dialog = nullptr;
        const PublishFunction publish = [&](const PublishEnvironment& environment,
                                            PublishVariant variant, const SourceWriter&,
                                            const std::string&) {
            // While the tool "runs", a key press is posted to the name box and the environment's
            // wait is entered. The dialog must drop that event rather than keep it for later.
            QLineEdit* name = Edit(*dialog, pc::kName);
            QCoreApplication::postEvent(
                name, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
            environment.whileWaiting();
            PublishOutcome outcome;
            // Only the Add variant succeeds, so the save completes without any message box.
            outcome.ok = variant == PublishVariant::Add;
            return outcome;
        };
        CNewLabelDlg d(bench.list->work, *bench.list, *bench.request, nullptr, publish);
        dialog = &d;
        d.show();
        Retype(d, pc::kName, "Fresh");
        Click(d, pc::kOk);
        // The caller's own wait ran once, inside the dialog's wait.
        QCOMPARE(callersWaits, 1);
        // Processing events now would deliver the x if it had only been held back. The name stays
        // "Fresh", so the key was dropped.
        QCoreApplication::processEvents();
        QCOMPARE(Text(d, pc::kName), QString("Fresh"));
        QVERIFY(messages.shown.empty());
        QCOMPARE(d.result(), 1);
    }

    // The advanced dialog from the editor's button: lists, kind lists, ranges and OK.
    void advancedSettings() {
        // The record is prepared so the advanced dialog has something to show: energy rank 12 and
        // an eleven-entry reserved list. `paper` aliases the work record the dialog writes to on a
        // successful OK.
        MessageRecorder messages;
        EditorBench bench;
        bench.list->work.byEnergyRank = 12;
        bench.list->work.reserved_12_ = "0,0,0,0,0,0,1,0,0,1,-1";
        PaperDef& paper = bench.list->work;
        CNewLabelDlg d(bench.list->work, *bench.list, *bench.request);
        d.show();
        // Die-cut is chosen in the editor first; the advanced dialog enables its die-cut lists and
        // disables its black-mark lists to match.
        ChooseKind(d, 1);
        bool ran = false;
        // The callback runs inside the advanced dialog's modal loop, so every check and action on
        // `a` happens while the editor's Advanced click is still waiting.
        WhenModal([&](QWidget* w) {
            ran = true;
            auto* a = qobject_cast<CAdvanceDlg*>(w);
            QVERIFY(a != nullptr);
            // The advanced dialog opens at the editor's top-left corner, in global coordinates.
            QCOMPARE(a->pos(), d.mapToGlobal(QPoint(0, 0)));
            auto* energy = Control<QComboBox>(*a, ac::kEnergyRank);
            // The energy list holds 11 entries starting at "0"; a rank of 12 selects index 10, the
            // last entry.
            QCOMPARE(energy->count(), 11);
            QCOMPARE(energy->itemText(0), QString("0"));
            QCOMPARE(energy->currentIndex(), 10);
            QVERIFY(Enabled(*a, ac::kDieCutValue9) && Enabled(*a, ac::kDieCutValue10));
            QVERIFY(!Enabled(*a, ac::kBlackMarkValue9) && !Enabled(*a, ac::kBlackMarkValue10));
            QCOMPARE(Control<QComboBox>(*a, ac::kDieCutValue9)->currentIndex(), 3);
            QCOMPARE(Control<QComboBox>(*a, ac::kDieCutValue10)->currentIndex(), 1);
            QCOMPARE(Control<QComboBox>(*a, ac::kBlackMarkValue9)->currentIndex(), 2);
            QCOMPARE(Control<QComboBox>(*a, ac::kDieCutValue9)->itemText(2),
                     ResourceLibrary::Instance().Text(1252));
            QCOMPARE(Text(*a, ac::kOffsetXRange), QString("[ -150.0 - 150.0 ]"));
            QCOMPARE(Text(*a, ac::kOffsetXUnit), QString("mm"));

            // Typing follows the advanced rules; the value label echoes.
            Retype(*a, ac::kOffsetX, "12.34");
            QCOMPARE(Text(*a, ac::kOffsetX), QString("12.3"));
            QCOMPARE(Text(*a, ac::kOffsetXEcho), QString("12.3 mm"));
            // Arrows step and stop at 150 mm.
            Retype(*a, ac::kOffsetY, "149.9");
            // From 149.9, the first up click reaches 150.0 and the second is refused at the limit.
            // Down and Up then go to 149.9 and back to 150.0, the value stored on OK.
            QTest::mouseClick(Arrow(*a, ac::kOffsetYSpin, true), Qt::LeftButton);
            QTest::mouseClick(Arrow(*a, ac::kOffsetYSpin, true), Qt::LeftButton);
            QCOMPARE(Text(*a, ac::kOffsetY), QString("150.0"));
            QCOMPARE(Text(*a, ac::kOffsetYEcho), QString("150.0 mm"));
            QTest::keyClick(Edit(*a, ac::kOffsetY), Qt::Key_Down);
            QCOMPARE(Text(*a, ac::kOffsetY), QString("149.9"));
            QTest::keyClick(Edit(*a, ac::kOffsetY), Qt::Key_Up);
            // Out of range: the message, and the dialog stays.
            Retype(*a, ac::kAfterFeed, "10.5");
            // Control 1 accepts. An after-feed of 10.5 fails range check 1216, so the dialog stays
            // open. The vertical offset is still 0, so nothing is written to the record until
            // every value passes.
            Click(*a, 1);
            QCOMPARE(messages.shown.size(), size_t(1));
            QVERIFY(messages.shown[0].text.contains(ResourceLibrary::Instance().Text(1216)));
            QVERIFY(a->isVisible());
            QCOMPARE(paper.nVirtualOffsetY, int16_t(0));

            // An after-feed of -1 passes. The energy rank goes to index 4 and the second die-cut
            // list to index 4 before the accepting click closes the dialog.
            Retype(*a, ac::kAfterFeed, "-1");
            energy->setCurrentIndex(4);
            Control<QComboBox>(*a, ac::kDieCutValue10)->setCurrentIndex(4);
            QVERIFY(a->grab().save(ScreenshotPath("advanced.png")));
            Click(*a, 1);
            QVERIFY(!a->isVisible());
        });
        Click(d, pc::kAdvanced);
        // Confirms the callback really ran, since checks inside it cannot fail the test once the
        // modal loop has returned.
        QVERIFY(ran);
        QCOMPARE(paper.nType, int16_t(kTypeDieCut));
        // Millimetres become dots at 300 dpi, rounded: 12.3 / 25.4 × 300 ≈ 145.3 gives 145, and
        // 150.0 gives 1771.7, so 1772.
        QCOMPARE(paper.nVirtualOffsetX, int16_t(145)); // 12.3 mm at 300 dpi
        QCOMPARE(paper.nVirtualOffsetY, int16_t(1772));
        QCOMPARE(paper.wDieStartFwdPlus, std::string("1772"));
        // The after-feed is stored as text in dots: -1 mm is -11.8 dots, rounded to "-12".
        QCOMPARE(paper.nAfterFeedPlus, std::string("-12"));
        QCOMPARE(int(paper.byEnergyRank), 4);
        // The stored reserved list now has twelve entries and carries the new die-cut choice.
        QCOMPARE(paper.reserved_12_, std::string("0,0,0,0,0,0,1,0,0,1,2,0"));
    }

    // Cancel leaves the record as it was.
    void advancedCancelWritesNothing() {
        // The advanced dialog is built directly on the work record, without the editor. A copy
        // taken first gives the values to compare against.
        EditorBench bench;
        const PaperDef before = bench.list->work;
        CAdvanceDlg a(bench.list->work, false, '.', 300);
        a.show();
        Retype(a, ac::kOffsetX, "5");
        Control<QComboBox>(a, ac::kEnergyRank)->setCurrentIndex(9);
        // Control 2 closes without saving, so the typed offset and the new energy index must not
        // reach the record.
        Click(a, 2);
        QCOMPARE(bench.list->work.nVirtualOffsetX, before.nVirtualOffsetX);
        QCOMPARE(bench.list->work.byEnergyRank, before.byEnergyRank);
        QCOMPARE(bench.list->work.reserved_12_, before.reserved_12_);
    }

    // The whole way on a copy of the demo driver folder with the real tools: New, a die-cut
    // label 62 x 29 mm with a 3 mm gap, OK; then Edit, a longer label, Overwrite.
    // A new user's first minutes, in the real dialog: on every model, from every preset, in
    // both units and with both kinds of separator, New, a typed name and Enter add the paper
    // without a single message.
    void everyPresetIsATemplateForNew() {
        // The demo folder comes from QLX_DEMO_DIR; the preset lists for each model are read from
        // its driver/3 folder.
        const std::string folder = qEnvironmentVariable("QLX_DEMO_DIR").toStdString() + "/driver/3";
        // Every publication reports success, so any failure in this test comes from the dialog's
        // own checks on the preset's values.
        const PublishFunction publish = [](const PublishEnvironment&, PublishVariant,
                                           const SourceWriter&, const std::string&) {
            return PublishOutcome{true, ""};
        };
        // The editor the model runs for New: it opens the real dialog on the work record prepared
        // from the selected preset, types a name and presses Return. The dialog's result becomes
        // the editor's result.
        struct TypingEditor final : PaperEditor {
            PublishFunction publish;
            PaperEditorResult Run(PaperDef& work, const PaperList& list,
                                  const PaperEditorRequest& request) override {
                CNewLabelDlg d(work, list, request, nullptr, publish);
                d.show();
                Retype(d, pc::kName, QStringLiteral("My first label"));
                QTest::keyClick(Edit(d, pc::kName), Qt::Key_Return);
                return static_cast<PaperEditorResult>(d.result());
            }
        } editor;
        editor.publish = publish;
        MessageRecorder messages;
        // The sink handed to the model; the recorder created just above captures what it shows.
        MessageBoxService sink; // recorded by `messages`
        for (const char* model : {"qlx410a", "qlx520e", "qlx520ew", "qlx530e", "qlx530ew"}) {
            for (const int inch : {0, 1}) {
                for (const char separator : {'.', ','}) {
                    // A fresh model for each combination of model, unit and separator, so no state
                    // carries over between combinations.
                    MediamgrModel window(ResourceLibrary::Instance(), sink);
                    MainWindowSetup setup;
                    setup.modelCode = model;
                    setup.profile = ModelProfileFor(model);
                    setup.bInch = inch;
                    setup.decimalSeparator = separator;
                    setup.driverFolder = folder;
                    window.Configure(setup);
                    // Each model has two lists, "<model>ad.txt" and "<model>ed.txt", loaded in the
                    // current unit.
                    QVERIFY(window.Papers().Load(folder + "/" + model + "ad.txt",
                                                 folder + "/" + model + "ed.txt", inch != 0,
                                                 ResourceLibrary::Instance(), sink));
                    const int presets = window.Papers().count;
                    QVERIFY(presets >= 8);
                    for (int i = 0; i < presets; ++i) {
                        window.ShowSelectedPaper(i);
                        // A successful add appends the paper after the presets, so the returned
                        // index equals the preset count.
                        const int added = window.RunEditor(editor, PaperEditorMode::New);
                        const QString where = QStringLiteral("%1 %2 %3 preset %4")
                                                  .arg(model)
                                                  .arg(inch)
                                                  .arg(separator)
                                                  .arg(i);
                        // The failure text carries the model, unit, separator and preset index,
                        // plus the first message if any was shown.
                        QVERIFY2(messages.shown.empty(),
                                 qPrintable(where + ": " +
                                            (messages.shown.empty() ? QString()
                                                                    : messages.shown[0].text)));
                        QVERIFY2(added == presets, qPrintable(where));
                        // Removing the added paper brings the count back to `presets`, which keeps
                        // the expected index right for the next preset.
                        window.Papers().Remove(added); // the next preset starts afresh
                    }
                }
            }
        }
    }

    void newAndOverwriteOnTheDemoPrinter() {
        // Every file written here lives under a QTemporaryDir, which removes the folder when the
        // test ends.
        QTemporaryDir dir;
        const QString folder = testing::CopyDemoDriverFolder(dir.path());
        QVERIFY(!folder.isEmpty());
        const QString source = folder + "qlx530eed.txt";
        const QString table = folder + "qlx530eed.mdt";
        // The shipped source provides the header and the user papers. The installed source, table
        // and printer file are then deleted and the source is rewritten from the shipped data, so
        // that only a successful save can bring the table and printer file back.
        const SourceFile shipped = LoadSourceFile(source.toStdString(), false);
        QVERIFY(shipped.headerOk);
        const QString printerFile =
            folder + QString::fromStdString(PrinterFileName(shipped.header));
        for (const QString& installed : {source, table, printerFile}) {
            QFile::remove(installed);
        }
        QVERIFY(WriteSourceFile(source.toStdString(), shipped.header, shipped.papers));
        const int userPapers = int(shipped.papers.size());

        MainWindowSetup setup;
        setup.modelCode = "qlx530e";
        setup.printerName = "Demo LT-5300E";
        setup.profile = ModelProfileFor("qlx530e");
        setup.programFolder = qEnvironmentVariable("QLX_BIN_DIR").toStdString();
        // The driver and temporary folders point into the copied tree, so the real tools publish
        // there.
        setup.driverFolder = (dir.path() + "/driver/3").toStdString();
        setup.tempFolder = (dir.path() + "/tmp/").toStdString();
        // Publications run only with a private temporary folder.
        QVERIFY(QDir(dir.path()).mkpath("tmp"));
        // Owner-only permissions make the temporary folder private.
        QVERIFY(QFile::setPermissions(dir.path() + "/tmp",
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        MessageRecorder messages;
        CMediamgrDlg main(setup);
        QVERIFY(main.Initialise());
        main.show();
        // The number of names listed before any change; the new paper is expected to be appended
        // after them.
        const int before = int(ListedNames(main).size());

        bool ran = false;
        WhenModal([&](QWidget* w) {
            ran = true;
            auto* d = qobject_cast<CNewLabelDlg*>(w);
            QVERIFY(d != nullptr);
            // The editor opens at the main window's top-left corner.
            QCOMPARE(d->pos(), main.mapToGlobal(QPoint(0, 0)));
            Retype(*d, pc::kName, "Shelf label 62x29");
            ChooseKind(*d, 1);
            Retype(*d, pc::kWidth, "62");
            Retype(*d, pc::kLength, "29");
            Retype(*d, pc::kGap, "3");
            Retype(*d, pc::kLeftMargin, "3.5");
            Retype(*d, pc::kRightMargin, "3.5");
            Retype(*d, pc::kTopMargin, "1.5");
            Retype(*d, pc::kBottomMargin, "1.5");
            QVERIFY(d->grab().save(ScreenshotPath("editor_new.png")));
            Click(*d, pc::kOk);
        });
        // Clicking control 1001 opens the editor handled by the callback above, and the click
        // returns only after the editor closes.
        Click(main, 1001);
        QVERIFY(ran);
        // Any message is printed before the check fails, to show what went wrong.
        for (const auto& m : messages.shown) {
            qWarning() << "message:" << m.text;
        }
        QVERIFY(messages.shown.empty());
        // The source, table and printer file all exist again, so the save ran the publication.
        for (const QString& installed : {source, table, printerFile}) {
            QVERIFY2(QFile::exists(installed), qPrintable(installed));
        }
        QStringList names = ListedNames(main);
        QCOMPARE(int(names.size()), before + 1);
        QCOMPARE(names.last(), QString("Shelf label 62x29"));
        // The new paper is appended at the end of the list and becomes the selected row.
        QCOMPARE(Control<QListWidget>(main, 1000)->currentRow(), before);
        SourceFile installed = LoadSourceFile(source.toStdString(), false);
        QCOMPARE(int(installed.papers.size()), userPapers + 1);
        const PaperDef added = installed.papers.back();
        // Lengths are stored in tenths of a millimetre, so 62 mm becomes 620 and 29 mm becomes
        // 290.
        QCOMPARE(added.nPaperWidth, int16_t(620));
        QCOMPARE(added.nPaperLength, int16_t(290));
        // 29 mm is 343 dots at 300 dpi, the 3 mm gap 35 more.
        QCOMPARE(added.nPaperLengthRes, int16_t(343));
        // The pitch is the label length plus the gap in dots: 343 + 35 = 378.
        QCOMPARE(added.lblPitchDot, int16_t(343 + 35));
        QCOMPARE(added.nType, int16_t(kTypeDieCut));

        // Edit the new paper: a longer label, overwritten in place.
        QFile::remove(table);
        ran = false;
        WhenModal([&](QWidget* w) {
            ran = true;
            auto* d = qobject_cast<CNewLabelDlg*>(w);
            QVERIFY(d != nullptr);
            // The editor opens on the selected paper, the one just added, with its gap shown as
            // "3.0".
            QCOMPARE(Text(*d, pc::kName), QString("Shelf label 62x29"));
            QCOMPARE(Text(*d, pc::kGap), QString("3.0"));
            Retype(*d, pc::kLength, "40");
            QVERIFY(d->grab().save(ScreenshotPath("editor_edit.png")));
            Click(*d, pc::kOverwrite);
        });
        // Control 1002 opens the same dialog for the selected paper; the overwrite replaces it in
        // place, so neither the list nor the source gains an entry.
        Click(main, 1002);
        QVERIFY(ran);
        QVERIFY(messages.shown.empty());
        QVERIFY(QFile::exists(table));
        names = ListedNames(main);
        QCOMPARE(int(names.size()), before + 1);
        QCOMPARE(names.last(), QString("Shelf label 62x29"));
        installed = LoadSourceFile(source.toStdString(), false);
        QCOMPARE(int(installed.papers.size()), userPapers + 1);
        // The length went from 29 mm to 40 mm, stored as 400; the paper-size field is unchanged.
        QCOMPARE(installed.papers.back().nPaperLength, int16_t(400));
        QCOMPARE(installed.papers.back().nPaperSize, added.nPaperSize);

        // Black-mark tape on the same printer, saved as die-cut with kind code 2.
        ran = false;
        // A second paper added through the same New path, with the black-mark kind, a 3 mm mark
        // and a -2 mm offset.
        WhenModal([&](QWidget* w) {
            ran = true;
            auto* d = qobject_cast<CNewLabelDlg*>(w);
            Retype(*d, pc::kName, "Black mark 50x30");
            ChooseKind(*d, 2);
            Retype(*d, pc::kWidth, "50");
            Retype(*d, pc::kLength, "30");
            Retype(*d, pc::kTopMargin, "3");
            Retype(*d, pc::kBottomMargin, "3");
            Retype(*d, pc::kLeftMargin, "1");
            Retype(*d, pc::kRightMargin, "1");
            Retype(*d, pc::kMarkWidth, "3");
            Retype(*d, pc::kMarkOffset, "-2");
            Click(*d, pc::kOk);
        });
        Click(main, 1001);
        QVERIFY(ran);
        QVERIFY(messages.shown.empty());
        installed = LoadSourceFile(source.toStdString(), false);
        QCOMPARE(int(installed.papers.size()), userPapers + 2);
        // Stored as die-cut with kind code 2, which reads back as black mark.
        QCOMPARE(installed.papers.back().nType, int16_t(kTypeBlackMark));
        // The seventh entry of the stored reserved list holds the kind code 2.
        QCOMPARE(ParseReservedNumbers(installed.papers.back().reserved_12_)[6], 2);
        QCOMPARE(ListedNames(main).last(), QString("Black mark 50x30"));

        // Both papers were made in millimetres; opened in inches and overwritten without a
        // change, the installed source stays byte for byte as it was.
        main.Model().SetInch(1);
        main.RefreshPaperList();
        // The installed source's bytes, or an empty array if it cannot be opened; the emptiness
        // check below catches the failed read.
        const auto read = [&source] {
            QFile file(source);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        for (const int row : {before, before + 1}) {
            // Rows `before` and `before + 1` are the die-cut and black-mark papers added above.
            main.SelectEntry(row);
            const QByteArray bytes = read();
            QVERIFY(!bytes.isEmpty());
            ran = false;
            WhenModal([&](QWidget* w) {
                ran = true;
                auto* d = qobject_cast<CNewLabelDlg*>(w);
                QVERIFY(d != nullptr);
                // Overwrite is pressed without touching any box, so the values round-trip through
                // inches. The comparison below requires the source file to stay byte for byte the
                // same.
                Click(*d, pc::kOverwrite);
            });
            Click(main, 1002);
            QVERIFY(ran);
            QVERIFY(messages.shown.empty());
            QCOMPARE(read(), bytes);
        }
    }
};

// The resource package is opened before any test runs, because titles and messages are compared
// with its texts. If it cannot be opened, main returns 1 without running tests.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!ResourceLibrary::Open(qEnvironmentVariable("QLX_BIN_DIR") + "/qlx5srct.rcc")) {
        return 1;
    }
    EditorDialogsTest test;
    // Runs every private slot of the test object, with the command-line arguments passed on to
    // select tests or set output.
    return QTest::qExec(&test, argc, argv);
}

#include "EditorDialogsTest.moc"
