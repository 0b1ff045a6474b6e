#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace qlx {

// `labelmedia send --printer Q --paper NAME`: converts one paper of the printer's list (NAME
// as `labelmedia list` prints it, or #N for its index) into the printer file and sends it to
// the printer, as Send to Printer does in the window. Exit status 0 when the printer took the
// definition, 1 with the reason otherwise, 2 for wrong arguments.
class PaperSend {
public:
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static const char* Help();
};

} // namespace qlx
