/*
 * Lists every spooler queue as one tab-separated line after a header row. Each line gives the
 * model code found for the queue's driver, its port, the kind ClassifyPort assigns to that port,
 * and the driver folder.
 */
#include "cli/PrintersCommand.h"

#include "app/PrinterModel.h"
#include "cli/LabelMediaCommand.h"
#include "platform/Spooler.h"
#include "transport/PortChannel.h"

#include <ostream>

namespace qlx {

const char* const PrintersCommand::kHelp =
    "Usage: labelmedia printers\n"
    "\n"
    "Lists the printer queues of the spooler the programs use (the printers file named by\n"
    "QLX_PRINTERS, else CUPS), in its order. One tab-separated line per queue: name, model\n"
    "code (\"-\" for a driver that is none of the supported models), driver name, port, port\n"
    "kind (usb, serial or unsupported) and driver folder.\n";

namespace {

// Any port kind other than Usb and Serial prints as "unsupported".
const char* KindWord(PortKind kind) {
    switch (kind) {
    case PortKind::Usb:
        return "usb";
    case PortKind::Serial:
        return "serial";
    default:
        return "unsupported";
    }
}

} // namespace

int PrintersCommand::Run(const std::vector<std::string>& args, std::ostream& out,
                         std::ostream& err) {
    // The first argument ends the run. Help prints the usage and anything else is bad usage, so
    // the listing runs only with no arguments.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            out << kHelp;
            return LabelMediaCommand::kOk;
        }
        err << "labelmedia printers: unexpected argument '" << arg << "'\n" << kHelp;
        return LabelMediaCommand::kFailed;
    }
    const auto spooler = platform::CreateDefaultSpooler();
    std::vector<platform::PrinterInfo> printers;
    if (!spooler->EnumPrinters(printers)) {
        err << "labelmedia printers: the spooler cannot be asked for its printers\n";
        return LabelMediaCommand::kProblems;
    }
    // All rows share one folder, the subfolder "3" of the spooler's driver directory, which is
    // where PpdCommand reads papers from.
    const std::string folder = spooler->DriverDirectory() + "/3";
    out << "name\tmodel\tdriver\tport\tkind\tdriver folder\n";
    for (const platform::PrinterInfo& info : printers) {
        // An empty model code means the driver is none of the supported models, and it prints as
        // "-".
        const std::string model = ModelCodeForDriver(info.driverName);
        out << info.name << '\t' << (model.empty() ? "-" : model) << '\t' << info.driverName << '\t'
            << info.portName << '\t' << KindWord(ClassifyPort(info.portName)) << '\t' << folder
            << '\n';
    }
    return LabelMediaCommand::kOk;
}

} // namespace qlx
