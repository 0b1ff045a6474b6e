/*
 * Parses a command's arguments into CommandOptions in one pass. It stops with an error at the
 * first option that is not in the allowed set, or at an option that lacks its value.
 */
#include "cli/CommandOptions.h"

namespace qlx {

bool CommandOptions::Parse(const std::vector<std::string>& args,
                           const std::set<std::string>& allowed, CommandOptions& options,
                           std::string& error) {
    // options is reset first, so nothing carries over from an earlier parse. On an error return it
    // holds whatever was read before the failing argument.
    options = CommandOptions();
    bool onlyWords = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Plain words, a lone "-" and everything after "--" are positional. "--help" and "-h" are
        // accepted even when the allowed set does not name them.
        if (onlyWords || arg.empty() || arg[0] != '-' || arg == "-") {
            options.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyWords = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (allowed.count(arg) == 0) {
            error = "unknown option '" + arg + "'";
            return false;
        }
        if (arg == "--printer" || arg == "--paper") {
            // The value is the next argument, whatever it is, so "--printer --yes" takes "--yes"
            // as the name. A repeated option keeps its last value.
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            (arg == "--printer" ? options.printer : options.paper) = args[++i];
        } else if (arg == "--yes") {
            options.yes = true;
        } else if (arg == "--inch") {
            options.inch = true;
        } else if (arg == "--mm") {
            options.inch = false;
        }
    }
    return true;
}

} // namespace qlx
