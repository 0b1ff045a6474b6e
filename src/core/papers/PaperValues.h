#pragma once

#include "papers/IniDocument.h"
#include "papers/SourceKeys.h"

#include <array>
#include <string_view>

namespace qlx {

// The value of each paper key in one section, by key number; a value whose data() is null
// was not found.
using PaperValues = std::array<std::string_view, sourcekeys::kPaperKeyCount>;

// One pass over a paper section: the value of the first entry of each paper key, exactly as
// IniDocument::FindEntry finds it (the key in any case, the value up to the line end, lines
// cut at a zero byte when the text holds one), pointing into the section's text.
void FindPaperValues(const IniDocument::Section& section, PaperValues& values);

} // namespace qlx
