#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace qlx {

// labelmedia printers: the queues the programs see, with what they make of each.
class PrintersCommand {
public:
    static const char* const kHelp;
    // Exit status 0 listed, 1 the spooler cannot be asked, 2 bad usage.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

} // namespace qlx
