/*
 * Runs the export command without the window. Options are parsed, the printer queue is opened into
 * a fresh MediamgrModel and the target folder is checked. ExchangeCommands::Export then runs with
 * a CliMessageSink whose answer to its question is the --yes flag. Usage errors return kExitUsage,
 * refusals and failures return kExitRefused, and success returns kExitDone.
 */
#include "cli/ExportCommand.h"

#include "cli/CliMessageSink.h"
#include "cli/CliMessageTexts.h"
#include "cli/CommandOptions.h"
#include "mainwin/ExchangeCommands.h"
#include "platform/Files.h"

#include <memory>
#include <ostream>

namespace qlx {

const char* const ExportCommand::kHelp =
    "Usage: labelmedia export --printer NAME DIR [--yes]\n"
    "\n"
    "Writes your own papers for printer queue NAME into folder DIR as the media manager's\n"
    "Export does: the user source (<model>ed.txt), the compiled table (<model>ed.mdt) and the\n"
    "printer file (pdt....bin), made by the driver's tools. Preset papers are not exported.\n"
    "When DIR already holds any of the three files the export is refused (status 1, naming\n"
    "them) unless --yes is given. Back them up with this, restore with 'labelmedia import'.\n";

int ExportCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                       const CliEnvironment& env) {
    const std::string prefix = "labelmedia export: ";
    CommandOptions options;
    std::string error;
    // Only --printer and --yes are allowed, so --inch here is an unknown-option usage error.
    if (!CommandOptions::Parse(args, {"--printer", "--yes"}, options, error)) {
        err << prefix << error << '\n' << kHelp;
        return kExitUsage;
    }
    if (options.help) {
        out << kHelp;
        return kExitDone;
    }
    if (!options.printer || options.positional.size() != 1) {
        err << prefix << "give --printer NAME and one folder\n" << kHelp;
        return kExitUsage;
    }
    const std::string& folder = options.positional.front();
    CliMessageTexts strings;
    CliMessageSink sink("export", out, err, options.yes);
    auto model = std::make_unique<MediamgrModel>(strings, sink);
    // The inch flag is always false here, since export takes no --inch.
    if (!PrinterContext::Open(*model, *options.printer, false, env, error)) {
        // An empty error prints nothing, but the status is still kExitRefused.
        if (!error.empty()) {
            err << prefix << error << '\n';
        }
        return kExitRefused;
    }
    // The folder is checked only after the printer opens, so a bad queue is reported first.
    if (!platform::DirectoryExists(folder)) {
        err << prefix << folder << " is not a folder\n";
        return kExitRefused;
    }
    ExchangeCommands exchange(*model, strings, sink);
    const auto outcome = exchange.Export(folder);
    // When confirmed is false the question was answered no. Each file already in the folder is
    // named, and the run ends refused.
    if (!outcome.confirmed) {
        for (const std::string& path : outcome.existing) {
            err << prefix << path << " already exists; give --yes to replace it\n";
        }
        return kExitRefused;
    }
    return outcome.exported ? kExitDone : kExitRefused;
}

} // namespace qlx
