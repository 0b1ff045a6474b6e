/*
 * Runs the delete command. The session reads --printer and --paper, and any paper value is
 * refused. The printer is then opened, the named user paper is looked up and the session deletes
 * it; the session's result is the exit status.
 */
#include "cli/DeleteCommand.h"

#include "cli/PaperCommandSession.h"

#include <ostream>

namespace qlx {

const char* DeleteCommand::Help() {
    return "Usage: labelmedia delete --printer NAME --paper PAPER [--yes] [--inch|--mm]\n"
           "\n"
           "Deletes the user's paper PAPER (its name as the window lists it, the inch name with\n"
           "--inch) as the window's Delete does, and installs the shortened list. It asks the\n"
           "window's question on standard error and reads the answer (y or yes) from standard\n"
           "input; --yes answers it. Exit status 1 when the answer is no.\n";
}

int DeleteCommand::Run(const std::vector<std::string>& args, CliIo& io) {
    PaperCommandSession session("delete", io);
    std::string paper;
    // ended is the exit status to return when ReadPaperArguments reports false.
    if (int ended = PaperCommandSession::kOk;
        !session.ReadPaperArguments(args, Help(), paper, ended)) {
        return ended;
    }
    // Delete takes only a paper's name, so any paper value given is a usage error.
    if (session.AnyValue()) {
        return session.UsageError("takes no paper values", Help());
    }
    int status = PaperCommandSession::kFailed;
    if (!session.Open(status)) {
        return status;
    }
    const int index = session.FindUserPaper(paper);
    // A negative index means no user paper has that name, and the run ends with kFailed.
    if (index < 0) {
        return PaperCommandSession::kFailed;
    }
    return session.Delete(index);
}

} // namespace qlx
