// The printers file on any bytes: the spooler lists, looks up and moves printers without
// failing on what it read.
#include "FuzzFile.h"
#include "platform/Spooler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = qlx::fuzz::WriteInput("printers.ini", data, size);
    const auto spooler = qlx::platform::CreateFileSpooler(path);
    std::vector<qlx::platform::PrinterInfo> printers;
    spooler->EnumPrinters(printers);
    spooler->DriverDirectory();
    std::string port;
    for (const auto& printer : printers) {
        spooler->GetPort(printer.name, port);
    }
    if (!printers.empty()) {
        spooler->SetPort(printers.front().name, "USB009");
        std::vector<qlx::platform::PrinterInfo> again;
        spooler->EnumPrinters(again);
    }
    return 0;
}
