/*
 * Joins argv into one Windows command line. Arguments that are empty or contain a blank, tab,
 * newline, vertical tab or quote are put in quotes and escaped; all others pass through unchanged.
 */
#include "CommandLine.h"

namespace qlx::platform::win32 {

std::string QuoteCommandLine(const std::vector<std::string>& argv) {
    std::string line;
    for (const std::string& arg : argv) {
        if (!line.empty())
            line += ' ';
        if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) {
            line += arg;
            continue;
        }
        line += '"';
        size_t backslashes = 0;
        for (const char c : arg) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            if (c == '"') {
                // Backslashes before a quote are doubled and one more is added for the quote
                // itself, so a\"b becomes a\\\"b.
                line.append(backslashes * 2 + 1, '\\');
            } else {
                line.append(backslashes, '\\');
            }
            backslashes = 0;
            line += c;
        }
        line.append(backslashes * 2, '\\');
        line += '"';
    }
    return line;
}

} // namespace qlx::platform::win32
