#pragma once

#include "devcaps/CapabilityTables.h"

#include <string>

namespace qlx::devcaps {

// Reads one model's table through the MDT library that lies in a driver folder: loads the
// library (its name matched without regard to case), asks MDT_InitializeA for its functions,
// reads the table with TableLoader and lets the library go again. The capabilities extension
// reads its tables this way when it is loaded, and labelmedia when it writes a queue's PPD.
class ModelTableReader {
public:
    // False when the folder has no such library, it cannot be loaded or initialised, or the
    // table cannot be read whole; `tables` is left as it was then.
    static bool Read(const std::string& driverFolder, const std::string& mdtLibraryName,
                     const std::string& tableName, CapabilityTables& tables);

    // The presets table the MDT library opens for a model code: "qlx530e" -> "QLX530Ead.mdt"
    // (the library reads the user's table of the same model with it).
    static std::string PresetTableName(const std::string& modelCode);
};

} // namespace qlx::devcaps
