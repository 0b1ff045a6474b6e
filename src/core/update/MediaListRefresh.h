#pragma once

#include "app/Messages.h"
#include "platform/Process.h"
#include "platform/Spooler.h"

#include <functional>
#include <string>
#include <vector>

namespace qlx {

// After papers were installed into the driver folder, the print queues of that model get a
// new media list (PPD) so that the user's applications offer the papers. The PPD is made by
// labelmedia in a process of its own (it loads the MDT library, which the window's process
// never does); a queue that cannot be updated never fails the publication.
class MediaListRefresh {
public:
    static constexpr int kStringNotRefreshed = 1150; // %s the queues, one per line

    using Runner = std::function<platform::ProcessResult(const std::vector<std::string>&,
                                                         const std::function<void()>&)>;

    // Runs `helper ppd --refresh --printer Q` for every queue of `spooler` whose driver is
    // the model `modelCode`, one after the other, calling `whileWaiting` meanwhile. Returns
    // the queues that were not refreshed (the helper did not start or did not exit with 0).
    // A spooler that keeps no media lists refreshes nothing and runs nothing.
    static std::vector<std::string> Refresh(const platform::Spooler& spooler,
                                            const std::string& modelCode, const std::string& helper,
                                            const std::function<void()>& whileWaiting,
                                            const Runner& run = RunHelper);

    // The platform's process runner with the tools' time limit, so that a helper that hangs
    // never holds up the window for longer than a tool may.
    static platform::ProcessResult RunHelper(const std::vector<std::string>& argv,
                                             const std::function<void()>& whileWaiting);

    // The one message that names the queues Refresh left out; "" when there are none.
    static std::string Report(const std::vector<std::string>& failed, const StringSource& strings);

    // labelmedia beside the running program, else in the helper folder.
    static std::string HelperPath();

    // Sets the install observer of PublishDefinitions: each install into the driver folder
    // refreshes the model's queues of the default spooler and reports the queues left out
    // once through `messages` (both must outlive every later publication).
    static void Install(const StringSource& strings, MessageSink& messages);
};

} // namespace qlx
