#include "platform/Spooler.h"

#include "platform/InstallLayout.h"

#include "WindowsText.h"

#include <cstdlib>
#include <vector>
#include <winspool.h>

// The spooler header maps these names to their ...A calls; here they are the interface's.
#undef EnumPrinters
#undef SetPort

namespace qlx::platform {

namespace {

std::string Text(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

// An open printer, closed on every path out.
class OpenPrinterHandle {
public:
    OpenPrinterHandle(const std::string& name, ACCESS_MASK access) {
        PRINTER_DEFAULTSA defaults{};
        defaults.DesiredAccess = access;
        if (!OpenPrinterA(const_cast<char*>(name.c_str()), &handle_, &defaults))
            handle_ = nullptr;
    }
    OpenPrinterHandle(const OpenPrinterHandle&) = delete;
    OpenPrinterHandle& operator=(const OpenPrinterHandle&) = delete;
    ~OpenPrinterHandle() {
        if (handle_ != nullptr)
            ClosePrinter(handle_);
    }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

// The printer's level 2 record in `buffer`, or null.
PRINTER_INFO_2A* PrinterInfo2(HANDLE printer, std::vector<BYTE>& buffer) {
    DWORD needed = 0;
    GetPrinterA(printer, 2, nullptr, 0, &needed);
    if (needed == 0)
        return nullptr;
    buffer.assign(needed, 0);
    if (!GetPrinterA(printer, 2, buffer.data(), needed, &needed))
        return nullptr;
    return reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
}

// The system's print spooler: its local and connected printers in its order, their ports
// from the level 2 record, and its printer driver directory.
class WindowsSpooler final : public Spooler {
public:
    bool EnumPrinters(std::vector<PrinterInfo>& printers) const override {
        const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
        DWORD needed = 0;
        DWORD count = 0;
        if (!::EnumPrintersA(flags, nullptr, 2, nullptr, 0, &needed, &count) &&
            GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            return false;
        std::vector<BYTE> buffer(needed);
        if (needed != 0 &&
            !::EnumPrintersA(flags, nullptr, 2, buffer.data(), needed, &needed, &count))
            return false;
        printers.clear();
        const auto* entries = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
        for (DWORD i = 0; i < count && needed != 0; ++i) {
            printers.push_back({Text(entries[i].pPrinterName), Text(entries[i].pDriverName),
                                Text(entries[i].pPortName)});
        }
        return true;
    }

    bool GetPort(const std::string& printerName, std::string& port) const override {
        const OpenPrinterHandle printer(printerName, PRINTER_ACCESS_USE);
        if (printer.get() == nullptr)
            return false;
        std::vector<BYTE> buffer;
        const PRINTER_INFO_2A* info = PrinterInfo2(printer.get(), buffer);
        if (info == nullptr)
            return false;
        port = Text(info->pPortName);
        return true;
    }

    bool SetPort(const std::string& printerName, const std::string& port) override {
        const OpenPrinterHandle printer(printerName, PRINTER_ALL_ACCESS);
        if (printer.get() == nullptr)
            return false;
        std::vector<BYTE> buffer;
        PRINTER_INFO_2A* info = PrinterInfo2(printer.get(), buffer);
        if (info == nullptr)
            return false;
        std::string newPort = port;
        info->pPortName = newPort.data();
        // The security descriptor is left as it is: a null one means "unchanged".
        info->pSecurityDescriptor = nullptr;
        return SetPrinterA(printer.get(), 2, reinterpret_cast<BYTE*>(info), 0) != 0;
    }

    std::string DriverDirectory() const override { return DefaultDriverDirectory(); }
};

} // namespace

std::unique_ptr<Spooler> CreateDefaultSpooler() {
    const char* path = std::getenv("QLX_PRINTERS");
    return path != nullptr ? CreateFileSpooler(path) : std::make_unique<WindowsSpooler>();
}

// There is no CUPS on this system; the system's spooler stands in for it.
std::unique_ptr<Spooler> CreateCupsSpooler() {
    return std::make_unique<WindowsSpooler>();
}

} // namespace qlx::platform
