/*
 * Registers the main window's send command. Its handler prepares the send through the model, reads
 * the paper list's current item and runs a modal CRegPaperDlg with the file path, printer name and
 * paper name.
 */
#include "transport/SendPaperCommand.h"

#include "app/ResourceIds.h"
#include "common/ResourceLibrary.h"
#include "mainwin/CMediamgrDlg.h"
#include "transport/CRegPaperDlg.h"

#include <QListWidget>

namespace qlx {

namespace {
constexpr int kControlPaperList = resource::main_controls::kList;
}

void InstallSendPaperCommand(CMediamgrDlg& window, platform::Spooler& spooler) {
    // The window and the spooler are captured by reference, so both must outlive the handler.
    window.SetCommandHandler(CMediamgrDlg::kControlSend, [&window, &spooler] {
        const MediamgrModel::SendRequest request = window.Model().PrepareSend();
        const auto* list = Control<QListWidget>(window, kControlPaperList);
        const QListWidgetItem* selected = list != nullptr ? list->currentItem() : nullptr;
        CRegPaperDlg dialog(spooler, &window);
        dialog.SetFilePath(request.filePath);
        dialog.SetPrinterName(request.printerName);
        // With no list or no current item, the paper name is empty.
        dialog.SetPaperName(selected != nullptr ? selected->text().toStdString() : std::string());
        dialog.exec();
    });
}

} // namespace qlx
