#pragma once

#include "cli/CliIo.h"

#include <string>
#include <vector>

namespace qlx {

// labelmedia edit: changes one of the user's papers as Edit... and Overwrite do.
class EditCommand {
public:
    static const char* Help();
    // `args` after the command's name; the exit status (PaperCommandSession's).
    static int Run(const std::vector<std::string>& args, CliIo& io);
};

} // namespace qlx
