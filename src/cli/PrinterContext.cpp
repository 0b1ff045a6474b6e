/*
 * Resolves a queue name into the start-up settings the main window would get.
 * SupportedPrinter::Find supplies the model code, the spooler supplies the driver folder, and the
 * environment supplies the program and temporary folders. Open hands these settings to
 * MediamgrModel::Initialise.
 */
#include "cli/PrinterContext.h"

#include "cli/SupportedPrinter.h"

#include "app/ModelProfile.h"
#include "app/PrinterModel.h"
#include "platform/Spooler.h"

namespace qlx {

bool PrinterContext::Resolve(const std::string& printerName, bool inch, const CliEnvironment& env,
                             MainWindowSetup& setup, std::string& error) {
    // A printers file named in the environment takes the place of the system spooler.
    const auto spooler = env.printersFile.empty() ? platform::CreateDefaultSpooler()
                                                  : platform::CreateFileSpooler(env.printersFile);
    const std::optional<SupportedPrinter> printer =
        SupportedPrinter::Find(*spooler, printerName, error);
    if (!printer) {
        return false;
    }
    const std::string& model = printer->modelCode;
    if (env.tempFolder.empty()) {
        error = "no private temporary folder can be made";
        return false;
    }
    // Starts from a default setup, so no field from an earlier use of `setup` survives. The
    // decimal separator is always '.'.
    setup = MainWindowSetup();
    setup.modelCode = model;
    setup.printerName = printerName;
    setup.profile = ModelProfileFor(model);
    setup.bInch = inch ? 1 : 0;
    setup.decimalSeparator = '.';
    setup.programFolder = env.programFolder;
    setup.driverFolder = MediamgrModel::DriverFolderFor(spooler->DriverDirectory());
    setup.tempFolder = env.tempFolder;
    return true;
}

bool PrinterContext::Open(MediamgrModel& model, const std::string& printerName, bool inch,
                          const CliEnvironment& env, std::string& error) {
    MainWindowSetup setup;
    if (!Resolve(printerName, inch, env, setup, error)) {
        return false;
    }
    // Cleared so that a false return from Initialise leaves `error` empty, which tells callers the
    // model reported the problem itself.
    error.clear();
    return model.Initialise(setup);
}

} // namespace qlx
