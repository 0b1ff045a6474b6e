#pragma once

#include <string>
#include <vector>

// The journal an install keeps beside its targets while it renames staged files into place,
// so that a publication killed between two renames is finished later. The text is the same
// on every system; each system's Files.cpp does the moves.
namespace qlx::platform::journal {

struct Move {
    std::string staged; // ".<target name>.tmp..." beside the target
    std::string target;
};

// The journal's text: one "staged<TAB>target" line per move, then the line that marks it
// complete.
std::string Text(const std::vector<Move>& moves);

// The moves a complete journal of `folder` names, keeping only our own staged files of that
// folder, named after their targets; nothing for a journal cut short (written before any
// rename). `folderOf` and `nameOf` split a path as the system does.
std::vector<Move> Read(const std::string& text, const std::string& folder,
                       std::string (*folderOf)(const std::string&),
                       std::string (*nameOf)(const std::string&));

// Compares two names without regard to ASCII case, as the driver folder's lookups do.
bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b);

} // namespace qlx::platform::journal
