#include "cli/PrinterContext.h"

#include "app/ModelProfile.h"
#include "app/PrinterModel.h"
#include "platform/Spooler.h"

namespace qlx {

bool PrinterContext::Resolve(const std::string& printerName, bool inch, const CliEnvironment& env,
                             MainWindowSetup& setup, std::string& error) {
    const auto spooler = env.printersFile.empty() ? platform::CreateDefaultSpooler()
                                                  : platform::CreateFileSpooler(env.printersFile);
    std::vector<platform::PrinterInfo> printers;
    if (!spooler->EnumPrinters(printers)) {
        error = "no printers: set QLX_PRINTERS to a printers file";
        return false;
    }
    std::string driverName;
    if (!FindPrinterDriver(*spooler, printerName, driverName)) {
        error = "no printer named '" + printerName + "'";
        return false;
    }
    const std::string model = ModelCodeForDriver(driverName);
    if (model.empty()) {
        error = "printer '" + printerName + "' has driver '" + driverName +
                "', which is not one of the supported models";
        return false;
    }
    if (env.tempFolder.empty()) {
        error = "no private temporary folder can be made";
        return false;
    }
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
    error.clear();
    return model.Initialise(setup);
}

} // namespace qlx
