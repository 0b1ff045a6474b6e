/*
 * Opens Qt's own file dialog, set up from a Request, and returns the first chosen path or "" when
 * nothing was accepted. Configure sets the title, start folder, mode and filter. Choose then
 * either runs the dialog modally, or hands it to the hook when one is set. The hook lives in a
 * function-local static shared by every call, and SetTestHook replaces it.
 */
#include "common/FileDialogService.h"

#include <QFileDialog>

namespace qlx {

namespace {

FileDialogService::TestHook& Hook() {
    static FileDialogService::TestHook hook;
    return hook;
}

void Configure(QFileDialog& dialog, const FileDialogService::Request& request) {
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(request.title);
    if (!request.directory.isEmpty()) {
        dialog.setDirectory(request.directory);
    }
    switch (request.kind) {
    case FileDialogService::Kind::Folder:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        // Folder returns here, so the filter, default suffix and offered file name are never
        // applied to a folder request.
        return;
    case FileDialogService::Kind::OpenFile:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogService::Kind::SaveFile:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    }
    if (!request.filter.isEmpty()) {
        dialog.setNameFilter(request.filter);
    }
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty()) {
        dialog.selectFile(request.fileName);
    }
}

} // namespace

void FileDialogService::SetTestHook(TestHook hook) {
    Hook() = std::move(hook);
}

QString FileDialogService::Choose(QWidget* parent, const Request& request) {
    QFileDialog dialog(parent);
    Configure(dialog, request);
    // open() shows the dialog without a nested event loop, so the hook runs inside this call. A
    // dialog the hook leaves open is rejected, which makes the result below not Accepted and the
    // return "".
    if (const TestHook& hook = Hook()) {
        dialog.open();
        hook(dialog);
        if (dialog.isVisible()) {
            dialog.reject();
        }
    } else {
        dialog.exec();
    }
    if (dialog.result() != QDialog::Accepted) {
        return {};
    }
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

} // namespace qlx
