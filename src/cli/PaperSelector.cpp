/*
 * Turns a command-line paper reference into a list index, either "#N" parsed with from_chars and
 * checked against the list count, or an exact display name. The name search scans the whole list
 * so that a name shared by two papers is reported rather than resolved silently.
 */
#include "cli/PaperSelector.h"

#include <charconv>

namespace qlx {

std::optional<int> PaperSelector::Find(const MediamgrModel& model, const std::string& nameOrIndex,
                                       std::string& error) {
    const int count = model.Papers().count;
    if (!nameOrIndex.empty() && nameOrIndex[0] == '#') {
        int index = -1;
        const char* first = nameOrIndex.data() + 1;
        const char* last = nameOrIndex.data() + nameOrIndex.size();
        const auto [end, problem] = std::from_chars(first, last, index);
        // Rejects an empty number ("#"), trailing text ("#3a"), overflow, and negatives such as
        // "#-1", which from_chars parses. With 5 papers, "#7" gives "no paper #7 (the list has #0
        // to #4)".
        if (problem != std::errc() || end != last || first == last || index < 0 || index >= count) {
            error = "no paper " + nameOrIndex + " (the list has #0 to #" +
                    std::to_string(count - 1) + ")";
            return std::nullopt;
        }
        return index;
    }
    std::optional<int> found;
    const std::vector<std::string> names = model.DisplayNames();
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        if (names[static_cast<std::size_t>(i)] != nameOrIndex) {
            continue;
        }
        // The second match stops the search and names both indices, for example "give #2 or #6".
        if (found) {
            error = "several papers are named '" + nameOrIndex + "': give #" +
                    std::to_string(*found) + " or #" + std::to_string(i);
            return std::nullopt;
        }
        found = i;
    }
    if (!found) {
        error = "no paper named '" + nameOrIndex + "' (see labelmedia list" +
                (model.Inch() ? " --inch" : "") + ")";
    }
    return found;
}

} // namespace qlx
