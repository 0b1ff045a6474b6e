// The window against CUPS queues of a private scheduler: a paper added or deleted in the
// window reaches the media list of every queue of the model, and what a Qt application's
// print dialog offers for the queue (Qt's own print support, reading the queue through
// CUPS_SERVER) follows it.

#include "app/ResourceIds.h"
#include "common/ResourceLibrary.h"
#include "mainwin/AfterPublishMessages.h"
#include "mainwin/CMediamgrDlg.h"
#include "update/MediaListRefresh.h"
#include "update/PublishDefinitions.h"

#include "support/DemoDriverCopy.h"
#include "support/MessageRecorder.h"
#include "support/PrivateCups.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace qlx;
using namespace qlx::testing;

namespace pc = qlx::resource::paper_controls;
namespace mc = qlx::resource::main_controls;

namespace {

void Click(const QWidget& dialog, int control) {
    QTest::mouseClick(Control<QAbstractButton>(dialog, control), Qt::LeftButton);
}

void Retype(const QWidget& dialog, int control, const QString& keys) {
    QLineEdit* edit = Control<QLineEdit>(dialog, control);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, keys);
}

// Runs `act` on the modal dialog that the next call opens.
void WhenModal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act] { act(QApplication::activeModalWidget()); });
}

// What a print dialog offers for `queue`, read as a Qt application reads it: the printer's
// supported page sizes (name and size), and the page-size list of the page setup dialog.
struct Offered {
    QMap<QString, QSizeF> sizes; // millimetres
    QStringList listed;
};

Offered OfferedFor(const QString& queue) {
    Offered offered;
    const QPrinterInfo info = QPrinterInfo::printerInfo(queue);
    for (const QPageSize& size : info.supportedPageSizes()) {
        offered.sizes[size.name()] = size.size(QPageSize::Millimeter);
    }
    QPrinter printer;
    printer.setPrinterName(queue);
    QPageSetupDialog dialog(&printer);
    dialog.show();
    if (auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"))) {
        for (int i = 0; i < combo->count(); ++i) {
            offered.listed << combo->itemText(i);
        }
    }
    return offered;
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString kPaper = QStringLiteral("Shipping 62x100");

} // namespace

class CupsWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir root;
    std::unique_ptr<PrivateCups> cups;
    QString driver; // the driver folder, ending with '/'
    AfterPublishMessages afterPublish;

    QByteArray InstalledPpd(const QString& queue) const {
        return Bytes(QString::fromStdString(cups->Folder()) + "/etc/ppd/" + queue + ".ppd");
    }

private Q_SLOTS:
    // A private scheduler with two queues of the window's model, one of which the user may
    // not administer, and one of another model; no printers file, so the programs ask CUPS,
    // and a copy of the demo driver folder as the driver directory. Installs refresh the
    // queues as the program wires them: through labelmedia beside this test, reported after
    // the publication.
    void initTestCase() {
        QVERIFY(ResourceLibrary::Open(qEnvironmentVariable("QLX_BIN_DIR") + "/qlx5srct.rcc"));
        QVERIFY(root.isValid());
        driver = CopyDemoDriverFolder(root.path());
        QVERIFY(!driver.isEmpty());
        qunsetenv("QLX_PRINTERS");
        qputenv("QLX_DRIVER_DIR", (root.path() + "/driver").toLocal8Bit());
        QVERIFY(MakePrivateFolder((root.path() + "/run").toStdString()));
        qputenv("XDG_RUNTIME_DIR", (root.path() + "/run").toLocal8Bit());
        cups = std::make_unique<PrivateCups>();
        QVERIFY2(cups->Running(), cups->Folder().c_str());
        QVERIFY(cups->AddQueue("Labels", "Quellix LT-5300E", "file:/dev/null"));
        QVERIFY(cups->AddQueue("Locked", "Quellix LT-5300E", "file:/dev/null"));
        QVERIFY(cups->AddQueue("Small", "Quellix LT-4100A", "file:/dev/null"));
        QVERIFY(cups->LockQueue("Locked"));
        QVERIFY2(QFile::exists(QCoreApplication::applicationDirPath() + "/labelmedia"),
                 "the refresh helper is linked beside the test by the build");
        MediaListRefresh::Install(ResourceLibrary::Instance(), afterPublish);
    }

    void cleanupTestCase() {
        SetInstallObserver({});
        cups.reset();
    }

    void addAndDeleteReachTheQueuesAndThePrintDialogs() {
        const QByteArray smallBefore = InstalledPpd("Small");
        const QByteArray lockedBefore = InstalledPpd("Locked");
        QVERIFY(!OfferedFor("Labels").sizes.contains(kPaper));

        MainWindowSetup setup;
        setup.modelCode = "qlx530e";
        setup.printerName = "Labels";
        setup.queueName = "Labels";
        setup.driverName = "Quellix LT-5300E";
        setup.programFolder = qEnvironmentVariable("QLX_BIN_DIR").toStdString();
        setup.driverFolder = driver.toStdString();
        setup.tempFolder = (root.path() + "/tmp/").toStdString();
        CMediamgrDlg window(setup);
        QVERIFY(window.Initialise());
        window.show();
        auto* list = Control<QListWidget>(window, mc::kList);
        const int before = list->count();

        MessageRecorder messages;
        const QString notRefreshed = ResourceLibrary::Instance()
                                         .Text(MediaListRefresh::kStringNotRefreshed)
                                         .replace(QStringLiteral("%s"), QStringLiteral("Locked"));
        QVERIFY(notRefreshed.contains(QStringLiteral("Locked")));

        // New: the real editor, a die-cut label typed in and added.
        WhenModal([](QWidget* editor) {
            QVERIFY(editor != nullptr);
            Retype(*editor, pc::kName, kPaper);
            Control<QComboBox>(*editor, pc::kKind)->setCurrentIndex(1); // die-cut labels
            Retype(*editor, pc::kWidth, QStringLiteral("62"));
            Retype(*editor, pc::kLength, QStringLiteral("100"));
            Retype(*editor, pc::kGap, QStringLiteral("3"));
            Click(*editor, pc::kOk);
        });
        Click(window, mc::kNew);
        QTRY_COMPARE(int(messages.shown.size()), 1);
        QCOMPARE(messages.shown[0].icon, MessageIcon::Error);
        QCOMPARE(messages.shown[0].text, notRefreshed);
        QTest::qWait(50);
        QCOMPARE(int(messages.shown.size()), 1); // once, for the one queue left out

        // The publication stands: the window lists the paper and the driver folder holds it.
        QCOMPARE(list->count(), before + 1);
        QVERIFY(!list->findItems(kPaper, Qt::MatchStartsWith).isEmpty());
        QVERIFY(Bytes(driver + "qlx530eed.txt").contains(kPaper.toLatin1()));

        // The queue's media list, and what a print dialog makes of it.
        const QByteArray ppd = InstalledPpd("Labels");
        QVERIFY2(ppd.contains("*PageSize Shipping_62x100_"), ppd.constData());
        QVERIFY(ppd.contains("/Shipping 62x100: \"<</PageSize["));
        const Offered offered = OfferedFor("Labels");
        QVERIFY2(offered.sizes.contains(kPaper), qPrintable(offered.sizes.keys().join('|')));
        // Qt keeps sizes in whole points: within half a point of 62 x 100 mm.
        QVERIFY(qAbs(offered.sizes[kPaper].width() - 62) < 0.2);
        QVERIFY2(qAbs(offered.sizes[kPaper].height() - 100) < 0.2,
                 qPrintable(QString::number(offered.sizes[kPaper].height())));
        QVERIFY2(offered.listed.contains(kPaper), qPrintable(offered.listed.join('|')));
        QVERIFY(offered.listed.contains(QStringLiteral("62mm Continuous"))); // presets stay

        QCOMPARE(InstalledPpd("Locked"), lockedBefore);
        QVERIFY(!OfferedFor("Locked").sizes.contains(kPaper));
        QCOMPARE(InstalledPpd("Small"), smallBefore); // another model's queue is left alone

        // Delete: asked, answered yes; the queue and the dialog lose the paper again.
        messages.shown.clear();
        messages.answers = {true};
        list->setCurrentItem(list->findItems(kPaper, Qt::MatchStartsWith).first());
        Click(window, mc::kDelete);
        QTRY_COMPARE(int(messages.shown.size()), 2); // the question, then the one report
        QCOMPARE(messages.shown[1].text, notRefreshed);
        QCOMPARE(list->count(), before);
        QVERIFY(!InstalledPpd("Labels").contains("Shipping"));
        QVERIFY(!OfferedFor("Labels").sizes.contains(kPaper));
        QVERIFY(!OfferedFor("Labels").listed.contains(kPaper));
        QVERIFY(OfferedFor("Labels").sizes.contains(QStringLiteral("62mm Continuous")));
    }
};

QTEST_MAIN(CupsWindowTest)
#include "CupsWindowTest.moc"
