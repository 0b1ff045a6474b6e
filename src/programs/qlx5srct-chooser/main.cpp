/*
 * Shows the spooler's printers in a chooser dialog and, once one is accepted, starts the media
 * manager from this program's folder with the command the model builds for that pick. The chooser
 * then ends without waiting for the started program.
 */
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "chooser/CPrinterChooserDlg.h"
#include "chooser/PrinterChooserModel.h"
#include "platform/Paths.h"
#include "platform/ProgramStart.h"
#include "platform/Spooler.h"

namespace {

constexpr const char* kHelp =
    "Usage: qlx5srct-chooser\n"
    "       qlx5srct-chooser --help | --version\n"
    "\n"
    "Lists the spooler's printers of the five label printer models (queue, model, port) and\n"
    "opens the Label Media Manager (qlx5srct) for the one picked. The desktop menu entry\n"
    "starts it. See qlx5srct(1).\n";

} // namespace

int main(int argc, char* argv[]) {
    // Exactly one argument is needed for --help or --version; anything else goes on to the dialog.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("qlx5srct-chooser " QLX_VERSION "\n", stdout);
        return 0;
    }
    QApplication app(argc, argv);
    const auto spooler = qlx::platform::CreateDefaultSpooler();
    std::vector<qlx::platform::PrinterInfo> printers;
    // When the spooler does not answer, `printers` stays empty, and the model learns both facts.
    const bool answered = spooler->EnumPrinters(printers);
    const qlx::PrinterChooserModel model(printers, answered);
    qlx::CPrinterChooserDlg dialog(model);
    // A cancelled dialog starts nothing and still exits with 0.
    if (dialog.exec() != QDialog::Accepted) {
        return 0;
    }
    // The media manager lies beside the chooser, installed or in the build tree.
    std::string folder;
    qlx::platform::GetModuleDirectory(folder);
    // StartProgram returns false when the command is empty or process creation fails; that is
    // reported with exit status 1.
    if (!qlx::platform::StartProgram(model.CommandFor(folder, dialog.Chosen()))) {
        std::fprintf(stderr, "qlx5srct-chooser: cannot start %s/qlx5srct\n", folder.c_str());
        return 1;
    }
    return 0;
}
