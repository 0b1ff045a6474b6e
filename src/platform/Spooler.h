#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qlx::platform {

struct PrinterInfo {
    std::string name;       // queue name
    std::string driverName; // e.g. "Quellix LT-5300E"
    std::string portName;   // e.g. "USB001", "COM3"
};

// The print spooler as the programs see it: printers in the spooler's order, a printer's
// port, and the printer driver directory (the driver folder is that directory + "/3").
class Spooler {
public:
    virtual ~Spooler() = default;
    // All printers in the spooler's order; false when the spooler cannot be asked.
    virtual bool EnumPrinters(std::vector<PrinterInfo>& printers) const = 0;
    // The port of the printer named exactly `printerName`; false when there is none.
    virtual bool GetPort(const std::string& printerName, std::string& port) const = 0;
    // Moves the printer named exactly `printerName` to `port`; false when there is no such
    // printer or the change cannot be stored.
    virtual bool SetPort(const std::string& printerName, const std::string& port) = 0;
    // Absolute, without a trailing '/'; "" when unknown.
    virtual std::string DriverDirectory() const = 0;
    // Whether the spooler keeps a media list (a PPD) per printer that print dialogs read.
    virtual bool KeepsMediaLists() const { return false; }
    // Installs `ppd` (the PPD's text) as the media list of the printer named exactly
    // `printerName`; false when the spooler keeps none, there is no such printer or the
    // spooler refused it (no right to administer the queue, a PPD it does not accept).
    virtual bool SetMediaList(const std::string& /*printerName*/, const std::string& /*ppd*/) {
        return false;
    }
    // The media list (the PPD's text) the printer named exactly `printerName` has now; false
    // when the spooler keeps none, there is no such printer or it has no PPD.
    virtual bool GetMediaList(const std::string& /*printerName*/, std::string& /*ppd*/) const {
        return false;
    }
};

// The spooler the programs use: the printers file named by $QLX_PRINTERS when that variable
// is set (tests and the demo; format in docs/printers-file.md; when the file cannot be read
// the spooler cannot be asked and its driver directory is ""; a file without a
// DriverDirectory key has the default driver directory, DefaultDriverDirectory in
// platform/InstallLayout.h), else CUPS.
std::unique_ptr<Spooler> CreateDefaultSpooler();

// CreateDefaultSpooler()->DriverDirectory() without asking CUPS, whose driver directory is the
// installation's (DefaultDriverDirectory).
std::string DefaultSpoolerDriverDirectory();

// The CUPS queues of $CUPS_SERVER or the machine's CUPS (docs/cups.md); the driver
// directory is $QLX_DRIVER_DIR or the installation's.
std::unique_ptr<Spooler> CreateCupsSpooler();

// The same spooler over a printers file given by path (relative paths are taken from the
// current folder at the time of the call).
std::unique_ptr<Spooler> CreateFileSpooler(const std::string& printersFile);

} // namespace qlx::platform
