#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qlx {

// Exit statuses of the commands that change files: done, refused or failed (stderr says why),
// bad usage.
constexpr int kExitDone = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

// The options of one labelmedia command: `--printer NAME`, `--paper NAME`, the flags
// `--yes`, `--inch` and `--mm` (the last of those two wins), and the other words in order.
struct CommandOptions {
    std::optional<std::string> printer;
    std::optional<std::string> paper;
    bool yes = false;
    bool inch = false;
    bool help = false;
    std::vector<std::string> positional;

    // False with `error` for an option the command does not take (`allowed` names them, e.g.
    // "--printer", "--yes") or an option without its value.
    static bool Parse(const std::vector<std::string>& args, const std::set<std::string>& allowed,
                      CommandOptions& options, std::string& error);
};

} // namespace qlx
