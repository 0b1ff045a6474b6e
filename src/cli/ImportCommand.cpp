/*
 * Runs the import command. Without --yes it is a dry run: the file goes through Import, whose
 * question the sink answers no. If the source check accepts the file, the papers that would go and
 * come are listed and the status is kExitDone. With --yes, the same Import gets a yes and its
 * imported flag decides the status.
 */
#include "cli/ImportCommand.h"

#include "cli/CliMessageSink.h"
#include "cli/CliMessageTexts.h"
#include "cli/CommandOptions.h"
#include "mainwin/ExchangeCommands.h"

#include <memory>
#include <ostream>

namespace qlx {

const char* const ImportCommand::kHelp =
    "Usage: labelmedia import --printer NAME FILE [--yes] [--inch|--mm]\n"
    "\n"
    "Replaces your own papers for printer queue NAME with the papers of FILE, a user source\n"
    "that 'labelmedia export' or the media manager's Export wrote for the same model, and\n"
    "installs them into the driver folder as the media manager's Import does. Preset papers\n"
    "stay. A file of another model, or without OutputFileName in [Version], is refused\n"
    "(status 1) and nothing changes.\n"
    "Without --yes nothing is changed: the file is checked and the papers that would go and\n"
    "come are listed ('-' and '+' lines, names in millimetres unless --inch).\n";

int ImportCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                       const CliEnvironment& env) {
    const std::string prefix = "labelmedia import: ";
    CommandOptions options;
    std::string error;
    // --inch and --mm are allowed here because the printer context, and so the preview's names,
    // follow the unit.
    if (!CommandOptions::Parse(args, {"--printer", "--yes", "--inch", "--mm"}, options, error)) {
        err << prefix << error << '\n' << kHelp;
        return kExitUsage;
    }
    if (options.help) {
        out << kHelp;
        return kExitDone;
    }
    if (!options.printer || options.positional.size() != 1) {
        err << prefix << "give --printer NAME and one file\n" << kHelp;
        return kExitUsage;
    }
    const std::string& file = options.positional.front();
    CliMessageTexts strings;
    // The window's question (string 1007) is answered by --yes.
    CliMessageSink sink("import", out, err, options.yes);
    auto model = std::make_unique<MediamgrModel>(strings, sink);
    if (!PrinterContext::Open(*model, *options.printer, options.inch, env, error)) {
        if (!error.empty()) {
            err << prefix << error << '\n';
        }
        return kExitRefused;
    }
    ExchangeCommands exchange(*model, strings, sink);
    if (!options.yes) {
        // The same checks as the import itself, which stops at its question.
        const auto checked = exchange.Import(file);
        // Any check result other than Accepted ends with kExitRefused, and no preview is printed.
        if (checked.check.result != DefinitionExchange::SourceCheck::Accepted) {
            return kExitRefused;
        }
        // The file is read a second time to get the lists. current holds the user papers that
        // would be replaced, and incoming holds the papers of the file.
        const auto preview = exchange.PreviewImport(file);
        out << prefix << file << " holds papers for this printer; importing it would replace "
            << preview.current.size() << " of your papers with " << preview.incoming.size()
            << ":\n";
        for (const std::string& name : preview.current) {
            out << "- " << name << '\n';
        }
        for (const std::string& name : preview.incoming) {
            out << "+ " << name << '\n';
        }
        out << prefix << "nothing was changed; give --yes to import\n";
        return kExitDone;
    }
    // With --yes the sink confirms the question, so this call does the installing.
    const auto outcome = exchange.Import(file);
    return outcome.imported ? kExitDone : kExitRefused;
}

} // namespace qlx
