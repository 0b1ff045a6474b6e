/*
 * Runs the paper commands (add, edit, delete) against one printer by driving the same model and
 * editor rules the media manager window uses, with the command line standing in for the dialogs.
 * Callers feed arguments through TakeOption or ReadPaperArguments, then call Open, which finds the
 * printer, takes the per-model instance lock and initialises the model with the Answers sink.
 * After that, FindUserPaper picks the paper and RunEditor or Delete performs the change. Answers
 * reports the model's messages and answers its questions, and Editor types the collected values
 * into the editor model before saving. Both hold references into the session, so they must not
 * outlive it.
 */
#include "cli/PaperCommandSession.h"

#include "app/ModelProfile.h"
#include "app/PrinterModel.h"
#include "app/ResourceIds.h"
#include "editor/PaperEditorModel.h"
#include "platform/InstallLayout.h"
#include "platform/InstanceLock.h"
#include "platform/Paths.h"
#include "platform/Spooler.h"

#include <istream>
#include <ostream>

namespace qlx {

namespace {

// A save message equal to this string counts as a failure (kFailed); any other save message counts
// as a refusal (kRefused).
constexpr int kStringCopyFailed = resource::string::kInstallFailed;

// Characters of a UTF-8 text as the editor's caret counts them.
int CodePoints(const std::string& text) {
    int count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

// Folds only ASCII A to Z; other bytes, including UTF-8 sequences, pass through unchanged.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

} // namespace

// Answers the model's messages on the command's streams: errors and notes are printed as the
// window words them; a question is answered by --yes, or by a "y" line on the input.
class PaperCommandSession::Answers final : public MessageSink {
public:
    Answers(CliIo& io, const bool& yes) : io_(io), yes_(yes) {}

    // Only a Question can return true. Errors, warnings and notes always go to err and return
    // false, and only the latest Error text is kept for LastError.
    bool Show(MessageIcon icon, const std::string& text) override {
        if (icon != MessageIcon::Question) {
            io_.err << text << '\n';
            if (icon == MessageIcon::Error) {
                lastError_ = text;
            }
            return false;
        }
        // yes_ refers to the session's flag, so a --yes read after the session was built still
        // answers here.
        if (yes_) {
            return true;
        }
        io_.err << text << " [y/N] " << std::flush;
        std::string line;
        // When input ends (no line, or a closed stream), the question counts as a "no", and a
        // newline ends the prompt line.
        if (!std::getline(io_.in, line)) {
            io_.err << '\n';
            return false;
        }
        const std::string answer = Lower(line);
        return answer == "y" || answer == "yes";
    }

    const std::string& LastError() const { return lastError_; }

private:
    CliIo& io_;
    const bool& yes_;
    std::string lastError_;
};

// The paper editor without its dialog: the same model the dialog drives, given the values as
// if typed into their boxes, then saved with Add as New (New) or Overwrite (Edit).
class PaperCommandSession::Editor final : public PaperEditor {
public:
    Editor(const std::string& command, CliIo& io, const PaperValueOptions& values)
        : command_(command), io_(io), values_(values) {}

    int status = kOk;

    // Fails with status kFailed and kEditorResultNone as soon as one given value differs from what
    // the box accepts. Otherwise it saves and sets status from the save's message, or kRefused
    // when the save returned kEditorResultNone with no message.
    PaperEditorResult Run(PaperDef& work, const PaperList& list,
                          const PaperEditorRequest& request) override {
        PaperEditorModel model(work, request, io_.strings);

        // The kind first: choosing it is what shows or hides the other boxes.
        if (values_.kindSelection) {
            model.KindChanged(*values_.kindSelection);
        }
        namespace pc = paper_controls;
        // Each entry refers to one optional in values_, so options the user did not give are
        // skipped and the box keeps the value the editor opened with.
        const struct {
            int id;
            const char* option;
            const std::optional<std::string>& text;
        } boxes[] = {
            {pc::kName, "--name", values_.name},
            {pc::kWidth, "--width", values_.width},
            {pc::kLength, "--length", values_.length},
            {pc::kGap, "--gap", values_.gap},
            {pc::kRightMargin, "--right", values_.rightMargin},
            {pc::kLeftMargin, "--left", values_.leftMargin},
            {pc::kTopMargin, "--top", values_.topMargin},
            {pc::kBottomMargin, "--bottom", values_.bottomMargin},
            {pc::kMarkWidth, "--mark-width", values_.markWidth},
            {pc::kMarkOffset, "--mark-offset", values_.markOffset},
        };
        for (const auto& box : boxes) {
            if (!box.text) {
                continue;
            }
            // The caret is placed after the last character, as if the whole text had just been
            // typed at the end of an empty box.
            const int end = CodePoints(*box.text);
            const auto typed = model.TextEdited(box.id, *box.text, TextSelection{end, end});
            // The box refuses what cannot be typed into it (a letter, a third decimal, a
            // value beyond its size); the command refuses it too instead of using a changed
            // value.
            if (typed.text != *box.text) {
                io_.err << "labelmedia " << command_ << ": " << box.option << " '" << *box.text
                        << "' cannot be typed into the editor's box"
                        << (request.settings.bInch ? " (inches, at most two decimals)"
                                                   : " (millimetres, at most one decimal)")
                        << '\n';
                status = kFailed;
                return kEditorResultNone;
            }
        }

        // The request's mode selects the button: New saves as a new paper, and any other mode
        // overwrites the paper being edited.
        const SaveOutcome outcome = request.mode == PaperEditorMode::New
                                        ? model.AddAsNew(list, request.publish)
                                        : model.Overwrite(list, request.publish);
        if (outcome.message) {
            io_.err << *outcome.message << '\n';
            status = *outcome.message == io_.strings.String(kStringCopyFailed) ? kFailed : kRefused;
        } else if (outcome.result == kEditorResultNone) {
            io_.err << "labelmedia " << command_
                    << ": the list holds 100 papers; delete one before adding another\n";
            status = kRefused;
        }
        return outcome.result;
    }

private:
    const std::string& command_;
    CliIo& io_;
    const PaperValueOptions& values_;
};

// answers_ takes references to io and to the yes_ member, which is declared before answers_ and so
// is already initialised when Answers is built.
PaperCommandSession::PaperCommandSession(std::string command, CliIo& io)
    : command_(std::move(command)), io_(io), answers_(std::make_unique<Answers>(io, yes_)) {}

PaperCommandSession::~PaperCommandSession() = default;

// Flags without a value are checked first; every other option needs args[i + 1]. For example, with
// {"--width", "62"} and i = 0, width becomes "62" and i becomes 1, so the caller's ++i moves on to
// 2. A --kind outside the three names returns false and is reported by the caller as an unexpected
// argument.
bool PaperCommandSession::TakeOption(const std::vector<std::string>& args, std::size_t& i) {
    const std::string& arg = args[i];
    if (arg == "--inch") {
        inch_ = true;
        return true;
    }
    if (arg == "--mm") {
        inch_ = false;
        return true;
    }
    if (arg == "--yes" || arg == "-y") {
        yes_ = true;
        return true;
    }
    if (i + 1 >= args.size()) {
        return false;
    }
    const std::string& value = args[i + 1];
    // Stays null for --printer and --kind, which store their value themselves.
    std::optional<std::string>* target = nullptr;
    if (arg == "--printer") {
        printer_ = value;
        havePrinter_ = true;
    } else if (arg == "--kind") {
        const std::string kind = Lower(value);
        if (kind == "continuous") {
            values_.kindSelection = 0;
        } else if (kind == "die-cut") {
            values_.kindSelection = 1;
        } else if (kind == "black-mark") {
            values_.kindSelection = 2;
        } else {
            return false;
        }
    } else if (arg == "--name") {
        target = &values_.name;
    } else if (arg == "--width") {
        target = &values_.width;
    } else if (arg == "--length") {
        target = &values_.length;
    } else if (arg == "--gap") {
        target = &values_.gap;
    } else if (arg == "--right") {
        target = &values_.rightMargin;
    } else if (arg == "--left") {
        target = &values_.leftMargin;
    } else if (arg == "--top") {
        target = &values_.topMargin;
    } else if (arg == "--bottom") {
        target = &values_.bottomMargin;
    } else if (arg == "--mark-width") {
        target = &values_.markWidth;
    } else if (arg == "--mark-offset") {
        target = &values_.markOffset;
    } else {
        return false;
    }
    if (target != nullptr) {
        *target = value;
    }
    ++i;
    return true;
}

// --printer, --inch and --yes do not count; only the paper values do.
bool PaperCommandSession::AnyValue() const {
    const PaperValueOptions& v = values_;
    return v.name || v.kindSelection || v.width || v.length || v.gap || v.rightMargin ||
           v.leftMargin || v.topMargin || v.bottomMargin || v.markWidth || v.markOffset;
}

bool PaperCommandSession::ReadPaperArguments(const std::vector<std::string>& args, const char* help,
                                             std::string& paper, int& status) {
    bool havePaper = false;
    // Arguments are read in order, so an unknown argument before --help is a usage error, while
    // --help before it prints the help. A --paper with no value after it falls to TakeOption,
    // which rejects it.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            io_.out << help;
            status = kOk;
            return false;
        }
        if (args[i] == "--paper" && i + 1 < args.size()) {
            paper = args[++i];
            havePaper = true;
        } else if (!TakeOption(args, i)) {
            status = UsageError("unexpected argument '" + args[i] + "'", help);
            return false;
        }
    }
    if (!havePaper) {
        status = UsageError("--paper PAPER is required", help);
        return false;
    }
    return true;
}

int PaperCommandSession::UsageError(const std::string& problem, const char* help) {
    io_.err << "labelmedia " << command_ << ": " << problem << '\n' << help;
    return kFailed;
}

bool PaperCommandSession::Open(int& status) {
    // Set to kFailed first so that every early return below reports failure; only the end sets
    // kOk.
    status = kFailed;
    if (!havePrinter_) {
        io_.err << "labelmedia " << command_ << ": --printer NAME is required\n";
        return false;
    }
    // The printer is matched by exact name, and its driver name decides the model code used for
    // the lock, the profile and the driver folder.
    const auto spooler = platform::CreateDefaultSpooler();
    std::vector<platform::PrinterInfo> printers;
    if (!spooler->EnumPrinters(printers)) {
        io_.err << "labelmedia " << command_
                << ": no printers: set QLX_PRINTERS to a printers file\n";
        return false;
    }
    const platform::PrinterInfo* found = nullptr;
    for (const auto& info : printers) {
        if (info.name == printer_) {
            found = &info;
            break;
        }
    }
    if (found == nullptr) {
        io_.err << "labelmedia " << command_ << ": no printer named '" << printer_ << "'\n";
        return false;
    }
    MainWindowSetup setup;
    setup.modelCode = ModelCodeForDriver(found->driverName);
    if (setup.modelCode.empty()) {
        io_.err << "labelmedia " << command_ << ": printer '" << printer_ << "' has driver '"
                << found->driverName << "', which is not one of the supported models\n";
        return false;
    }
    // The window keeps its list in memory and would overwrite what the command installs, so
    // the command works only while no window is open for the model.
    lock_ = platform::InstanceLock::TryAcquire("mutex_" + setup.modelCode);
    if (!lock_) {
        io_.err << "labelmedia " << command_ << ": the media manager is open for printers of model "
                << setup.modelCode << "; close it first\n";
        return false;
    }
    setup.printerName = found->name;
    setup.profile = ModelProfileFor(setup.modelCode);
    setup.bInch = inch_ ? 1 : 0;
    // '.' matches the decimal point that PaperValueOptions expects in the typed values.
    setup.decimalSeparator = '.';
    // An explicit helperFolder in CliIo takes the place of the platform's helper folder.
    setup.programFolder = io_.helperFolder.empty() ? platform::HelperFolder() : io_.helperFolder;
    setup.driverFolder = MediamgrModel::DriverFolderFor(spooler->DriverDirectory());
    setup.tempFolder = platform::PrivateTempFolder();
    model_ = std::make_unique<MediamgrModel>(io_.strings, *answers_);
    if (!model_->Initialise(setup)) {
        return false; // string 1101 was shown
    }
    status = kOk;
    return true;
}

// Names are compared exactly in the current unit. Only the first paper with the name is examined,
// so if it is not editable the result is -1 even when a later paper has the same name.
int PaperCommandSession::FindUserPaper(const std::string& name) {
    const std::vector<std::string> names = model_->DisplayNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] != name) {
            continue;
        }
        if (!model_->Papers().IsEditable(static_cast<int>(i))) {
            io_.err << "labelmedia " << command_ << ": '" << name
                    << "' is a preset or protected paper; only your own papers can be changed\n";
            return -1;
        }
        return static_cast<int>(i);
    }
    io_.err << "labelmedia " << command_ << ": printer '" << printer_ << "' lists no paper named '"
            << name << "'" << (inch_ ? " (inch names)" : " (millimetre names)") << '\n';
    return -1;
}

int PaperCommandSession::RunEditor(PaperEditorMode mode) {
    Editor editor(command_, io_, values_);
    // New is judged stored by the count growing; Edit is judged stored by the list's bChanged
    // flag. A save refused without an editor error therefore returns kRefused.
    const int before = model_->Papers().count;
    const int selected = model_->RunEditor(editor, mode);
    // The Editor has already printed its reason, so its status is returned as it stands.
    if (editor.status != kOk) {
        return editor.status;
    }
    const bool stored = mode == PaperEditorMode::New ? model_->Papers().count > before
                                                     : model_->Papers().bChanged == 1;
    if (!stored) {
        return kRefused;
    }
    // Prints a tab-separated line such as "added\t5\tName", using the index RunEditor returned,
    // which is valid only once the paper is known to be stored.
    io_.out << (mode == PaperEditorMode::New ? "added" : "replaced") << '\t' << selected << '\t'
            << model_->DisplayName(model_->Papers().slots[static_cast<std::size_t>(selected)])
            << '\n';
    return kOk;
}

int PaperCommandSession::Delete(int index) {
    // The name is read before deleting, because the list no longer holds the paper afterwards.
    const std::string name = model_->DisplayNames()[static_cast<std::size_t>(index)];
    // Delete acts on the shown paper, so the index is selected first; its confirmation question is
    // answered by Answers.
    model_->ShowSelectedPaper(index);
    const MediamgrModel::DeleteOutcome outcome = model_->Delete();
    if (!outcome.confirmed) {
        io_.err << "labelmedia " << command_ << ": nothing deleted\n";
        return kRefused;
    }
    if (!outcome.published) {
        return kFailed; // string 1102 was shown; the paper stays
    }
    io_.out << "deleted\t" << index << '\t' << name << '\n';
    return kOk;
}

} // namespace qlx
