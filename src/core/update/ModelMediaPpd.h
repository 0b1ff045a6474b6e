#pragma once

#include <optional>
#include <string>

namespace qlx {

// The PPD a print queue of one model gets: the model's papers (presets, then the user's) as
// the capabilities extension answers codes 257 and 279 for a DEVMODE at the model's own
// resolution, written by WriteMediaPpd under the queue's driver name. It loads the MDT
// library, so only a helper process (labelmedia) makes it, never the window's process.
class ModelMediaPpd {
public:
    // `driverFolder` holds the MDT library and the tables (the driver directory + "/3");
    // `modelCode` is e.g. "qlx530e"; `inch` chooses the names the print dialogs show.
    // Nothing when the table cannot be read or the model has no resolution.
    static std::optional<std::string> Make(const std::string& driverFolder,
                                           const std::string& modelCode,
                                           const std::string& driverName, bool inch);
};

} // namespace qlx
