/*
 * Tests the resource library singleton and the message box service that takes its caption from it.
 * `ResourceLibrary::Open` loads a compiled resource file, either the shipped one or the test
 * library named by `QLX_TEST_LIBRARY`. `Instance` then answers texts, icons, bitmaps, menus and
 * dialog templates from whichever library was opened last. That state outlives each test, so every
 * test opens its own library first. `MessageBoxService` is driven either through a test hook or
 * through the `QLX_MESSAGE_LOG` variable, and `cleanup` clears both after every test.
 */
#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "common/MessageBoxService.h"
#include "common/ResourceLibrary.h"

using qlx::Control;
using qlx::MessageBoxService;
using qlx::MessageIcon;
using qlx::ResourceLibrary;

namespace {

// Path of the resource file built beside the binaries. If `QLX_BIN_DIR` is unset, this becomes
// `/qlx5srct.rcc` at the file system root and the opens below fail.
QString ShippedLibrary() {
    return qEnvironmentVariable("QLX_BIN_DIR") + "/qlx5srct.rcc";
}

// Last call the message box hook saw; `calls` counts every call, so a test can check that each
// `Show` reached the hook.
struct Recorded {
    MessageIcon icon = MessageIcon::Error;
    QString caption;
    QString text;
    int calls = 0;
};

} // namespace

class ResourceLibraryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this after every test function. The hook in
    // `hookAnswersWithTheApplicationCaption` captures locals by reference, so it must be cleared
    // before they go out of scope.
    void cleanup() {
        MessageBoxService::SetTestHook({});
        qunsetenv("QLX_MESSAGE_LOG");
    }

    // Checks the shipped library. Dialog 102's title is string 100, and it has a push button with
    // id 1. Menu 1450 is titled "Option" and holds three items, the first with command 1451 and
    // the last with 1453.
    void mainDialogTitleIsString100() {
        QVERIFY(ResourceLibrary::Open(ShippedLibrary()));
        const ResourceLibrary& library = ResourceLibrary::Instance();
        QVERIFY(!library.Text(100).isEmpty());
        QDialog dialog;
        QVERIFY(library.LoadDialogTemplate(102, dialog));
        QCOMPARE(dialog.windowTitle(), library.Text(100));
        QVERIFY(Control<QPushButton>(dialog, 1) != nullptr);
        QVERIFY(!library.Icon(128).isNull());
        QCOMPARE(library.MenuTitle(1450), QStringLiteral("Option"));
        const auto menu = library.Menu(1450);
        QCOMPARE(int(menu.size()), 3);
        QCOMPARE(menu[0].command, 1451);
        QCOMPARE(menu[2].command, 1453);
    }

    // The templates use standard widgets only: loading one must not load the Designer
    // plugins installed on the machine (one of them pulls in Qt Quick and the network), nor
    // any library beyond Qt Widgets.
    void loadsTemplatesWithoutDesignerPlugins() {
        QVERIFY(ResourceLibrary::Open(ShippedLibrary()));
        // Loads twice, so anything a later load pulls in also shows up in the map read below.
        for (int round = 0; round < 2; ++round) {
            QDialog dialog;
            QVERIFY(ResourceLibrary::Instance().LoadDialogTemplate(102, dialog));
        }
        // `/proc/self/maps` lists every file mapped into this process, so a library's name there
        // means it was loaded. The `libQt6Widgets` check proves the listing was read at all.
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(mapped.contains("libQt6Widgets"));
        QVERIFY2(!mapped.contains("/designer/"), "a Designer plugin was loaded");
        QVERIFY2(!mapped.contains("libQt6Quick"), "Qt Quick was loaded");
        // Nor Qt's form loader, which brings the OpenGL libraries into every start.
        QVERIFY2(!mapped.contains("libQt6UiTools"), "Qt's form loader was loaded");
        QVERIFY2(!mapped.contains("libQt6OpenGL"), "the OpenGL libraries were loaded");
    }

    // Icons are decoded once and kept; opening another library forgets them.
    void iconsComeFromTheLibraryOpenNow() {
        QVERIFY(ResourceLibrary::Open(ShippedLibrary()));
        const QIcon first = ResourceLibrary::Instance().Icon(128);
        const QIcon second = ResourceLibrary::Instance().Icon(128);
        QVERIFY(!first.isNull());
        // `QIcon` has no equality operator, so the two icons are compared by their 32x32
        // renderings.
        QCOMPARE(first.pixmap(32, 32).toImage(), second.pixmap(32, 32).toImage());
        // The test library has no icon 128, so a null icon shows the cached one from the shipped
        // library was dropped.
        QVERIFY(ResourceLibrary::Open(QLX_TEST_LIBRARY));
        QVERIFY(ResourceLibrary::Instance().Icon(128).isNull());
    }

    // No two controls of one dialog share a mnemonic, so that every Alt+letter reaches
    // exactly one control.
    void noDialogHasTwoControlsWithOneMnemonic() {
        QVERIFY(ResourceLibrary::Open(ShippedLibrary()));
        const ResourceLibrary& library = ResourceLibrary::Instance();
        // Templates are named by their number, e.g. "102.ui"; the part before the first dot,
        // converted with `toInt`, gives 102.
        const QStringList templates =
            QDir(QStringLiteral(":/dialogs")).entryList({QStringLiteral("*.ui")}, QDir::Files);
        // At least five, so an empty or unreadable folder cannot pass with nothing checked.
        QVERIFY(templates.size() >= 5);
        for (const QString& file : templates) {
            QDialog dialog;
            QVERIFY(library.LoadDialogTemplate(file.section('.', 0, 0).toInt(), dialog));
            QMap<QKeySequence, QString> seen;
            for (QWidget* widget : dialog.findChildren<QWidget*>()) {
                QString text;
                if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                    text = button->text();
                } else if (auto* label = qobject_cast<QLabel*>(widget)) {
                    // A label's mnemonic only acts through its buddy, so labels without one give
                    // empty text and are skipped.
                    text = label->buddy() != nullptr ? label->text() : QString();
                } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
                    text = group->title();
                }
                // For "&Name" this gives Alt+N. Text without an ampersand gives an empty sequence,
                // which is skipped.
                const QKeySequence key = QKeySequence::mnemonic(text);
                if (key.isEmpty()) {
                    continue;
                }
                QVERIFY2(!seen.contains(key),
                         qPrintable(file + ": " + seen.value(key) + " and " + text));
                seen.insert(key, text);
            }
        }
    }

    // A null array means no file is written at all, unlike the empty row, which writes a
    // zero-length file. The last two rows keep the first 20 bytes and the first half of the real
    // file.
    void refusesMissingAndDamagedFiles_data() {
        QTest::addColumn<QByteArray>("content");
        QFile shipped(ShippedLibrary());
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        const QByteArray whole = shipped.readAll();
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("text") << QByteArray("this is not a resource file at all\n");
        QTest::newRow("header only") << whole.left(20);
        QTest::newRow("cut in half") << whole.left(whole.size() / 2);
    }

    void refusesMissingAndDamagedFiles() {
        QFETCH(QByteArray, content);
        QTemporaryDir folder;
        const QString path = folder.filePath("qlx5srct.rcc");
        if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // The good library is opened first, so the failed open must actively drop it rather than
        // merely find nothing.
        QVERIFY(ResourceLibrary::Open(ShippedLibrary()));
        QVERIFY(!ResourceLibrary::Open(path));
        // A failed open leaves no library behind: lookups miss instead of finding old texts.
        QCOMPARE(ResourceLibrary::Instance().String(100), std::string());
        QDialog dialog;
        QVERIFY(!ResourceLibrary::Instance().LoadDialogTemplate(102, dialog));
    }

    // Template 7 is laid out at 300x200. The edit's window being the dialog itself shows the
    // control was moved into the dialog. Buttons 1 and 2 must accept and reject it.
    void movesLaidOutControlsAndWiresOkCancel() {
        QVERIFY(ResourceLibrary::Open(QLX_TEST_LIBRARY));
        const ResourceLibrary& library = ResourceLibrary::Instance();
        QDialog dialog;
        QVERIFY(library.LoadDialogTemplate(7, dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Laid Out"));
        QCOMPARE(dialog.size(), QSize(300, 200));
        QVERIFY(dialog.layout() != nullptr);
        auto* edit = Control<QLineEdit>(dialog, 1001);
        QVERIFY(edit != nullptr);
        QCOMPARE(edit->window(), &dialog);
        dialog.show();
        QVERIFY(edit->isVisible());
        QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Accepting hid the dialog, so it is shown again before the second click.
        dialog.show();
        QTest::mouseClick(Control<QPushButton>(dialog, 2), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        QDialog missing;
        // The test library has no template 99.
        QVERIFY(!library.LoadDialogTemplate(99, missing));
    }

    // Template 8 places controls at fixed positions; the label must keep its rectangle (10, 12,
    // 100, 20).
    void movesPlacedControlsWithTheirButtonGroup() {
        QVERIFY(ResourceLibrary::Open(QLX_TEST_LIBRARY));
        QDialog dialog;
        QVERIFY(ResourceLibrary::Instance().LoadDialogTemplate(8, dialog));
        auto* label = Control<QWidget>(dialog, 10);
        auto* first = Control<QRadioButton>(dialog, 11);
        auto* second = Control<QRadioButton>(dialog, 12);
        QVERIFY(label && first && second);
        QCOMPARE(label->geometry(), QRect(10, 12, 100, 20));
        dialog.show();
        QVERIFY(second->isVisible());
        // Clicking the second radio button must uncheck the first, which only holds if their
        // button group came along with them.
        second->click();
        QVERIFY(second->isChecked());
        QVERIFY(!first->isChecked()); // still exclusive after the move
    }

    // The colour at (0,0) becomes transparent wherever it appears, so (2,2), which shares it, is
    // cleared too. The red pixel at (1,0) stays opaque with colour (200, 0, 0).
    void bitmapTakesTopLeftColourAsTransparent() {
        QVERIFY(ResourceLibrary::Open(QLX_TEST_LIBRARY));
        const QPixmap bitmap = ResourceLibrary::Instance().Bitmap(5);
        QVERIFY(!bitmap.isNull());
        const QImage image = bitmap.toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(2, 2)), 0);
        QCOMPARE(qAlpha(image.pixel(1, 0)), 255);
        QCOMPARE(image.pixelColor(1, 0), QColor(200, 0, 0));
        // Id 6 names no bitmap, icon or menu, and each lookup comes back null or empty.
        QVERIFY(ResourceLibrary::Instance().Bitmap(6).isNull());
        QVERIFY(ResourceLibrary::Instance().Icon(6).isNull());
        QVERIFY(ResourceLibrary::Instance().Menu(6).empty());
    }

    void hookAnswersWithTheApplicationCaption() {
        // A tab inside a string is kept as it is.
        QVERIFY(ResourceLibrary::Open(QLX_TEST_LIBRARY)); // its string 100 is empty
        QCOMPARE(ResourceLibrary::Instance().Text(7), QStringLiteral("Seven\tTabbed"));
        Recorded seen;
        bool answer = true;
        // The hook replaces the dialog: its return value stands for the user's answer, and each
        // call bumps `calls`.
        MessageBoxService::SetTestHook(
            [&](MessageIcon icon, const QString& caption, const QString& text) {
                seen = {icon, caption, text, seen.calls + 1};
                return answer;
            });
        MessageBoxService box;
        QVERIFY(box.Show(MessageIcon::Question, "Delete?"));
        // With string 100 empty, the caption falls back to this fixed name.
        QCOMPARE(seen.caption, QStringLiteral("Label Media Manager"));
        QCOMPARE(seen.text, QStringLiteral("Delete?"));
        QVERIFY(seen.icon == MessageIcon::Question);
        answer = false;
        QVERIFY(!box.Show(MessageIcon::Question, "Delete?"));

        box.ShowWithCaption(MessageIcon::Error, "Error", "Bad Arguments.");
        QCOMPARE(seen.caption, QStringLiteral("Error"));
        QVERIFY(seen.icon == MessageIcon::Error);
        // Three calls so far: two `Show`s and one `ShowWithCaption`.
        QCOMPARE(seen.calls, 3);

        // After the shipped library is opened, the caption comes from its string 100.
        QVERIFY(ResourceLibrary::Open(ShippedLibrary()));
        MessageBoxService shipped;
        shipped.Show(MessageIcon::Information, "Done");
        QCOMPARE(seen.caption, ResourceLibrary::Instance().Text(100));
    }

    // With `QLX_MESSAGE_LOG` set and no hook, `Show` answers no at once. Each call writes one
    // line: the icon as a lower-case word, the caption and the text, joined by tabs. A newline in
    // the text is written as backslash-n.
    void messageLogAnswersNoAtOnce() {
        QTemporaryDir folder;
        const QString log = folder.filePath("messages.log");
        qputenv("QLX_MESSAGE_LOG", log.toLocal8Bit());
        QVERIFY(ResourceLibrary::Open(ShippedLibrary()));
        MessageBoxService box;
        QVERIFY(!box.Show(MessageIcon::Question, "Replace?\nReally"));
        box.ShowWithCaption(MessageIcon::Error, "Error", "Bad Arguments.");
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()),
                 "question\t" + ResourceLibrary::Instance().Text(100) +
                     "\tReplace?\\nReally\nerror\tError\tBad Arguments.\n");
    }
};

QTEST_MAIN(ResourceLibraryTest)
#include "ResourceLibraryTest.moc"
