/*
 * Drives a CPopupButton that takes the place of a placeholder button in a dialog which collects
 * posted CommandEvents, and checks what the button posts and draws. Before each test, init builds
 * a fresh host and attaches a new button to control 1014 with 1450; cleanup destroys the host, and
 * the button with it. A click on the body posts the default command. A click in the right-hand
 * drop zone, or the Down key, opens a menu of the other commands. OnMenu answers that menu through
 * a zero-delay timer that is queued before the click and fires while the menu is up. The drawing
 * tests compare grabbed images pixel by pixel.
 */
#include "common/CommandEvent.h"
#include "common/ResourceLibrary.h"
#include "mainwin/CPopupButton.h"

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace qlx;

namespace {

// A parent that records the commands posted to it.
class CommandHost final : public QDialog {
public:
    // Command numbers in the order the events arrived; the tests compare the whole vector, so both
    // missing and extra posts show up.
    std::vector<int> commands;
    CommandHost() {
        auto* layout = new QVBoxLayout(this);
        auto* placeholder = new QPushButton(QStringLiteral("placeholder"), this);
        // Stands for control 1014, which Attach in init takes over;
        // takesThePlaceAndCaptionOfTheDefaultCommand expects the button to keep this 140-pixel
        // minimum width.
        placeholder->setObjectName(QStringLiteral("c1014"));
        placeholder->setMinimumSize(140, 28);
        layout->addWidget(placeholder);
        resize(200, 60);
    }

protected:
    // Takes CommandEvents before QDialog can see them and marks them handled by returning true;
    // every other event goes on to the dialog.
    bool event(QEvent* event) override {
        if (event->type() == CommandEvent::EventType()) {
            commands.push_back(static_cast<CommandEvent*>(event)->Command());
            return true;
        }
        return QDialog::event(event);
    }
};

} // namespace

class PopupButtonTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CommandHost> host_;
    // A Qt child of host_, so resetting host_ in cleanup deletes it; it is never deleted on its
    // own.
    CPopupButton* button_ = nullptr;
    QStringList menuTexts_;
    // Counts the plain clicked signal so the tests can tell it apart from a posted command, for
    // example 1 after a body click but 0 after a drop.
    int clicks_ = 0;

    // Reads the dropped menu's items, chooses `choice` (none when empty) and closes it.
    void OnMenu(const QString& choice) {
        menuTexts_.clear();
        // The lambda takes choice by value because OnMenu returns long before the timer fires
        // inside the menu's loop.
        QTimer::singleShot(0, this, [this, choice] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu != nullptr);
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                menuTexts_ << action->text();
                // If two items share a text, the later one is chosen.
                if (action->text() == choice) {
                    chosen = action;
                }
            }
            if (chosen != nullptr) {
                // Making the item active and pressing Return triggers it as a keyboard user would;
                // closing with no choice posts nothing.
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        });
    }

private Q_SLOTS:
    void init() {
        host_ = std::make_unique<CommandHost>();
        button_ = new CPopupButton(host_.get());
        // With 1450 passed here, the tests expect the default command 1451 and the menu commands
        // 1452 and 1453.
        QVERIFY(button_->Attach(1014, *host_, 1450, 0));
        connect(button_, &QPushButton::clicked, this, [this] { ++clicks_; });
        // The test object lives across all tests, so the counter is reset for each one.
        clicks_ = 0;
        host_->show();
        // Waits until the window is mapped so that clicks and grabs reach real geometry.
        QVERIFY(QTest::qWaitForWindowExposed(host_.get()));
    }

    void cleanup() { host_.reset(); }

    void takesThePlaceAndCaptionOfTheDefaultCommand() {
        QCOMPARE(host_->findChildren<QPushButton*>().size(), 1);
        QCOMPARE(Control<QPushButton>(*host_, 1014), button_);
        QCOMPARE(button_->DefaultCommand(), 1451);
        QCOMPARE(button_->text(), QStringLiteral("Option"));
        QVERIFY(button_->width() >= 140);
    }

    void bodyPostsTheDefaultCommand() {
        QTest::mouseClick(button_, Qt::LeftButton, {}, QPoint(20, button_->height() / 2));
        // The command is posted rather than sent, so it is only delivered once the event queue
        // runs.
        QVERIFY(host_->commands.empty()); // posted, not sent
        QCoreApplication::processEvents();
        QCOMPARE(host_->commands, std::vector<int>{1451});
        QCOMPARE(clicks_, 1); // the ordinary click follows as well
    }

    void dropZoneShowsTheOtherCommands_data() {
        QTest::addColumn<int>("fromRight");
        QTest::addColumn<bool>("drops");
        // Points 10 px and 1 px from the right edge fall in the drop zone, while 16 px from the
        // edge is the separator column and still counts as the body.
        QTest::newRow("10 px from the edge") << 10 << true;
        QTest::newRow("last pixel") << 1 << true;
        QTest::newRow("separator column") << 16 << false;
    }

    void dropZoneShowsTheOtherCommands() {
        QFETCH(int, fromRight);
        QFETCH(bool, drops);
        // For example, a width of 140 with fromRight 10 clicks at x 130.
        const QPoint at(button_->width() - fromRight, button_->height() / 2);
        if (drops) {
            // The answer is queued only when a menu is expected; otherwise the lambda would find
            // no popup.
            OnMenu(QStringLiteral("Send to printer..."));
        }
        QTest::mouseClick(button_, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        if (drops) {
            // The menu lists only the non-default commands, in this order, and choosing the first
            // posts 1452 without a clicked signal.
            QCOMPARE(menuTexts_, QStringList({"Send to printer...", "Save printer file..."}));
            QCOMPARE(host_->commands, std::vector<int>{1452});
            QCOMPARE(clicks_, 0);
        } else {
            QCOMPARE(host_->commands, std::vector<int>{1451});
        }
    }

    void keysPostOrDrop() {
        button_->setFocus();
        // Return and Space each post the default command once.
        QTest::keyClick(button_, Qt::Key_Return);
        QTest::keyClick(button_, Qt::Key_Space);
        QCoreApplication::processEvents();
        QCOMPARE(host_->commands, (std::vector<int>{1451, 1451}));
        OnMenu(QStringLiteral("Save printer file..."));
        // Down opens the same menu, and choosing its second item posts 1453.
        QTest::keyClick(button_, Qt::Key_Down);
        QCoreApplication::processEvents();
        QCOMPARE(menuTexts_, QStringList({"Send to printer...", "Save printer file..."}));
        QCOMPARE(host_->commands, (std::vector<int>{1451, 1451, 1453}));
        QCOMPARE(clicks_, 0);
        QVERIFY(host_->isVisible()); // Enter went to the button, not to the dialog
    }

    void hoverRedrawsHot() {
        const QImage normal = button_->grab().toImage();
        // A synthetic enter at (5, 5) in local, window and global coordinates, sent directly so no
        // real pointer is needed.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button_->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(button_, &enter);
        QVERIFY(button_->Hovering());
        const QImage hot = button_->grab().toImage();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button_, &leave);
        QVERIFY(!button_->Hovering());
        // The hot image must differ, and after the leave event the drawing must match the original
        // exactly.
        QVERIFY(hot != normal);
        QCOMPARE(button_->grab().toImage(), normal);
    }

    void drawsTheSeparatorAndTheThreeRowArrow() {
        const QImage image = button_->grab().toImage();
        const int w = button_->width();
        const int mid = button_->height() / 2;
        auto black = [&](int x, int y) { return image.pixelColor(x, y) == QColor(Qt::black); };
        // The arrow is centred on x = w - 10: five pixels at mid - 1 (w - 12 to w - 8), three at
        // mid (w - 11 to w - 9) and one at mid + 1.
        for (int x = w - 12; x < w - 7; ++x) {
            QVERIFY2(black(x, mid - 1), qPrintable(QString::number(x)));
        }
        QVERIFY(!black(w - 13, mid - 1));
        QVERIFY(!black(w - 7, mid - 1));
        for (int x = w - 11; x < w - 8; ++x) {
            QVERIFY(black(x, mid));
        }
        QVERIFY(!black(w - 12, mid));
        QVERIFY(black(w - 10, mid + 1));
        QVERIFY(!black(w - 11, mid + 1));
        QVERIFY(!black(w - 9, mid + 1));
        // The separator is a line of one colour from y 4 down to height - 5.
        const QColor separator = image.pixelColor(w - 16, mid);
        QCOMPARE(image.pixelColor(w - 16, 4), separator);
        QCOMPARE(image.pixelColor(w - 16, button_->height() - 5), separator);
        // A pixel four columns further left must differ, so the column is a drawn line rather than
        // the background.
        QVERIFY(image.pixelColor(w - 20, mid) != separator);
    }
};

// Runs the suite under QTest; an application object must already exist, because init creates
// widgets.
int RunPopupButtonTest(int argc, char** argv) {
    PopupButtonTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PopupButtonTest.moc"
