/*
 * Parses the string table built into the program once, on the first Instance call, and answers
 * String lookups from it. Problems found while parsing are dropped.
 */
#include "cli/WindowStrings.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace qlx {

extern const unsigned char kWindowStringBytes[];
extern const std::size_t kWindowStringSize;

WindowStrings::WindowStrings() {
    std::vector<StringTable::Problem> problems; // the build's own checks report them
    table_.Parse(
        std::string_view(reinterpret_cast<const char*>(kWindowStringBytes), kWindowStringSize),
        problems);
}

const WindowStrings& WindowStrings::Instance() {
    static const WindowStrings strings;
    return strings;
}

} // namespace qlx
