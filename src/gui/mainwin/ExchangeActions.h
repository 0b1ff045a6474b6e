#pragma once

#include "common/MessageBoxService.h"
#include "mainwin/ExchangeCommands.h"

namespace qlx {

class CMediamgrDlg;

// The main window's Export (1004), Import (1005) and FileOut (1453): asks for the folder or
// file through the file dialogs, runs the exchange commands and refreshes the list.
class ExchangeActions final {
public:
    // Registers the three commands with `dialog`, which outlives this object.
    ExchangeActions(CMediamgrDlg& dialog, PublishFunction publisher);

    void OnExport();
    void OnImport();
    void OnSavePrinterFile();

private:
    // Where the import and save dialogs start: not in the driver folder.
    QString StartFolder() const;

    CMediamgrDlg& dialog_;
    MessageBoxService messages_;
    ExchangeCommands commands_;
};

} // namespace qlx
