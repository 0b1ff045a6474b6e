/*
 * Checks the add, edit and delete commands against the paper editor's rules and texts. The add and
 * edit cases run the commands in-process with the editor's strings over one shared case table; the
 * program tests start the built labelmedia through /bin/sh with a file as standard input. Each
 * PaperCommandsFixture copies the demo driver folder into a scratch folder, writes a printers.ini
 * and points QLX_PRINTERS and XDG_RUNTIME_DIR at them with setenv; these settings are
 * process-wide, so the newest fixture decides what in-process commands and child processes see.
 * DriverFiles snapshots taken before and after show whether anything was installed.
 */
#include "cli/AddCommand.h"
#include "cli/DeleteCommand.h"
#include "cli/EditCommand.h"
#include "platform/FolderLock.h"
#include "platform/InstanceLock.h"
#include "platform/Process.h"
#include "support/FakeStrings.h"
#include "support/PaperRuleCases.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

namespace qlx {
namespace {

using testing::ReadText;
using testing::ScratchFolder;
using testing::WriteText;

namespace fs = std::filesystem;

// An unset variable reads as the empty string, which makes paths built from it relative.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A printer of model qlx530e ("Labels") over a copy of the demo driver folder, with its own
// runtime folder so that no other test's instance lock is in the way.
class PaperCommandsFixture {
public:
    // Only the direct files of the demo's driver/3 are copied. The runtime folder is limited to
    // its owner, as the XDG base directory rules ask of a runtime folder.
    PaperCommandsFixture() {
        fs::create_directories(dir_ / "driver/3");
        fs::create_directories(dir_ / "run");
        fs::permissions(dir_ / "run", fs::perms::owner_all);
        for (const auto& entry : fs::directory_iterator(Env("QLX_DEMO_DIR") + "/driver/3"))
            fs::copy_file(entry.path(), dir_ / ("driver/3/" + entry.path().filename().string()));
        // "Labels" has a driver of the supported model, "Office" one of another maker, used to
        // check refusal.
        WriteText(dir_ / "printers.ini", "[Spooler]\nDriverDirectory=driver\n[Printers]\n"
                                         "Labels=Quellix LT-5300E,USB001\n"
                                         "Office=Generic Laser 9000,LPT1\n");
        // Overwrites any value from the environment or an earlier fixture; RunProgram passes no
        // env list, so the child inherits these.
        setenv("QLX_PRINTERS", (dir_ / "printers.ini").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
    }

    // Path of `name` in the fixture's scratch folder.
    std::string Path(const std::string& name) const { return dir_ / name; }

    // Every file of the driver folder with its bytes, but the lock file: taking turns is no
    // install, and whether the demo folder already held one depends on what ran before.
    std::map<std::string, std::string> DriverFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(dir_ / "driver/3"))
            if (entry.path().filename() != platform::FolderLock::kLockFileName)
                files[entry.path().filename().string()] = ReadText(entry.path().string());
        return files;
    }

private:
    ScratchFolder dir_;
};

// The arguments that type `t` into every box of the editor.
std::vector<std::string> AddArguments(const PaperTexts& t, bool inch) {
    // Indexed by PaperTexts::kindSelection, which must be 0, 1 or 2.
    static const char* kinds[] = {"continuous", "die-cut", "black-mark"};
    // Every box is passed, empty ones too, and --printer Labels stays first, which the edit test
    // relies on when it inserts --paper at position 2.
    std::vector<std::string> args = {"--printer",  "Labels",        "--name",
                                     t.name,       "--kind",        kinds[t.kindSelection],
                                     "--width",    t.width,         "--length",
                                     t.length,     "--gap",         t.gap,
                                     "--right",    t.rightMargin,   "--left",
                                     t.leftMargin, "--top",         t.topMargin,
                                     "--bottom",   t.bottomMargin,  "--mark-width",
                                     t.markWidth,  "--mark-offset", t.markOffset};
    if (inch)
        args.push_back("--inch");
    return args;
}

// Status and captured streams of an in-process add.
struct InProcess {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs add with empty standard input and the given strings, so messages come from the editor's
// texts; the bin folder comes from QLX_BIN_DIR.
InProcess RunAdd(const std::vector<std::string>& args, const StringSource& strings) {
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    CliIo io{out, err, in, strings, Env("QLX_BIN_DIR")};
    InProcess result;
    result.status = AddCommand::Run(args, io);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// The editor's own case table, typed into `labelmedia add`: a refused paper gives exactly the
// editor's message and status 1 and installs nothing; an accepted one is installed.
class AddFollowsTheEditorsRules : public ::testing::TestWithParam<testing::PaperRuleCase> {};

TEST_P(AddFollowsTheEditorsRules, SameMessageAsTheWindow) {
    const testing::PaperRuleCase& c = GetParam();
    PaperCommandsFixture fixture;
    // Starts from the valid texts in the case's unit and lets the case change them.
    PaperTexts t = testing::Valid(c.inch);
    c.change(t);
    const auto before = fixture.DriverFiles();
    const testing::FakeStrings strings = testing::EditorStrings();
    const InProcess result = RunAdd(AddArguments(t, c.inch), strings);
    if (c.message == nullptr) {
        EXPECT_EQ(result.status, 0) << c.what << ": " << result.err;
        // An accepted paper prints "added", a tab and its list index, which over this demo folder
        // is 8.
        EXPECT_EQ(result.out.rfind("added\t8\t", 0), 0u) << result.out;
        EXPECT_NE(fixture.DriverFiles(), before) << "installed";
    } else {
        EXPECT_EQ(result.status, 1) << c.what;
        // A refusal prints only the editor's message plus a newline on standard error and leaves
        // the driver files as they were.
        EXPECT_EQ(result.err, std::string(c.message) + "\n") << c.what;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(fixture.DriverFiles(), before) << c.what << ": nothing installed";
    }
}

INSTANTIATE_TEST_SUITE_P(EditorCases, AddFollowsTheEditorsRules,
                         ::testing::ValuesIn(testing::PaperRuleCases()));

// The same table typed into `labelmedia edit` over a paper of the user's: edit changes through
// the editor's checks too, with the same messages, and a refused change leaves the paper.
class EditFollowsTheEditorsRules : public ::testing::TestWithParam<testing::PaperRuleCase> {};

TEST_P(EditFollowsTheEditorsRules, SameMessageAsTheWindow) {
    const testing::PaperRuleCase& c = GetParam();
    PaperCommandsFixture fixture;
    const testing::FakeStrings strings = testing::EditorStrings();
    const PaperTexts valid = testing::Valid(c.inch);
    // A valid paper of the user's is added first, so edit always has a paper it may change.
    ASSERT_EQ(RunAdd(AddArguments(valid, c.inch), strings).status, 0);
    PaperTexts t = valid;
    c.change(t);
    std::vector<std::string> args = AddArguments(t, c.inch);
    // --paper with the valid name goes right after --printer Labels, ahead of the changed texts.
    args.insert(args.begin() + 2, {"--paper", valid.name});
    const auto before = fixture.DriverFiles();
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    CliIo io{out, err, in, strings, Env("QLX_BIN_DIR")};
    const int status = EditCommand::Run(args, io);
    // Only the status is checked when the change is accepted.
    if (c.message == nullptr) {
        EXPECT_EQ(status, 0) << c.what << ": " << err.str();
    } else {
        EXPECT_EQ(status, 1) << c.what;
        EXPECT_EQ(err.str(), std::string(c.message) + "\n") << c.what;
        EXPECT_EQ(fixture.DriverFiles(), before) << c.what << ": nothing installed";
    }
}

INSTANTIATE_TEST_SUITE_P(EditorCases, EditFollowsTheEditorsRules,
                         ::testing::ValuesIn(testing::PaperRuleCases()));

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// The built program, with `input` on its standard input.
Outcome RunProgram(const PaperCommandsFixture& fixture, const std::vector<std::string>& args,
                   const std::string& input = "") {
    // The shell redirects standard input from this file, so it is written first; an empty file
    // gives the program end of input at once.
    WriteText(fixture.Path("stdin"), input);
    // $1 to $3 are the stdin, stdout and stderr files; after shift 3, exec runs labelmedia with
    // the args and the redirections, so its exit code is the shell's. There is no env list: the
    // fixture's setenv values reach the child.
    std::vector<std::string> argv = {
        "/bin/sh",
        "-c",
        "i=$1; o=$2; e=$3; shift 3; exec \"$@\" <\"$i\" >\"$o\" 2>\"$e\"",
        "sh",
        fixture.Path("stdin"),
        fixture.Path("stdout"),
        fixture.Path("stderr"),
        Env("QLX_BIN_DIR") + "/labelmedia"};
    argv.insert(argv.end(), args.begin(), args.end());
    const platform::ProcessResult result = platform::RunProcess(argv);
    // -1 when the process could not start.
    return Outcome{result.started ? result.exitCode : -1, ReadText(fixture.Path("stdout")),
                   ReadText(fixture.Path("stderr"))};
}

// The list output of the "Labels" printer, in millimetres or with --inch in inches; its exit
// status is not checked.
std::string Listed(const PaperCommandsFixture& fixture, bool inch = false) {
    std::vector<std::string> args = {"list", "--printer", "Labels"};
    if (inch)
        args.push_back("--inch");
    return RunProgram(fixture, args).out;
}

TEST(PaperCommandsProgramTest, AddEditDeleteAsInTheWindow) {
    PaperCommandsFixture fixture;
    // The new die-cut paper is reported and listed at index 8 with its width and length.
    Outcome r = RunProgram(fixture, {"add",     "--printer", "Labels",  "--name", "Shipping 62x100",
                                     "--kind",  "die-cut",   "--width", "62",     "--length",
                                     "100",     "--gap",     "3",       "--left", "3",
                                     "--right", "3",         "--top",   "0",      "--bottom",
                                     "0"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "added\t8\tShipping 62x100\n");
    EXPECT_NE(Listed(fixture).find("8\tShipping 62x100\t62.0 mm\t100.0 mm\t"), std::string::npos);

    // edit changes only the given box: the length becomes 102.0 mm, the width stays.
    r = RunProgram(
        fixture, {"edit", "--printer", "Labels", "--paper", "Shipping 62x100", "--length", "102"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(Listed(fixture).find("8\tShipping 62x100\t62.0 mm\t102.0 mm\t"), std::string::npos);

    // The question is the window's; no answer, or "n", deletes nothing.
    const auto before = fixture.DriverFiles();
    // delete asks on standard error; empty input counts as no answer and exits 1.
    r = RunProgram(fixture, {"delete", "--printer", "Labels", "--paper", "Shipping 62x100"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Delete the paper \"Shipping 62x100\"?"), std::string::npos) << r.err;
    r = RunProgram(fixture, {"delete", "--printer", "Labels", "--paper", "Shipping 62x100"}, "n\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(fixture.DriverFiles(), before);
    // "y" confirms and the paper is gone from the list.
    r = RunProgram(fixture, {"delete", "--printer", "Labels", "--paper", "Shipping 62x100"}, "y\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Listed(fixture).find("Shipping"), std::string::npos);

    // A continuous paper needs no length or gap; --yes skips the question.
    r = RunProgram(fixture, {"add", "--printer", "Labels", "--name", "Again", "--kind",
                             "continuous", "--width", "50", "--top", "3", "--bottom", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = RunProgram(fixture, {"delete", "--printer", "Labels", "--paper", "Again", "--yes"});
    EXPECT_EQ(r.status, 0) << r.err;
}

// A refused value reads as the window shows it, in the unit of the run; nothing changes.
TEST(PaperCommandsProgramTest, RefusalsUseTheWindowsTexts) {
    PaperCommandsFixture fixture;
    const auto before = fixture.DriverFiles();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // Editor refusals give status 1 with the window's text; bad typing, protected papers,
    // unsupported models and unknown papers are status 2 with a "labelmedia COMMAND:" prefix. The
    // inch limits are the millimetre ones converted: 11.9 / 25.4 = 0.4685 shows as 0.47" and 63.0
    // / 25.4 = 2.480 as 2.48", so 2.49 is refused.
    const std::vector<Case> cases = {
        {{"add", "--printer", "Labels", "--name", "Wide", "--kind", "die-cut", "--width", "63.1",
          "--length", "30", "--gap", "3"},
         1,
         "Please enter a valid value for the width.\n( 11.9mm - 63.0mm )\n"},
        {{"add", "--printer", "Labels", "--name", "Wide", "--kind", "die-cut", "--width", "2.49",
          "--length", "1", "--gap", "0.12", "--inch"},
         1,
         "Please enter a valid value for the width.\n( 0.47\" - 2.48\" )\n"},
        {{"add", "--printer", "Labels", "--name", "40 x 20mm Labels", "--kind", "die-cut",
          "--width", "40", "--length", "20", "--gap", "3"},
         1,
         "A paper with this name already exists. Please choose another name.\n"},
        {{"add", "--printer", "Labels", "--name", "Typed", "--width", "6x"},
         2,
         "labelmedia add: --width '6x' cannot be typed into the editor's box (millimetres, at "
         "most one decimal)\n"},
        {{"edit", "--printer", "Labels", "--paper", "40 x 20mm Labels", "--length", "30"},
         2,
         "labelmedia edit: '40 x 20mm Labels' is a preset or protected paper; only your own "
         "papers can be changed\n"},
        {{"add", "--printer", "Office", "--name", "X"},
         2,
         "labelmedia add: printer 'Office' has driver 'Generic Laser 9000', which is not one of "
         "the supported models\n"},
        {{"delete", "--printer", "Labels", "--paper", "Nothing", "--yes"},
         2,
         "labelmedia delete: printer 'Labels' lists no paper named 'Nothing' (millimetre "
         "names)\n"},
    };
    // c.args[4] is the --name or --paper value, which labels each failure.
    for (const Case& c : cases) {
        const Outcome r = RunProgram(fixture, c.args);
        EXPECT_EQ(r.status, c.status) << c.args[4];
        EXPECT_EQ(r.err, c.err) << c.args[4];
        EXPECT_EQ(r.out, "");
    }
    // No case, refused or failed, may change the driver files.
    EXPECT_EQ(fixture.DriverFiles(), before);
}

// An open window keeps the list in memory and would overwrite the command's change.
TEST(PaperCommandsProgramTest, RefusesWhileTheWindowIsOpenForTheModel) {
    PaperCommandsFixture fixture;
    // Holds the lock the window takes for model qlx530e; delete must then fail with status 2 and
    // name the open media manager rather than the unknown paper X.
    const auto window = platform::InstanceLock::TryAcquire("mutex_qlx530e");
    ASSERT_TRUE(window);
    const Outcome r = RunProgram(fixture, {"delete", "--printer", "Labels", "--paper", "X"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("the media manager is open"), std::string::npos) << r.err;
}

} // namespace
} // namespace qlx
