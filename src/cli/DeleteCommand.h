#pragma once

#include "cli/CliIo.h"

#include <string>
#include <vector>

namespace qlx {

// labelmedia delete: removes one of the user's papers as Delete does, after asking.
class DeleteCommand {
public:
    static const char* Help();
    // `args` after the command's name; the exit status (PaperCommandSession's).
    static int Run(const std::vector<std::string>& args, CliIo& io);
};

} // namespace qlx
