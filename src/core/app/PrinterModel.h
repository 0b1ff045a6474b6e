#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/Spooler.h"

namespace qlx {

// One printer model: a row of driver/presets/models.tsv, which the build turns into this
// table and into the demo driver folder.
struct PrinterModelRow {
    std::string_view driverName; // the printer driver's name, e.g. "Quellix LT-5300E"
    std::string_view modelCode;  // names the model's files, e.g. "qlx530e"
    int32_t resolutionDpi;       // picks the model's profile (see ModelProfileFor)
    uint8_t seriesByte;          // bySeriesCode of its sources
    uint8_t modelByte;           // byModelCode of its sources
};

// All models in the order of models.tsv.
std::span<const PrinterModelRow> PrinterModels();

// The row of `modelCode` (exact), or null.
const PrinterModelRow* FindPrinterModel(std::string_view modelCode);

// The folder of the driver family's files inside the spooler's printer driver directory:
// that directory + "/3"; "" stays "" (no directory known).
// Inline, so that the capabilities extension, which builds only the pieces it needs, has it.
inline std::string DriverFolderOf(const std::string& driverDirectory) {
    return driverDirectory.empty() ? std::string() : driverDirectory + "/3";
}

// The driver name of the printer queue called exactly `printerName` (letter case counts),
// the first such queue in the spooler's order. False, with `driverName` untouched, when no
// queue has that name or the spooler cannot list its printers.
bool FindPrinterDriver(const platform::Spooler& spooler, const std::string& printerName,
                       std::string& driverName);

// The model code of a driver name: "Quellix LT-4100A" is "qlx410a", "Quellix LT-5200E"
// "qlx520e", and so on for every model of the table. Letter case is ignored and the first
// row of the table that matches wins; any other driver gives "".
std::string ModelCodeForDriver(const std::string& driverName);

} // namespace qlx
