/*
 * Drives the printer chooser dialog, built from a model of the printers that a file spooler reads.
 * It checks which queues the dialog lists, what it shows when no listed printer fits, and that the
 * chosen row gives a command that really starts the media manager. ModelOf is the one path from a
 * printers file to the model. The tests feed it either the demo file under QLX_DEMO_DIR or a file
 * they write themselves. The first two tests also save screenshots to QLX_SCREENSHOT_DIR.
 */
#include "chooser/CPrinterChooserDlg.h"
#include "chooser/PrinterChooserModel.h"
#include "platform/Process.h"
#include "platform/Spooler.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace qlx;

namespace {

// The model receives both the list and whether EnumPrinters answered, so it is built from the
// spooler's own result.
PrinterChooserModel ModelOf(const QString& printersFile) {
    const auto spooler = platform::CreateFileSpooler(printersFile.toStdString());
    std::vector<platform::PrinterInfo> printers;
    const bool answered = spooler->EnumPrinters(printers);
    return PrinterChooserModel(printers, answered);
}

QString DemoPrinters() {
    return qEnvironmentVariable("QLX_DEMO_DIR") + "/printers.ini";
}

} // namespace

class PrinterChooserTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The demo spooler's five label printers are listed with model and port; the laser is not.
    void listsThePrintersOfTheFiveModels() {
        // ModelOf returns a fresh model each time, and the test builds its dialog from it.
        const PrinterChooserModel model = ModelOf(DemoPrinters());
        CPrinterChooserDlg dialog(model);
        dialog.show();
        auto* list = dialog.findChild<QTreeWidget*>("printers");
        QVERIFY(list != nullptr);
        QStringList queues;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            queues << list->topLevelItem(i)->text(0);
        }
        // The expected list is sorted by queue name. Row 2 is the LT-5200EW queue, shown with its
        // model and port COM3.
        QCOMPARE(queues, (QStringList{"Demo LT-4100A", "Demo LT-5200E", "Demo LT-5200EW",
                                      "Demo LT-5300E", "Demo LT-5300EW"}));
        QCOMPARE(list->topLevelItem(2)->text(1), QString("Quellix LT-5200EW"));
        QCOMPARE(list->topLevelItem(2)->text(2), QString("COM3"));
        // The screenshot folder is created first, and the result of save is not checked.
        QVERIFY(QDir().mkpath(QLX_SCREENSHOT_DIR));
        dialog.grab().save(QString(QLX_SCREENSHOT_DIR) + "/chooser.png");
    }

    // With no printer of the five models the chooser says so and how to add one.
    void withoutAPrinterItSaysHowToAddOne() {
        // The temporary printers file holds only a printer of another model, so the model has
        // nothing to list.
        QTemporaryDir dir;
        QFile file(dir.filePath("printers.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Printers]\nOffice laser=Generic Laser 9000,LPT1\n");
        file.close();
        const PrinterChooserModel model = ModelOf(file.fileName());
        CPrinterChooserDlg dialog(model);
        dialog.show();
        // With nothing to list, the dialog builds neither the tree nor the Open button. Only a
        // message label is shown, with the model's EmptyText, and it names QLX_PRINTERS.
        QVERIFY(dialog.findChild<QTreeWidget*>("printers") == nullptr);
        QVERIFY(dialog.findChild<QPushButton*>("open") == nullptr);
        auto* message = dialog.findChild<QLabel*>("message");
        QVERIFY(message != nullptr);
        QCOMPARE(message->text().toStdString(), model.EmptyText());
        QVERIFY(message->text().contains("QLX_PRINTERS"));
        QVERIFY(QDir().mkpath(QLX_SCREENSHOT_DIR));
        dialog.grab().save(QString(QLX_SCREENSHOT_DIR) + "/chooser-empty.png");
    }

    // Picking a demo printer and pressing Open gives the command that starts the media
    // manager for it; run, the media manager starts on that printer's model.
    void pickedPrinterOpensTheMediaManager() {
        const PrinterChooserModel model = ModelOf(DemoPrinters());
        CPrinterChooserDlg dialog(model);
        dialog.show();
        auto* list = dialog.findChild<QTreeWidget*>("printers");
        QVERIFY(list != nullptr);
        // Clicking the centre of row 3's rectangle in viewport coordinates selects "Demo
        // LT-5300E". Open then accepts the dialog, and Chosen gives 3.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(3)).center());
        QTest::mouseClick(dialog.findChild<QPushButton*>("open"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Chosen(), 3);

        const QString bin = qEnvironmentVariable("QLX_BIN_DIR");
        // The command is the qlx5srct binary under bin, followed by the chosen queue's name.
        const std::vector<std::string> command = model.CommandFor(bin.toStdString(), 3);
        QCOMPARE(command,
                 (std::vector<std::string>{bin.toStdString() + "/qlx5srct", "Demo LT-5300E"}));
        QTemporaryDir run;
        // The run folder becomes XDG_RUNTIME_DIR, so it is limited to its owner, as that
        // variable's folder is expected to be.
        QFile::setPermissions(run.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // env sets the variables, and then sh -c "exec "$@" 2>"$0"" uses the stderr path as $0, so
        // the media manager's stderr goes to that file.
        std::vector<std::string> argv = {"/usr/bin/env",
                                         "QLX_PRINTERS=" + DemoPrinters().toStdString(),
                                         "QLX_AUTOCLOSE_MS=0",
                                         "XDG_RUNTIME_DIR=" + run.path().toStdString(),
                                         "/bin/sh",
                                         "-c",
                                         "exec \"$@\" 2>\"$0\"",
                                         run.filePath("stderr").toStdString()};
        argv.insert(argv.end(), command.begin(), command.end());
        const platform::ProcessResult result = platform::RunProcess(argv);
        QVERIFY(result.started);
        QCOMPARE(result.exitCode, 0);
        QFile err(run.filePath("stderr"));
        QVERIFY(err.open(QIODevice::ReadOnly));
        // The stderr line must name the model that the chosen printer belongs to.
        QVERIFY2(err.readAll().contains("started qlx530e 300"), "the media manager for qlx530e");
    }
};

QTEST_MAIN(PrinterChooserTest)
#include "PrinterChooserTest.moc"
