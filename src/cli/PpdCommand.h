#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace qlx {

// labelmedia ppd: the media list (PPD) of a queue's model, printed or installed for the queue;
// the window's process runs it with --refresh after papers were installed.
class PpdCommand {
public:
    static const char* const kHelp;
    // `args` after the command's name. Exit status 0 done, 1 failed, 2 bad usage.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

} // namespace qlx
