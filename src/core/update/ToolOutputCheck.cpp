/*
 * Reads the compiled table and then the printer file into one shared buffer, parses each with its
 * own reader, and compares their paper counts. It returns the first problem it finds as a sentence
 * naming the file, or an empty string when both files pass.
 */
#include "update/ToolOutputCheck.h"

#include "CompiledTable.h"
#include "PrinterDefinition.h"
#include "platform/Files.h"

namespace qlx {

std::string CheckToolOutputs(const std::string& tablePath, const std::string& printerFilePath) {
    std::string bytes;
    if (!platform::ReadFileBytes(tablePath, bytes)) {
        return "The compiled table " + tablePath + " cannot be read.";
    }
    const auto table = CompiledTable::Parse(bytes);
    if (!table) {
        return "The source compiler wrote a table that cannot be read (" + tablePath + ").";
    }
    if (!platform::ReadFileBytes(printerFilePath, bytes)) {
        return "The printer file " + printerFilePath + " cannot be read.";
    }
    const auto printer = PrinterDefinition::Parse(bytes);
    if (!printer) {
        return "The converter wrote a printer file that cannot be read (" + printerFilePath + ").";
    }
    // Only the counts are compared, not the papers themselves: 12 papers in the printer file
    // against 11 in the table fails the check.
    if (printer->papers.size() != table->papers.size()) {
        return "The printer file holds " + std::to_string(printer->papers.size()) +
               " papers but the table " + std::to_string(table->papers.size()) + ".";
    }
    return {};
}

} // namespace qlx
