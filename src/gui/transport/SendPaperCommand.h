#pragma once

#include "platform/Spooler.h"

namespace qlx {

class CMediamgrDlg;

// Gives the main window its command 1013 ("Send to Printer" and the popup's SendPaper): the
// selected paper converted alone into the printer file, then the send dialog for it, which
// reaches the printer through `spooler` (it must outlive the window).
void InstallSendPaperCommand(CMediamgrDlg& window, platform::Spooler& spooler);

} // namespace qlx
