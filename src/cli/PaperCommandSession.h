#pragma once

#include "app/PaperEditor.h"
#include "cli/CliIo.h"
#include "mainwin/MediamgrModel.h"
#include "platform/InstanceLock.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qlx {

// The values a command may set, as the user would type them into the paper editor (with '.'
// as the decimal point, in millimetres or with --inch in inches). Unset values keep what the
// editor opens with.
struct PaperValueOptions {
    std::optional<std::string> name;
    std::optional<int> kindSelection; // 0 continuous, 1 die-cut, 2 black mark
    std::optional<std::string> width, length, gap, rightMargin, leftMargin, topMargin, bottomMargin,
        markWidth, markOffset;
};

// One run of add, edit or delete on one printer: the main window's model loaded for the
// printer's model and driver folder, answering its messages on the command's streams, and a
// paper editor that types the given values into the editor's rules and saves.
class PaperCommandSession {
public:
    static constexpr int kOk = 0;
    static constexpr int kRefused = 1; // a value or the paper was refused; nothing installed
    static constexpr int kFailed = 2;  // bad arguments, unknown printer or paper, publication

    // `command` names the command in messages ("add").
    PaperCommandSession(std::string command, CliIo& io);
    ~PaperCommandSession();
    PaperCommandSession(const PaperCommandSession&) = delete;
    PaperCommandSession& operator=(const PaperCommandSession&) = delete;

    // Reads one of the shared options at args[i] (--printer, --inch, --mm, --yes and the
    // value options), moving i past its value. False when args[i] is none of them.
    bool TakeOption(const std::vector<std::string>& args, std::size_t& i);
    const PaperValueOptions& Values() const { return values_; }
    bool AnyValue() const;

    // Reads the arguments of a command on one paper: --help, --paper PAPER (required) and the
    // shared options. False when the command ends here, with `status` set (kOk after the
    // help, kFailed after a usage problem).
    bool ReadPaperArguments(const std::vector<std::string>& args, const char* help,
                            std::string& paper, int& status);

    // Reports a usage problem with `help` and returns kFailed.
    int UsageError(const std::string& problem, const char* help);

    // Finds the printer, its model and driver folder and loads the papers as the window does.
    // On failure the reason was reported and `status` is set.
    bool Open(int& status);

    // The index of the listed paper whose name in the current unit is `name`; -1 after
    // reporting when there is none or when it is not a user paper.
    int FindUserPaper(const std::string& name);

    // New or Edit of the selected paper with the given values; the status of the command.
    int RunEditor(PaperEditorMode mode);
    // Delete of the paper at `index`, asking unless --yes was given.
    int Delete(int index);

    MediamgrModel& Model() { return *model_; }

private:
    class Answers;
    class Editor;

    std::string command_;
    CliIo& io_;
    std::string printer_;
    bool havePrinter_ = false;
    bool inch_ = false;
    bool yes_ = false;
    PaperValueOptions values_;
    std::unique_ptr<Answers> answers_;
    std::unique_ptr<platform::InstanceLock> lock_;
    std::unique_ptr<MediamgrModel> model_;
};

} // namespace qlx
