/*
 * Reads one model's capability tables through the MDT library in a driver folder. It finds the
 * library by name without regard to case, loads it, asks its initialise export to fill a function
 * record, and has TableLoader read the named table through that record. The function record is
 * cleared before the library object unloads the library on return.
 */
#include "devcaps/ModelTableReader.h"

#include "devcaps/TableLoader.h"
#include "platform/DynamicLibrary.h"
#include "platform/Files.h"

#include <optional>

namespace qlx::devcaps {

bool ModelTableReader::Read(const std::string& driverFolder, const std::string& mdtLibraryName,
                            const std::string& tableName, CapabilityTables& tables) {
    // An empty folder fails at once, without searching for the library.
    if (driverFolder.empty())
        return false;
    const std::optional<std::string> path =
        platform::FindNameIgnoringCase(driverFolder, mdtLibraryName);
    if (!path)
        return false;

    platform::DynamicLibrary library;
    if (!library.Load(*path))
        return false;
    const auto initialize = library.FunctionNamed<MdtInitializeFunction>("MDT_InitializeA");
    MdtFunctionRecord record;
    // A missing export and an initialise call that returns 0 both count as failure.
    if (initialize == nullptr || initialize(&record.table) == 0)
        return false;
    const bool ok = TableLoader::Load(record.table, tableName.c_str(), tables);
    // The record, whose functions come from the library, is cleared here; `library`, declared
    // before it, is destroyed after it and unloads the library then.
    record = {};
    return ok; // the library goes with `library`
}

std::string ModelTableReader::PresetTableName(const std::string& modelCode) {
    std::string name;
    // Only ASCII a–z are upper-cased: "qlx520ew" becomes "QLX520EWad.mdt".
    for (const char c : modelCode)
        name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return name + "ad.mdt";
}

} // namespace qlx::devcaps
