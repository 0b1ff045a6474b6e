/*
 * Maps message ids to terse command-line texts from one fixed table. Any id not in the table,
 * including the questions, yields an empty string. Entries holding %s are returned with the
 * placeholder still in them; nothing here formats them.
 */
#include "cli/CliMessageTexts.h"

#include <map>

namespace qlx {

std::string CliMessageTexts::String(int id) const {
    // The static local map is built once, at the first call, and every later call shares it.
    static const std::map<int, std::string> texts = {
        {1004, "exported the user papers"},
        {1005, "imported the papers"},
        {1006, "they are installed into the printer driver"},
        {1101, "the printer driver's files could not be found (the family's tools next to "
               "labelmedia, or the model's preset file)"},
        {1103, "export failed"},
        {1104, "the papers could not be installed into the driver folder"},
        {1105, "not a paper definition file of this printer model"},
        {1109, "the list holds 100 papers; the papers after them are not listed"},
        {1120, "%s could not be written: %s"},
        {1121, "the driver's tools did not produce the table and the printer file; nothing "
               "was copied"},
        {1122, "%s could not be read"},
        {1123, "%s has no OutputFileName in a [Version] section"},
        {1124, "%s is for the table %s; this printer uses %s"},
        {1126, "%s"},
        {1127, "%s"},
        {1128, "the driver's tools did not produce a printer file for the paper"},
        {1129, "the printer file is too large for a command file"},
        {2200, "saved the printer command file"},
        {2210, "the printer command file could not be saved"},
    };
    const auto it = texts.find(id);
    // An unknown id gives an empty string rather than an error.
    return it == texts.end() ? std::string() : it->second;
}

} // namespace qlx
