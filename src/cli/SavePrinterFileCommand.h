#pragma once

#include "cli/PrinterContext.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace qlx {

// labelmedia save-printer-file: one paper as a ready-to-send printer command file.
class SavePrinterFileCommand {
public:
    static const char* const kHelp;
    // `args` after the command's name. Exit status 0 done, 1 refused or failed, 2 bad usage.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const CliEnvironment& env = CliEnvironment::Default());
};

} // namespace qlx
