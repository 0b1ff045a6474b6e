#pragma once

#include "papers/IniDocument.h"

#include <string>
#include <vector>

namespace qlx {

// What reading a source file silently changes, line by line: values cut at 259 bytes,
// compatible sizes cut at 254, numbers that do not fit their field (70000 is read as 4464),
// keys the reader does not know (the next save drops them), keys and header sections given
// twice (only the first is read), carriage returns inside values and zero bytes (the rest of
// that line is not read).
struct SourceWarning {
    int line = 0;
    std::string text;
};

std::vector<SourceWarning> FindSourceWarnings(const IniDocument& document);

} // namespace qlx
