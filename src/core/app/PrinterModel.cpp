/*
 * Holds the build-generated model table and looks up its rows by model code or by driver name.
 * FindPrinterDriver asks the spooler for a queue's driver, and ModelCodeForDriver maps that name
 * to a row.
 */
#include "app/PrinterModel.h"

#include <string_view>
#include <vector>

namespace qlx {

namespace {

constexpr PrinterModelRow kPrinterModels[] = {
#include "PrinterModelRows.inc"
};

// Folds only 'A' to 'Z', whatever the locale.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Only ASCII letters fold: bytes of multibyte characters compare as they are, so they can
// never be taken for part of a table name.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // Names of different lengths never match, so a prefix is never taken for a whole name.
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

bool FindPrinterDriver(const platform::Spooler& spooler, const std::string& printerName,
                       std::string& driverName) {
    std::vector<platform::PrinterInfo> printers;
    if (!spooler.EnumPrinters(printers)) {
        return false;
    }
    for (const platform::PrinterInfo& printer : printers) {
        // An exact comparison: a name that differs only in letter case is not found.
        if (printer.name == printerName) {
            driverName = printer.driverName;
            return true;
        }
    }
    return false;
}

std::string ModelCodeForDriver(const std::string& driverName) {
    for (const PrinterModelRow& row : kPrinterModels) {
        if (EqualIgnoringAsciiCase(driverName, row.driverName)) {
            return std::string(row.modelCode);
        }
    }
    return {};
}

std::span<const PrinterModelRow> PrinterModels() {
    // The span views the static table, so it stays valid for the whole run.
    return kPrinterModels;
}

const PrinterModelRow* FindPrinterModel(std::string_view modelCode) {
    for (const PrinterModelRow& row : kPrinterModels) {
        if (row.modelCode == modelCode) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace qlx
