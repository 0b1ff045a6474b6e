#pragma once

#include "papers/IniDocument.h"

#include <string>
#include <vector>

namespace qlx {

// A section of a source file that loading does not list as a paper, so the next save of
// the user source drops it.
struct UnreadSection {
    std::string name;
    int line = 0;
    std::string reason;
};

// Every section other than the first [Version] and [Model] that loading (Paper00, Paper01,
// ... up to the first missing or failing number) does not list: papers left out or failing,
// sections after a gap or after the failing one, duplicates, and sections that are no paper
// section the reader looks for. File order.
std::vector<UnreadSection> UnreadSections(const IniDocument& document);

} // namespace qlx
