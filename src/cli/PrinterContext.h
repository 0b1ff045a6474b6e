#pragma once

#include "cli/CliEnvironment.h"
#include "mainwin/MediamgrModel.h"

#include <string>

namespace qlx {

// Turns `--printer NAME` into what the main window would get at start-up for that printer:
// model code and profile from the queue's driver name, the driver folder from the spooler.
class PrinterContext {
public:
    // False with `error` saying why (no spooler, no such queue, not a supported model).
    static bool Resolve(const std::string& printerName, bool inch, const CliEnvironment& env,
                        MainWindowSetup& setup, std::string& error);
    // Resolve, then the window's start checks and loading into `model`. False with `error`
    // set when the printer is unknown, or empty when the model has reported (string 1101).
    static bool Open(MediamgrModel& model, const std::string& printerName, bool inch,
                     const CliEnvironment& env, std::string& error);
};

} // namespace qlx
