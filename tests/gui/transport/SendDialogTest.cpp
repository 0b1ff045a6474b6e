/*
 * Checks the paper-sending dialog CRegPaperDlg, on its own and through the main window's send
 * command, against a PrinterSimulator listening on a FIFO or pty named in a scratch printers file.
 * Each test builds its own temporary folder, Printers spooler and simulator. It then compares the
 * dialog's result, the messages MessageRecorder caught and the raw bytes the simulator received,
 * which after a good send are the file body between kOpening and kClosing. When the dialog runs
 * modally inside a command, OnSendDialog polls with a timer until the dialog is the active modal
 * widget and then acts on it. The tests also check that the queue gets its own port back, and main
 * opens the resource library before any test runs.
 */
#include "common/ResourceLibrary.h"
#include "mainwin/CMediamgrDlg.h"
#include "papers/MdtSource.h"
#include "papers/TextCodec.h"
#include "platform/DeviceIo.h"
#include "platform/Spooler.h"
#include "transport/CRegPaperDlg.h"
#include "transport/SendPaperCommand.h"

#include "support/DemoDriverCopy.h"
#include "support/MessageRecorder.h"
#include "support/PrinterSimulator.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace qlx;
using namespace qlx::testing;

namespace {

// Bytes expected just before and just after the file body on the line when a send succeeds.
const std::string kOpening("\x1B\x69\x61\x01", 4);
const std::string kClosing("\x1B\x69\x61\xFF", 4);

// A printers file whose USB and serial printers reach a FIFO and a pty link in `dir`.
struct Printers {
    // The network printer's port has no entry under [Ports], unlike USB001 and COM3.
    explicit Printers(const QString& dir) : folder(dir.toStdString()) {
        const std::string file = folder + "/printers.ini";
        QFile out(QString::fromStdString(file));
        out.open(QIODevice::WriteOnly);
        out.write(("[Printers]\n"
                   "Usb printer=Quellix LT-5300E,USB001\n"
                   "Serial printer=Quellix LT-5300E,COM3\n"
                   "Network printer=Quellix LT-5300E,IP_10.1.1.1\n"
                   "[Ports]\nUSB001=usb001\nCOM3=com3\n"));
        out.close();
        // The variable stays set until the destructor unsets it, whatever it held before.
        qputenv("QLX_PRINTERS", QByteArray::fromStdString(file));
        spooler = platform::CreateFileSpooler(file);
    }
    ~Printers() { qunsetenv("QLX_PRINTERS"); }
    // GetPort's result is ignored, so a lookup that writes nothing gives an empty string.
    std::string Port(const std::string& printer) const {
        std::string port;
        spooler->GetPort(printer, port);
        return port;
    }
    std::string folder;
    std::unique_ptr<platform::Spooler> spooler;
};

QString Text(const QWidget& dialog, int control) {
    return Control<QLabel>(dialog, control)->text();
}

void Click(const QWidget& dialog, int control) {
    QTest::mouseClick(Control<QAbstractButton>(dialog, control), Qt::LeftButton);
}

// Runs `act` on the send dialog once it is up (it runs modally inside the command).
// (Timers also fire while the conversion's tools run, before the dialog exists: it waits.)
void OnSendDialog(const std::function<void(CRegPaperDlg&)>& act, int triesLeft = 500) {
    // Retries every 10 ms, at most 500 times (about five seconds), then gives up silently; the
    // caller's comparisons then fail. Each retry schedules a fresh timer holding its own copy of
    // act.
    QTimer::singleShot(10, [act, triesLeft] {
        auto* dialog = qobject_cast<CRegPaperDlg*>(QApplication::activeModalWidget());
        // A modal widget can exist before it is shown, so visibility is checked as well.
        if (dialog == nullptr || !dialog->isVisible()) {
            if (triesLeft > 0) {
                OnSendDialog(act, triesLeft - 1);
            }
            return;
        }
        act(*dialog);
    });
}

// A die-cut paper named name, with the inch name "name (in)" and the paper-size number size; the
// sizes are what the log line later reports under papers.
PaperDef MakePaper(const std::string& name, int size) {
    PaperDef p;
    // value() assumes the UTF-8 conversion succeeds, which it does for the plain names used here.
    TextCodec::Store(TextCodec::Utf8ToUtf16(name).value(), p.szPaperName_mm);
    TextCodec::Store(TextCodec::Utf8ToUtf16(name + " (in)").value(), p.szPaperName_inch);
    p.nPaperSize = static_cast<int16_t>(size);
    p.nType = kTypeDieCut;
    p.nPaperWidth = 620;
    p.nPaperLength = 290;
    p.byEnergyRank = 3;
    p.MediaAtrInfo.assign(1, '0');
    p.reserved_12_ = "0,0,0,0,0,0,1,0,0,0,0,0";
    return p;
}

// Counts calls to Run and changes nothing, so a test can tell whether a click on New ever reached
// the editor.
class CountingEditor final : public PaperEditor {
public:
    PaperEditorResult Run(PaperDef&, const PaperList&, const PaperEditorRequest&) override {
        ++runs;
        return kEditorResultNone;
    }
    int runs = 0;
};

} // namespace

class SendDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The file does not exist, but Cancel means it is never read; the position check shows the
    // dialog opens at the parent's client origin.
    void showsNamesAtTheParentsClientOriginAndCancelSendsNothing() {
        QTemporaryDir dir;
        Printers printers(dir.path());
        PrinterSimulator sim("--serial", printers.folder + "/com3");
        QVERIFY(sim.Started());
        MessageRecorder messages;
        QWidget parent;
        parent.setGeometry(140, 90, 500, 400);
        parent.show();
        CRegPaperDlg dialog(*printers.spooler, &parent);
        dialog.SetFilePath(printers.folder + "/missing.bin");
        dialog.SetPrinterName("Serial printer");
        dialog.SetPaperName("Bar 62x29");
        dialog.show();
        QCOMPARE(Text(dialog, 1058), QStringLiteral("Serial printer"));
        QCOMPARE(Text(dialog, 1057), QStringLiteral("Bar 62x29"));
        QCOMPARE(dialog.pos(), parent.mapToGlobal(QPoint(0, 0)));
        const QSize size = dialog.size();
        QVERIFY(size.width() > 0 && size.height() > 0);
        // QLX_SCREENSHOT_DIR comes from the build; the picture is saved for inspection only.
        QVERIFY(QDir().mkpath(QStringLiteral(QLX_SCREENSHOT_DIR)));
        QVERIFY(dialog.grab().save(QStringLiteral(QLX_SCREENSHOT_DIR "/send.png")));
        Click(dialog, 2);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(messages.shown.empty());
        sim.Stop();
        QCOMPARE(QByteArray::fromStdString(sim.Raw()), QByteArray());
    }

    // Each row pairs a printer and simulator setup with the expected message number: 2220 for a
    // send that arrives, 2231 when the serial line stalls, and 2300 for the network printer.
    void okSendsAndReports_data() {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("message");
        QTest::addColumn<bool>("received");
        QTest::newRow("usb") << "Usb printer"
                             << "--usb" << QStringList() << 2220 << true;
        QTest::newRow("serial") << "Serial printer"
                                << "--serial" << QStringList() << 2220 << true;
        QTest::newRow("stalled serial") << "Serial printer"
                                        << "--serial" << QStringList{"--stall"} << 2231 << false;
        QTest::newRow("network port") << "Network printer"
                                      << "--serial" << QStringList() << 2300 << false;
    }
    void okSendsAndReports() {
        QFETCH(QString, printer);
        QFETCH(QString, mode);
        QFETCH(QStringList, options);
        QFETCH(int, message);
        QFETCH(bool, received);
        QTemporaryDir dir;
        Printers printers(dir.path());
        std::vector<std::string> extra;
        for (const QString& option : options) {
            extra.push_back(option.toStdString());
        }
        // The simulator listens on usb001 for --usb and on com3 otherwise, so in the network row
        // it waits on com3 and receives nothing.
        PrinterSimulator sim(mode.toStdString(),
                             printers.folder + (mode == "--usb" ? "/usb001" : "/com3"), extra);
        QVERIFY(sim.Started());
        // ReadFile returns an empty string if the preset file cannot be opened.
        const std::string body =
            ReadFile(qEnvironmentVariable("QLX_TEST_DATA") + "/driver/presets-qlx530e-pdt.bin");
        const std::string file = printers.folder + "/pdt4435.bin";
        WriteFile(file, body);
        // Taken before the send so that the later comparison shows the port was restored, not just
        // left alone.
        const std::string portBefore = printers.Port(printer.toStdString());

        MessageRecorder messages;
        CRegPaperDlg dialog(*printers.spooler);
        dialog.SetFilePath(file);
        dialog.SetPrinterName(printer.toStdString());
        dialog.SetPaperName("Bar 62x29");
        dialog.show();
        // Control 1 is OK; the send finishes inside this click, because the result and the
        // messages are checked straight after it.
        Click(dialog, 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(messages.Texts(), std::vector<QString>{ResourceLibrary::Instance().Text(message)});
        // Only the success message 2220 carries the Information icon; the failures use Error.
        QCOMPARE(messages.shown[0].icon,
                 message == 2220 ? MessageIcon::Information : MessageIcon::Error);
        QCOMPARE(printers.Port(printer.toStdString()), portBefore);
        if (received) {
            // Waits for the simulator's log line so that Raw holds the whole transfer before Stop.
            QVERIFY(sim.WaitForLines(1));
        }
        sim.Stop();
        // A failed send must leave nothing on the line, not even the opening bytes.
        QCOMPARE(QByteArray::fromStdString(sim.Raw()),
                 QByteArray::fromStdString(received ? kOpening + body + kClosing : ""));
    }

    // Command 1013 and the popup's SendPaper on a copy of the demo driver folder with the
    // real tools: the selected paper alone reaches the printer.
    void mainWindowSendsTheSelectedPaper() {
        QTemporaryDir dir;
        const QString folder = CopyDemoDriverFolder(dir.path());
        QVERIFY(!folder.isEmpty());
        const std::string userPath = (folder + "qlx530eed.txt").toStdString();
        // The shipped header is kept and the papers are replaced by two, sizes 513 and 514, so the
        // list's last row is Mine B.
        const SourceFile shipped = LoadSourceFile(userPath, false);
        QVERIFY(WriteSourceFile(userPath, shipped.header,
                                {MakePaper("Mine A", 513), MakePaper("Mine B", 514)}));
        Printers printers(dir.path());
        PrinterSimulator sim("--serial", printers.folder + "/com3");
        QVERIFY(sim.Started());

        MainWindowSetup setup;
        setup.modelCode = "qlx530e";
        setup.printerName = "Serial printer";
        setup.programFolder = qEnvironmentVariable("QLX_BIN_DIR").toStdString();
        setup.driverFolder = (dir.path() + "/driver/3").toStdString();
        setup.tempFolder = (dir.path() + "/tmp/").toStdString();
        MessageRecorder messages;
        CMediamgrDlg window(setup);
        QVERIFY(window.Initialise());
        // Hooks the send command onto the window using this spooler.
        InstallSendPaperCommand(window, *printers.spooler);
        window.show();
        QVERIFY(Control<QPushButton>(window, 1013)->isEnabled());
        auto* list = Control<QListWidget>(window, 1000);
        const int mineB = list->count() - 1;
        list->setCurrentRow(mineB);

        QString shownPrinter;
        QString shownPaper;
        QPoint at;
        // Captures locals by reference; this is sound because the callback runs inside
        // Click(window, 1013) below, which returns only after the modal dialog closes.
        OnSendDialog([&](CRegPaperDlg& dialog) {
            shownPrinter = Text(dialog, 1058);
            shownPaper = Text(dialog, 1057);
            at = dialog.pos();
            Click(dialog, 1);
        });
        Click(window, 1013);
        QCOMPARE(shownPrinter, QStringLiteral("Serial printer"));
        QCOMPARE(shownPaper, QStringLiteral("Mine B"));
        QCOMPARE(at, window.mapToGlobal(QPoint(0, 0)));
        QCOMPARE(messages.Texts(), std::vector<QString>{ResourceLibrary::Instance().Text(2220)});
        QVERIFY(sim.WaitForLines(1));
        // The simulator reports one line per transfer: papers [514] shows that only the selected
        // paper was sent, 48 bytes in all.
        QCOMPARE(QString::fromStdString(sim.LogLines()[0]),
                 QStringLiteral("{\"ok\":true,\"series\":\"35\",\"model\":\"44\",\"papers\":[514],"
                                "\"bytes\":48}"));
        // After the send the queue's port is COM3 again, as written in printers.ini.
        QCOMPARE(printers.Port("Serial printer"), std::string("COM3"));

        // The popup's SendPaper: the same command, and the line opens again.
        OnSendDialog([](CRegPaperDlg& dialog) { Click(dialog, 1); });
        // The popup's SendPaper reaches the same command through OnCommand, and its dialog is
        // answered by a second OnSendDialog.
        window.OnCommand(CMediamgrDlg::kCommandSendPaper);
        QVERIFY(sim.WaitForLines(2));
        QCOMPARE(messages.shown.size(), size_t(2));
        QCOMPARE(messages.shown[1].text, ResourceLibrary::Instance().Text(2220));
    }

    // While the line holds the send, the window keeps handling events but input made then
    // is dropped; the queue gets its own port back after the failure.
    void stalledSendKeepsTheWindowDeafAndRestoresThePort() {
        QTemporaryDir dir;
        const QString folder = CopyDemoDriverFolder(dir.path());
        QVERIFY(!folder.isEmpty());
        Printers printers(dir.path());
        PrinterSimulator sim("--serial", printers.folder + "/com3", {"--stall"});
        QVERIFY(sim.Started());
        MainWindowSetup setup;
        setup.modelCode = "qlx530e";
        setup.printerName = "Serial printer";
        setup.programFolder = qEnvironmentVariable("QLX_BIN_DIR").toStdString();
        setup.driverFolder = (dir.path() + "/driver/3").toStdString();
        setup.tempFolder = (dir.path() + "/tmp/").toStdString();
        MessageRecorder messages;
        CMediamgrDlg window(setup);
        QVERIFY(window.Initialise());
        // The window takes ownership of the editor; the raw pointer stays valid for as long as
        // window lives.
        auto editor = std::make_unique<CountingEditor>();
        CountingEditor* counting = editor.get();
        window.SetPaperEditor(std::move(editor));
        InstallSendPaperCommand(window, *printers.spooler);
        window.show();

        int ticks = 0;
        std::string portDuring;
        // While the send blocks, this timer ticks every 100 ms. On the second tick it reads the
        // port and posts a press and a release on New (control 1001).
        QTimer during;
        during.setInterval(100);
        QObject::connect(&during, &QTimer::timeout, [&] {
            if (++ticks == 2) {
                portDuring = printers.Port("Serial printer");
                auto* newButton = Control<QPushButton>(window, 1001);
                const QPoint centre = newButton->rect().center();
                // The events are posted rather than sent so that they queue like real input and
                // meet the window while it is busy.
                QApplication::postEvent(newButton, new QMouseEvent(QEvent::MouseButtonPress, centre,
                                                                   newButton->mapToGlobal(centre),
                                                                   Qt::LeftButton, Qt::LeftButton,
                                                                   Qt::NoModifier));
                QApplication::postEvent(
                    newButton, new QMouseEvent(QEvent::MouseButtonRelease, centre,
                                               newButton->mapToGlobal(centre), Qt::LeftButton,
                                               Qt::NoButton, Qt::NoModifier));
            }
        });
        // The timer runs only from just before OK is clicked until the send returns.
        OnSendDialog([&](CRegPaperDlg& dialog) {
            during.start();
            Click(dialog, 1);
            during.stop();
        });
        Click(window, 1013);
        QVERIFY(ticks >= 2); // events went on during the send
        // During the send the queue's port has been switched to FILE:.
        QCOMPARE(portDuring, std::string("FILE:"));
        QCOMPARE(counting->runs, 0); // the click on New made meanwhile was dropped
        QCOMPARE(messages.Texts(), std::vector<QString>{ResourceLibrary::Instance().Text(2231)});
        // Even after the failure 2231 the queue's port is back to COM3.
        QCOMPARE(printers.Port("Serial printer"), std::string("COM3"));
        sim.Stop();
        QCOMPARE(QByteArray::fromStdString(sim.Raw()), QByteArray());
    }

private:
    // An open failure is not reported: ReadFile returns an empty string and WriteFile writes
    // nothing.
    static std::string ReadFile(const QString& path) {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        return in.readAll().toStdString();
    }
    static void WriteFile(const std::string& path, const std::string& bytes) {
        QFile out(QString::fromStdString(path));
        out.open(QIODevice::WriteOnly);
        out.write(bytes.data(), qint64(bytes.size()));
    }
};

// Widgets need the QApplication, and all the expected texts come from the library opened from
// QLX_BIN_DIR; exit code 1 means it could not be opened and no test ran.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!ResourceLibrary::Open(qEnvironmentVariable("QLX_BIN_DIR") + "/qlx5srct.rcc")) {
        return 1;
    }
    SendDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SendDialogTest.moc"
