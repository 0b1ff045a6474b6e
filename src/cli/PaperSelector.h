#pragma once

#include "mainwin/MediamgrModel.h"

#include <optional>
#include <string>

namespace qlx {

// Finds the paper a command line names: "#N", the index `labelmedia list` prints, or a
// display name exactly as the list prints it in the model's unit (the inch name with
// --inch). A name that several papers carry must be given as #N.
class PaperSelector {
public:
    // The list index, or nothing with `error` saying why.
    static std::optional<int> Find(const MediamgrModel& model, const std::string& nameOrIndex,
                                   std::string& error);
};

} // namespace qlx
