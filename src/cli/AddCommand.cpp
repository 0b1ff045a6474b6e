/*
 * Runs the add command. Arguments are parsed into a PaperCommandSession and a name is required.
 * The printer is then opened, the first listed paper is shown and the editor runs in New mode; the
 * editor's result is the exit status. Help goes to out with kOk, and any argument the session does
 * not take ends the run with a usage error.
 */
#include "cli/AddCommand.h"

#include "cli/PaperCommandSession.h"

#include <ostream>

namespace qlx {

const char* AddCommand::Help() {
    return "Usage: labelmedia add --printer NAME --name TEXT --kind continuous|die-cut|black-mark\n"
           "                      --width W [--length L] [--gap G] [--mark-width M]\n"
           "                      [--mark-offset O] [--left X --right X --top X --bottom X]\n"
           "                      [--inch|--mm]\n"
           "\n"
           "Defines a paper for printer queue NAME as the window's New... and Add as New do:\n"
           "the values are typed into the paper editor (millimetres with one decimal, or\n"
           "inches with two with --inch, '.' as the decimal point), checked by its rules, and\n"
           "the user source, compiled table and printer file are installed into the driver\n"
           "folder. Values not given keep what the editor opens with. A refused value prints\n"
           "the window's message and exits 1; nothing is installed then.\n";
}

int AddCommand::Run(const std::vector<std::string>& args, CliIo& io) {
    PaperCommandSession session("add", io);
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The scan stops at the first argument the session refuses, so --help is honoured only
        // when it comes before such an argument.
        if (args[i] == "--help" || args[i] == "-h") {
            io.out << Help();
            return PaperCommandSession::kOk;
        }
        if (!session.TakeOption(args, i)) {
            return session.UsageError("unexpected argument '" + args[i] + "'", Help());
        }
    }
    // Only the name is required here; every other value may be left out.
    if (!session.Values().name) {
        return session.UsageError("--name TEXT is required", Help());
    }
    // status starts as kFailed, so it holds that value unless Open sets another.
    int status = PaperCommandSession::kFailed;
    if (!session.Open(status)) {
        return status;
    }
    // The window starts with its first entry selected; New starts from that paper.
    session.Model().ShowSelectedPaper(0);
    return session.RunEditor(PaperEditorMode::New);
}

} // namespace qlx
