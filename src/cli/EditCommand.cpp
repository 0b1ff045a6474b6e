/*
 * Runs the edit command. The paper arguments are read, the printer is opened, and the named user
 * paper is found and shown. The editor then runs in Edit mode over that paper.
 */
#include "cli/EditCommand.h"

#include "cli/PaperCommandSession.h"

#include <ostream>

namespace qlx {

const char* EditCommand::Help() {
    return "Usage: labelmedia edit --printer NAME --paper PAPER [--name TEXT] [--kind KIND]\n"
           "                       [--width W] [--length L] [--gap G] [--mark-width M]\n"
           "                       [--mark-offset O] [--left X] [--right X] [--top X]\n"
           "                       [--bottom X] [--inch|--mm]\n"
           "\n"
           "Changes the user's paper PAPER (its name as the window lists it, the inch name with\n"
           "--inch) as the window's Edit... and Overwrite do: the given values replace what the\n"
           "editor shows, the rest stays. A refused value prints the window's message and exits\n"
           "1; nothing is installed then.\n";
}

int EditCommand::Run(const std::vector<std::string>& args, CliIo& io) {
    PaperCommandSession session("edit", io);
    std::string paper;
    if (int ended = PaperCommandSession::kOk;
        !session.ReadPaperArguments(args, Help(), paper, ended)) {
        return ended;
    }
    // Unlike delete, there is no AnyValue check here: the values given are meant for the editor.
    int status = PaperCommandSession::kFailed;
    if (!session.Open(status)) {
        return status;
    }
    const int index = session.FindUserPaper(paper);
    if (index < 0) {
        return PaperCommandSession::kFailed;
    }
    // The found paper is selected before the editor starts, so Edit opens on it rather than on
    // entry 0.
    session.Model().ShowSelectedPaper(index);
    return session.RunEditor(PaperEditorMode::Edit);
}

} // namespace qlx
