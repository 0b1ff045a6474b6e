/*
 * Dispatches labelmedia's first argument to a command and returns that command's exit status. add,
 * edit, delete and import run inside a ScopedMediaListRefresh, which hooks the media-list refresh
 * for the length of the command. add, edit and delete also get a CliIo built from the window's
 * strings and standard input. list, lint and normalize are done in this file: list loads a queue's
 * preset and user sources into a PaperList and prints one row per paper, while lint and normalize
 * read source files and report on each section.
 */
#include "cli/LabelMediaCommand.h"

#include "app/PrinterModel.h"
#include "cli/AddCommand.h"
#include "cli/CliMessageSink.h"
#include "cli/DeleteCommand.h"
#include "cli/EditCommand.h"
#include "cli/ExportCommand.h"
#include "cli/ImportCommand.h"
#include "cli/PaperListing.h"
#include "cli/PaperSend.h"
#include "cli/PpdCommand.h"
#include "cli/PrintersCommand.h"
#include "cli/SavePrinterFileCommand.h"
#include "cli/SourceLint.h"
#include "cli/SupportedPrinter.h"
#include "cli/WindowStrings.h"
#include "papers/MdtSource.h"
#include "papers/PaperList.h"
#include "platform/Files.h"
#include "platform/Spooler.h"
#include "update/MediaListRefresh.h"
#include "update/PublishDefinitions.h"

#include <iostream>
#include <memory>
#include <ostream>

namespace qlx {

namespace {

constexpr const char* kUsage =
    "Usage: labelmedia COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  list --printer NAME [--inch|--mm]   the papers the media manager lists for a printer\n"
    "  lint FILE...                        check source files section by section\n"
    "  normalize FILE                      rewrite a user source file as the program writes it\n"
    "  add --printer NAME --name TEXT ...  define a paper as the window's New... does\n"
    "  edit --printer NAME --paper PAPER   change one of your papers as Edit... does\n"
    "  delete --printer NAME --paper PAPER delete one of your papers as Delete does\n"
    "  send --printer NAME --paper PAPER   send one paper's definition to the printer\n"
    "  export --printer NAME DIR [--yes]   back up your papers: source, table, printer file\n"
    "  import --printer NAME FILE [--yes]  replace your papers with a file's and install them\n"
    "  save-printer-file --printer NAME --paper PAPER OUT.bin\n"
    "                                      one paper as a ready-to-send printer command file\n"
    "  ppd --printer NAME [--inch]         the PPD that offers a queue's papers to print dialogs\n"
    "  ppd --driver \"DRIVER NAME\"          the same for a model before any queue exists\n"
    "  printers                            the queues the programs see: model, port, folder\n"
    "\n"
    "Run 'labelmedia COMMAND --help' for a command's options.\n";

constexpr const char* kListHelp =
    "Usage: labelmedia list --printer NAME [--inch|--mm]\n"
    "\n"
    "Lists the papers the media manager shows for printer queue NAME: the model's preset\n"
    "file, then the user source, both from the driver folder of the spooler named by\n"
    "QLX_PRINTERS. One tab-separated line per paper: index, name, width, length, energy\n"
    "rank and origin (preset, protected or user). Lengths in millimetres unless --inch.\n";

constexpr const char* kLintHelp =
    "Usage: labelmedia lint FILE...\n"
    "\n"
    "Reads each source file as the media manager does (header, then Paper00, Paper01, ...)\n"
    "and reports each section: loaded, left out (a name that is not UTF-8), or the key or\n"
    "limit at which loading stops. Exit status 0 only when every header is complete and\n"
    "every section loaded; 1 otherwise; 2 when a file cannot be read.\n";

constexpr const char* kNormalizeHelp =
    "Usage: labelmedia normalize FILE\n"
    "\n"
    "Reads FILE as a user source and writes to standard output exactly what the media\n"
    "manager's writer would write for its header and papers (CR LF line ends). Problems go\n"
    "to standard error; exit status 1 when a section did not load or the header is\n"
    "incomplete, 2 when the file cannot be read.\n";

// The one message the list can raise while loading (its string 1109).
class CliStrings : public StringSource {
public:
    // Only the list-full message has a text; every other id gives an empty string.
    std::string String(int id) const override {
        if (id == PaperList::kStringListFull) {
            return "the list holds 100 papers; the papers after them are not listed";
        }
        return {};
    }
};

// Writes every message as one prefixed line, whatever its icon, and answers every question with
// false.
class StreamSink : public MessageSink {
public:
    StreamSink(std::ostream& stream, std::string prefix)
        : stream_(stream), prefix_(std::move(prefix)) {}
    bool Show(MessageIcon, const std::string& text) override {
        stream_ << prefix_ << text << '\n';
        return false;
    }

private:
    std::ostream& stream_;
    std::string prefix_;
};

// For the run of one command that installs papers: the model's CUPS queues get new media
// lists, and the queues left out are reported on standard error.
class ScopedMediaListRefresh {
public:
    // The sink given to MediaListRefresh::Install reports the queues that are left out and answers
    // questions with false.
    ScopedMediaListRefresh(const std::string& command, std::ostream& out, std::ostream& err)
        : messages_(command, out, err, false) {
        MediaListRefresh::Install(WindowStrings::Instance(), messages_);
    }
    // Passing an empty observer on destruction unhooks the refresh when the command returns, on
    // every return path.
    ~ScopedMediaListRefresh() { SetInstallObserver({}); }
    // Copying is deleted so that only one object ever clears the observer.
    ScopedMediaListRefresh(const ScopedMediaListRefresh&) = delete;
    ScopedMediaListRefresh& operator=(const ScopedMediaListRefresh&) = delete;

private:
    CliMessageSink messages_;
};

// True when --help or -h appears anywhere in args, so help wins before any other argument is
// checked.
bool WantsHelp(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            return true;
        }
    }
    return false;
}

} // namespace

int LabelMediaCommand::Run(const std::vector<std::string>& args, std::ostream& out,
                           std::ostream& err) {
    // With no arguments at all, the usage text goes to err and the status is kFailed.
    if (args.empty()) {
        err << kUsage;
        return kFailed;
    }
    const std::string& command = args.front();
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // "help" as a plain word is recognised only in the command position.
    if (command == "--help" || command == "-h" || command == "help") {
        out << kUsage;
        return kOk;
    }
    if (command == "--version") {
        // QLX_VERSION is a macro that must be defined when this file is built.
        out << "labelmedia " << QLX_VERSION << '\n';
        return kOk;
    }
    if (command == "add" || command == "edit" || command == "delete") {
        // The refresh object lives until the chosen command returns, so its observer covers every
        // install that command makes.
        const ScopedMediaListRefresh refresh(command, out, err);
        CliIo io{out, err, std::cin, WindowStrings::Instance(), {}};
        return command == "add"    ? AddCommand::Run(rest, io)
               : command == "edit" ? EditCommand::Run(rest, io)
                                   : DeleteCommand::Run(rest, io);
    }
    if (command == "list") {
        return List(rest, out, err);
    }
    if (command == "lint") {
        return Lint(rest, out, err);
    }
    if (command == "normalize") {
        return Normalize(rest, out, err);
    }
    if (command == "send") {
        return PaperSend::Run(rest, out, err);
    }
    if (command == "export") {
        // Export only writes into its folder, so no refresh is set up for it.
        return ExportCommand::Run(rest, out, err);
    }
    if (command == "import") {
        const ScopedMediaListRefresh refresh(command, out, err);
        return ImportCommand::Run(rest, out, err);
    }
    if (command == "ppd") {
        return PpdCommand::Run(rest, out, err);
    }
    if (command == "printers") {
        return PrintersCommand::Run(rest, out, err);
    }
    if (command == "save-printer-file") {
        return SavePrinterFileCommand::Run(rest, out, err);
    }
    // An unknown command is reported on err together with the full usage text.
    err << "labelmedia: unknown command '" << command << "'\n" << kUsage;
    return kFailed;
}

int LabelMediaCommand::List(const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err) {
    if (WantsHelp(args)) {
        out << kListHelp;
        return kOk;
    }
    std::string printer;
    bool havePrinter = false;
    bool inch = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A --printer with no value after it falls through to the unexpected-argument error. If
        // --printer is repeated, the last value is kept.
        if (args[i] == "--printer" && i + 1 < args.size()) {
            printer = args[++i];
            havePrinter = true;
        } else if (args[i] == "--inch") {
            inch = true;
        } else if (args[i] == "--mm") {
            inch = false;
        } else {
            err << "labelmedia list: unexpected argument '" << args[i] << "'\n" << kListHelp;
            return kFailed;
        }
    }
    if (!havePrinter) {
        err << "labelmedia list: --printer NAME is required\n" << kListHelp;
        return kFailed;
    }

    const auto spooler = platform::CreateDefaultSpooler();
    std::string problem;
    // The queue must be one that SupportedPrinter::Find accepts; its problem text is printed as it
    // stands.
    const std::optional<SupportedPrinter> found =
        SupportedPrinter::Find(*spooler, printer, problem);
    if (!found) {
        err << "labelmedia list: " << problem << '\n';
        return kFailed;
    }
    const std::string& model = found->modelCode;
    const std::string folder = DriverFolderOf(spooler->DriverDirectory());
    std::string paths[2];
    const char* suffixes[2] = {"ad.txt", "ed.txt"};
    // Both sources must exist: the preset file <model>ad.txt first, then the user source
    // <model>ed.txt. Each is matched without regard to case, and a missing one stops the command
    // before anything is loaded.
    for (int i = 0; i < 2; ++i) {
        const auto path = platform::FindNameIgnoringCase(folder, model + suffixes[i]);
        if (!path) {
            err << "labelmedia list: " << folder << "/" << model << suffixes[i]
                << ": file not found\n";
            return kFailed;
        }
        paths[i] = *path;
    }

    auto list = std::make_unique<PaperList>();
    CliStrings strings;
    // Messages raised while loading go to err, prefixed with the user source's path. The listing
    // still prints and the status stays kOk.
    StreamSink sink(err, "labelmedia list: " + paths[1] + ": ");
    list->Load(paths[0], paths[1], inch, strings, sink);
    out << PaperListing::Header();
    // After the header comes one row per loaded paper, with indexes 0 to count-1.
    for (int i = 0; i < list->count; ++i) {
        out << PaperListing::Row(*list, i, inch);
    }
    return kOk;
}

int LabelMediaCommand::Lint(const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err) {
    if (WantsHelp(args)) {
        out << kLintHelp;
        return kOk;
    }
    if (args.empty()) {
        err << "labelmedia lint: no file given\n" << kLintHelp;
        return kFailed;
    }
    // The status starts at kOk and is raised to kProblems by the first file that is not clean. Any
    // unreadable file sets it to kFailed, and a later clean or unclean file never lowers it back.
    int status = kOk;
    for (const std::string& path : args) {
        // Each file is read twice, as a SourceFile for its header and papers and as an IniDocument
        // for its raw sections. The report is built from both.
        const SourceFile file = LoadSourceFile(path, false);
        IniDocument document;
        ReadSourceDocument(path, document);
        const std::string report = SourceLint::Report(path, file, document);
        // An unreadable file's report goes to err, and the remaining files are still linted.
        if (!file.readable) {
            err << report;
            status = kFailed;
            continue;
        }
        out << report;
        if (!SourceLint::Clean(file, document) && status == kOk) {
            status = kProblems;
        }
    }
    return status;
}

int LabelMediaCommand::Normalize(const std::vector<std::string>& args, std::ostream& out,
                                 std::ostream& err) {
    if (WantsHelp(args)) {
        out << kNormalizeHelp;
        return kOk;
    }
    if (args.size() != 1) {
        err << "labelmedia normalize: give exactly one file\n" << kNormalizeHelp;
        return kFailed;
    }
    const std::string& path = args.front();
    const SourceFile file = LoadSourceFile(path, false);
    if (!file.readable) {
        err << "labelmedia normalize: " << path << ": " << file.error << '\n';
        return kFailed;
    }
    // FormatSourceText takes pointers, so this list borrows the papers of file, which outlives the
    // call.
    std::vector<const PaperDef*> papers;
    for (const PaperDef& paper : file.papers) {
        papers.push_back(&paper);
    }
    const auto text = FormatSourceText(file.header, papers);
    // An empty result means the header cannot be written whole; nothing reaches out in that case.
    if (!text) {
        err << "labelmedia normalize: " << path << ": the header cannot be written whole\n";
        return kFailed;
    }
    // The text is written raw with its exact length, so its CR LF line ends pass through
    // unchanged.
    out.write(text->data(), static_cast<std::streamsize>(text->size()));
    // Problems are written to err only after the whole text is out, so out holds just the
    // normalized file.
    if (!file.headerOk) {
        err << "labelmedia normalize: " << path << ": " << file.headerProblem << '\n';
    }
    for (const SourceSectionResult& section : file.sections) {
        // Each section that did not load is reported, either as left out or as the place where
        // loading stops.
        if (!section.loaded) {
            err << "labelmedia normalize: " << path << ": " << section.problem
                << (section.leftOut ? "; the paper is left out\n" : "; loading stops here\n");
        }
    }
    // The status comes from SourceLint::Clean on the file alone: kProblems when the file is not
    // clean, even though the text was written.
    return SourceLint::Clean(file) ? kOk : kProblems;
}

} // namespace qlx
