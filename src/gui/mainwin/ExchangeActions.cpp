/*
 * Connects the main dialog's export, import and save-printer-file commands to handlers that ask
 * the user for a folder or file through FileDialogService and hand the choice to ExchangeCommands.
 * The constructor registers the three handlers with lambdas capturing `this`, so the object must
 * stay alive as long as the dialog can fire them. The import and save dialogs open in StartFolder.
 * An empty choice ends a handler without running anything. A completed import refreshes the paper
 * list and then either ends the dialog or selects the imported entry.
 */
#include "mainwin/ExchangeActions.h"

#include "app/ResourceIds.h"
#include "common/FileDialogService.h"
#include "common/ResourceLibrary.h"
#include "common/ToolWaitGuard.h"
#include "mainwin/CMediamgrDlg.h"
#include "papers/DefinitionExchange.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace qlx {

namespace {

constexpr int kStringExportTitle = resource::string::kExportFolderTitle;
constexpr int kStringImportTitle = resource::string::kImportTitle;
constexpr int kStringImportFilter = resource::string::kImportFilter;
constexpr int kStringSaveTitle = resource::string::kSavePrinterFileTitle;
constexpr int kStringSaveFilter = resource::string::kSavePrinterFileFilter;

QString Text(int id) {
    return ResourceLibrary::Instance().Text(id);
}

} // namespace

// messages_ is declared before commands_, so it is already built when its reference goes to the
// commands; the publisher reaches the commands only after ToolWaitGuard::Around has wrapped it.
ExchangeActions::ExchangeActions(CMediamgrDlg& dialog, PublishFunction publisher)
    : dialog_(dialog), messages_(&dialog),
      commands_(dialog.Model(), ResourceLibrary::Instance(), messages_,
                ToolWaitGuard::Around(std::move(publisher))) {
    dialog.SetCommandHandler(CMediamgrDlg::kControlExport, [this] { OnExport(); });
    dialog.SetCommandHandler(CMediamgrDlg::kControlImport, [this] { OnImport(); });
    dialog.SetCommandHandler(CMediamgrDlg::kCommandFileOut, [this] { OnSavePrinterFile(); });
}

QString ExchangeActions::StartFolder() const {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty result means Qt knows no documents location; either case falls back to the home
    // folder.
    if (documents.isEmpty() || !QDir(documents).exists()) {
        documents = QDir::homePath(); // a dialog told to open in a missing folder would not
    }
    // DefinitionExchange picks among the current folder, the driver folder and the documents
    // folder.
    const std::string folder = DefinitionExchange::DialogStartFolder(
        QDir::currentPath().toStdString(), dialog_.Model().Setup().driverFolder,
        documents.toStdString());
    return QString::fromStdString(folder);
}

void ExchangeActions::OnExport() {
    FileDialogService::Request request;
    request.kind = FileDialogService::Kind::Folder;
    request.title = Text(kStringExportTitle);
    const QString folder = FileDialogService::Choose(&dialog_, request);
    // An empty path is a cancelled dialog: nothing is exported.
    if (folder.isEmpty()) {
        return;
    }
    commands_.Export(folder.toStdString());
}

void ExchangeActions::OnImport() {
    FileDialogService::Request request;
    request.kind = FileDialogService::Kind::OpenFile;
    request.title = Text(kStringImportTitle);
    request.filter = Text(kStringImportFilter);
    request.defaultSuffix = QStringLiteral("txt");
    request.directory = StartFolder();
    const QString file = FileDialogService::Choose(&dialog_, request);
    if (file.isEmpty()) {
        return;
    }
    const auto outcome = commands_.Import(file.toStdString());
    // When the import ends the window, the list is still refreshed first; the dialog then closes
    // with kEndedResult, and no entry is selected.
    if (outcome.endWindow) {
        dialog_.RefreshPaperList();
        dialog_.done(MediamgrModel::kEndedResult);
        return;
    }
    // Only a confirmed import refreshes the list and selects outcome.select; otherwise the list
    // stays as it was.
    if (outcome.confirmed) {
        dialog_.RefreshPaperList();
        dialog_.SelectEntry(outcome.select);
    }
}

void ExchangeActions::OnSavePrinterFile() {
    FileDialogService::Request request;
    request.kind = FileDialogService::Kind::SaveFile;
    request.title = Text(kStringSaveTitle);
    request.filter = Text(kStringSaveFilter);
    request.defaultSuffix = QStringLiteral("bin");
    request.directory = StartFolder();
    // The suggested file name is derived from the running program's path.
    request.fileName = QString::fromStdString(DefinitionExchange::InitialPrinterFileName(
        QCoreApplication::applicationFilePath().toStdString()));
    const QString file = FileDialogService::Choose(&dialog_, request);
    if (file.isEmpty()) {
        return;
    }
    commands_.SavePrinterFile(file.toStdString());
}

} // namespace qlx
