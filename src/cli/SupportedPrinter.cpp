/*
 * Looks up a queue by exact name and accepts it only when its driver maps to a model code.
 * Otherwise it returns nothing and fills `error` with the reason.
 */
#include "cli/SupportedPrinter.h"

#include "app/PrinterModel.h"

#include <vector>

namespace qlx {

std::optional<SupportedPrinter> SupportedPrinter::Find(const platform::Spooler& spooler,
                                                       const std::string& printerName,
                                                       std::string& error) {
    std::vector<platform::PrinterInfo> printers;
    // Enumerating is only a check that the spooler answers, and the queue itself is found by
    // FindPrinterDriver. A failed enumeration is reported as a call to set a printers file.
    if (!spooler.EnumPrinters(printers)) {
        error = "no printers: set QLX_PRINTERS to a printers file";
        return std::nullopt;
    }
    SupportedPrinter found;
    if (!FindPrinterDriver(spooler, printerName, found.driverName)) {
        error = "no printer named '" + printerName + "'";
        return std::nullopt;
    }
    found.modelCode = ModelCodeForDriver(found.driverName);
    if (found.modelCode.empty()) {
        error = "printer '" + printerName + "' has driver '" + found.driverName +
                "', which is not one of the supported models";
        return std::nullopt;
    }
    return found;
}

} // namespace qlx
