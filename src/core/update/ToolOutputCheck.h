#pragma once

#include <string>

namespace qlx {

// Opens the compiled table with the reader the MDT library uses and parses the printer file
// as the printer's loader does, before either is installed or sent: a tool that wrote garbage
// and exited 0 must not replace good files. "" when both are whole and hold the same number
// of papers; otherwise what is wrong.
std::string CheckToolOutputs(const std::string& tablePath, const std::string& printerFilePath);

} // namespace qlx
