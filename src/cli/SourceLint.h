#pragma once

#include "papers/MdtSource.h"

#include <string>

namespace qlx {

// The lint report of one source file: the header, then each section tried, then a summary.
// Every line starts with the file name.
class SourceLint {
public:
    static std::string Report(const std::string& path, const SourceFile& file);
    // The same with what only the whole text shows: each section loading never reaches (after
    // a gap or the failing one, duplicates, other names), and warnings, with their lines,
    // about what reading silently changes.
    static std::string Report(const std::string& path, const SourceFile& file,
                              const IniDocument& document);
    // True when the header is complete and every section loaded.
    static bool Clean(const SourceFile& file);
    // And no section of the text goes unread.
    static bool Clean(const SourceFile& file, const IniDocument& document);
};

} // namespace qlx
