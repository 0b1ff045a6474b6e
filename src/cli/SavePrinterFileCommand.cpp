/*
 * Writes one paper of a queue as a printer command file. PrinterContext::Open loads the queue's
 * papers into a MediamgrModel that reports through a command-line message sink.
 * PaperSelector::Find turns the paper argument into a list index.
 * ExchangeCommands::SavePrinterFile then writes the selected paper.
 */
#include "cli/SavePrinterFileCommand.h"

#include "cli/CliMessageSink.h"
#include "cli/CliMessageTexts.h"
#include "cli/CommandOptions.h"
#include "cli/PaperSelector.h"
#include "mainwin/ExchangeCommands.h"

#include <memory>
#include <ostream>

namespace qlx {

const char* const SavePrinterFileCommand::kHelp =
    "Usage: labelmedia save-printer-file --printer NAME --paper PAPER OUT.bin [--inch|--mm]\n"
    "\n"
    "Writes one paper of printer queue NAME as a printer command file, as the media\n"
    "manager's FileOut does: the driver's tools compile the paper alone, and the printer file\n"
    "they make is wrapped with the printer's upload commands. Someone without this program\n"
    "can send OUT.bin to the printer as it is. PAPER is a name as 'labelmedia list' prints\n"
    "it (the inch name with --inch) or #N, the list's index. OUT.bin is replaced whole or\n"
    "not at all.\n";

int SavePrinterFileCommand::Run(const std::vector<std::string>& args, std::ostream& out,
                                std::ostream& err, const CliEnvironment& env) {
    const std::string prefix = "labelmedia save-printer-file: ";
    CommandOptions options;
    std::string error;
    // Only these four options are accepted, and --help is looked at only once parsing has
    // succeeded.
    if (!CommandOptions::Parse(args, {"--printer", "--paper", "--inch", "--mm"}, options, error)) {
        err << prefix << error << '\n' << kHelp;
        return kExitUsage;
    }
    if (options.help) {
        out << kHelp;
        return kExitDone;
    }
    // Exactly one positional argument is allowed, the output path.
    if (!options.printer || !options.paper || options.positional.size() != 1) {
        err << prefix << "give --printer NAME, --paper PAPER and one output file\n" << kHelp;
        return kExitUsage;
    }
    CliMessageTexts strings;
    CliMessageSink sink("save-printer-file", out, err, false);
    auto model = std::make_unique<MediamgrModel>(strings, sink);
    if (!PrinterContext::Open(*model, *options.printer, options.inch, env, error)) {
        // An empty error means the model has already reported through the sink, so nothing more is
        // printed here.
        if (!error.empty()) {
            err << prefix << error << '\n';
        }
        return kExitRefused;
    }
    const auto index = PaperSelector::Find(*model, *options.paper, error);
    if (!index) {
        err << prefix << error << '\n';
        return kExitRefused;
    }
    // SavePrinterFile is given only the output path, so the paper reaches it by being selected
    // here first.
    model->ShowSelectedPaper(*index);
    ExchangeCommands exchange(*model, strings, sink);
    return exchange.SavePrinterFile(options.positional.front()).saved ? kExitDone : kExitRefused;
}

} // namespace qlx
