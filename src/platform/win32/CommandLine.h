#pragma once

#include <string>
#include <vector>

namespace qlx::platform::win32 {

// The command line that hands `argv` to a program unchanged by the C runtime's parsing (and
// CommandLineToArgvW): an argument with a blank, a tab or a quote, or an empty one, is put in
// quotes; quotes inside are escaped with a backslash, and the backslashes before a quote (or
// before the closing quote) are doubled.
std::string QuoteCommandLine(const std::vector<std::string>& argv);

} // namespace qlx::platform::win32
