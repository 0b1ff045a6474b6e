#pragma once

#include "cli/CliIo.h"

#include <string>
#include <vector>

namespace qlx {

// labelmedia add: defines a new paper as New... and Add as New do in the window.
class AddCommand {
public:
    static const char* Help();
    // `args` after the command's name; the exit status (PaperCommandSession's).
    static int Run(const std::vector<std::string>& args, CliIo& io);
};

} // namespace qlx
