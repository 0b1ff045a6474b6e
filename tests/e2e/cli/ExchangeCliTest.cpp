// labelmedia export, import and save-printer-file, run in-process over a copy of the demo
// driver folder with the real driver tools.

#include "cli/ExportCommand.h"
#include "cli/ImportCommand.h"
#include "cli/LabelMediaCommand.h"
#include "cli/SavePrinterFileCommand.h"
#include "papers/MdtSource.h"
#include "support/FakeStrings.h"
#include "support/Papers.h"
#include "support/RecordingSink.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

namespace qlx {
namespace {

using testing::ReadText;
using testing::ScratchFolder;
using testing::WriteText;

namespace fs = std::filesystem;
using testing::MakePaper;

// Filled by Run from one in-process command; the tests compare standard error whole or by prefix,
// so every byte a command writes matters.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Maps the file name of each entry directly inside `folder` to its contents, without descending
// into subfolders. Two snapshots compare equal only when the same names hold the same bytes, which
// is how the import tests show that a refused or previewed import wrote nothing.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = ReadText(entry.path().string());
    }
    return files;
}

class ExchangeCliTest : public ::testing::Test {
protected:
    // Every test works on its own copy of the demo tree under the scratch root, so writes never
    // reach QLX_DEMO_DIR; both variables must be set or the test stops here. The driver's
    // qlx530eed.txt is then rewritten with three known papers, which later expectations count and
    // name, for example the import preview's "3 of your papers".
    void SetUp() override {
        const char* demo = std::getenv("QLX_DEMO_DIR");
        const char* bin = std::getenv("QLX_BIN_DIR");
        ASSERT_NE(demo, nullptr);
        ASSERT_NE(bin, nullptr);
        fs::copy(demo, root / "demo", fs::copy_options::recursive);
        fs::create_directories(root / "tmp");
        env.programFolder = bin;
        env.tempFolder = root / "tmp/";
        env.printersFile = root / "demo/printers.ini";
        // Loading first keeps the demo file's own header, so only the paper list is replaced.
        header = LoadSourceFile(Driver("qlx530eed.txt"), false).header;
        ASSERT_TRUE(WriteSourceFile(Driver("qlx530eed.txt"), header,
                                    {MakePaper("Shelf 62x29", 513), MakePaper("Tag 50x30", 514),
                                     MakePaper("Roll 58", 515, 0, kTypeContinuous)}));
    }

    // Calls the command's static Run with the shared environment and string streams in place of
    // the console, so each test sees exactly what the command printed and its exit status.
    template <class Command> Result Run(const std::vector<std::string>& args) const {
        std::ostringstream out;
        std::ostringstream err;
        Result result;
        result.status = Command::Run(args, out, err, env);
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    // Path of `name` inside the copied demo driver folder driver/3.
    std::string Driver(const std::string& name) const { return root / ("demo/driver/3/" + name); }

    ScratchFolder root;
    CliEnvironment env;
    MdtHeader header;
    // The printer every command names with --printer; the printers.ini copied in SetUp must list
    // it, since an unlisted name such as "Nobody" is refused.
    const std::string printer = "Demo LT-5300E";
};

TEST_F(ExchangeCliTest, ExportWritesTheThreeFilesAndRefusesToReplaceWithoutYes) {
    const std::string folder = root / "backup";
    fs::create_directories(folder);
    // A first export into an empty folder must succeed and write all three files.
    Result r = Run<ExportCommand>({"--printer", printer, folder});
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* name : {"qlx530eed.txt", "qlx530eed.mdt", "pdt4435.bin"}) {
        EXPECT_TRUE(fs::exists(folder + "/" + name)) << name;
    }
    // The exported paper text carries the three papers SetUp installed.
    EXPECT_EQ(LoadSourceFile(folder + "/qlx530eed.txt", false).papers.size(), 3u);

    // One expected file now holds foreign text and another is removed, so the next run meets two
    // existing files and one free name.
    WriteText(folder + "/qlx530eed.mdt", "mine");
    fs::remove(folder + "/qlx530eed.txt");
    r = Run<ExportCommand>({"--printer", printer, folder});
    // Without --yes every clash is reported, one line each, and nothing is written: the foreign
    // .mdt keeps its text and the free .txt is not created either, so the check runs before any
    // file is written.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "labelmedia export: " + folder +
                         "/qlx530eed.mdt already exists; give --yes to replace it\n"
                         "labelmedia export: " +
                         folder + "/pdt4435.bin already exists; give --yes to replace it\n");
    EXPECT_EQ(ReadText(folder + "/qlx530eed.mdt"), "mine");
    EXPECT_FALSE(fs::exists(folder + "/qlx530eed.txt"));

    // With --yes the clashing files are replaced.
    r = Run<ExportCommand>({"--printer", printer, "--yes", folder});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(ReadText(folder + "/qlx530eed.mdt"), "mine");
}

TEST_F(ExchangeCliTest, ExportFailuresSayWhy) {
    const std::string folder = root / "backup";
    fs::create_directories(folder);
    WriteText(folder + "/qlx530eed.txt", "old");
    // Owner read only: with --yes the command tries to replace the file and must report why it
    // could not, leaving the old text.
    fs::permissions(folder + "/qlx530eed.txt", fs::perms::owner_read);
    Result r = Run<ExportCommand>({"--printer", printer, "--yes", folder});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "labelmedia export: export failed: " + folder +
                         "/qlx530eed.txt could not be written: the file is read-only\n");
    EXPECT_EQ(ReadText(folder + "/qlx530eed.txt"), "old");

    // A folder that does not exist and a printer name the printers.ini doesn't list both fail with
    // status 1 and a message naming the cause.
    r = Run<ExportCommand>({"--printer", printer, root / "absent"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is not a folder"), std::string::npos);
    r = Run<ExportCommand>({"--printer", "Nobody", folder});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "labelmedia export: no printer named 'Nobody'\n");
}

TEST_F(ExchangeCliTest, ImportWithoutYesOnlySaysWhatWouldChange) {
    const std::string chosen = root / "chosen.txt";
    // A source file with the demo header and one paper, which the preview compares against the
    // three installed ones.
    ASSERT_TRUE(WriteSourceFile(chosen, header, {MakePaper("Price 30x20", 513)}));
    const auto before = Snapshot(root / "demo/driver/3");
    // Without --yes import prints the change as a diff, each current paper with "-" and each
    // incoming one with "+", and the driver folder must stay byte for byte as before.
    Result r = Run<ImportCommand>({"--printer", printer, chosen});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "labelmedia import: " + chosen +
                         " holds papers for this printer; importing it would replace 3 of your "
                         "papers with 1:\n- Shelf 62x29\n- Tag 50x30\n- Roll 58\n+ Price 30x20\n"
                         "labelmedia import: nothing was changed; give --yes to import\n");
    EXPECT_EQ(Snapshot(root / "demo/driver/3"), before);

    // With --inch the preview shows the papers' inch names, for this paper the name followed by "
    // in".
    r = Run<ImportCommand>({"--printer", printer, "--inch", chosen});
    EXPECT_NE(r.out.find("+ Price 30x20 in\n"), std::string::npos) << r.out;

    // --yes is accepted after the file argument too; afterwards the driver's paper text equals the
    // chosen file byte for byte.
    r = Run<ImportCommand>({"--printer", printer, chosen, "--yes"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "labelmedia import: imported the papers: they are installed into the "
                     "printer driver\n");
    EXPECT_EQ(ReadText(Driver("qlx530eed.txt")), ReadText(chosen));
}

TEST_F(ExchangeCliTest, ImportOfAnotherModelIsRefusedAndChangesNothing) {
    const auto before = Snapshot(root / "demo/driver/3");
    // qlx520eed.txt lies in the same driver folder but names another table, so import must refuse
    // it with status 1, print nothing on standard output and leave the folder unchanged, with or
    // without --yes.
    for (const bool yes : {false, true}) {
        std::vector<std::string> args = {"--printer", printer, Driver("qlx520eed.txt")};
        if (yes) {
            args.push_back("--yes");
        }
        const Result r = Run<ImportCommand>(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "labelmedia import: not a paper definition file of this printer model: " +
                             Driver("qlx520eed.txt") +
                             " is for the table qlx520eed.mdt; this printer uses qlx530eed.mdt\n");
    }
    EXPECT_EQ(Snapshot(root / "demo/driver/3"), before);
}

// One save-printer-file case: `name` becomes the test's name suffix, `selection` goes between
// --printer NAME and the target path, and `errorStart` must be the start of standard error; an
// empty errorStart matches any error text.
struct PaperCase {
    const char* name;
    std::vector<std::string> selection;
    int status;
    const char* errorStart;
};

// Combines the exchange fixture's SetUp with a PaperCase parameter.
class SavePrinterFileCliTest : public ExchangeCliTest,
                               public ::testing::WithParamInterface<PaperCase> {};

TEST_P(SavePrinterFileCliTest, FindsThePaperByNameOrIndex) {
    const std::string target = root / "out.bin";
    // The target path goes last, after the printer and the case's selection.
    std::vector<std::string> args = {"--printer", printer};
    args.insert(args.end(), GetParam().selection.begin(), GetParam().selection.end());
    args.push_back(target);
    const Result r = Run<SavePrinterFileCommand>(args);
    EXPECT_EQ(r.status, GetParam().status) << r.err;
    // Only a prefix is compared, so a message may go on after the part that names the cause.
    EXPECT_EQ(r.err.substr(0, std::string(GetParam().errorStart).size()), GetParam().errorStart)
        << r.err;
    if (GetParam().status == 0) {
        const std::string bytes = ReadText(target);
        // At least 25 bytes, so the head, the two bytes from offset 9 and the four-byte tail
        // checked below lie apart.
        ASSERT_GT(bytes.size(), 24u);
        EXPECT_EQ(bytes.substr(0, 9), std::string("\x1B\x69\x61\x01\x1B\x69\x55\x4F\x10", 9));
        EXPECT_EQ(bytes.substr(9, 2), "\x35\x44");
        EXPECT_EQ(bytes.substr(bytes.size() - 4), "\x1B\x69\x61\xFF");
        EXPECT_EQ(r.out,
                  "labelmedia save-printer-file: saved the printer command file: " + target + "\n");
    } else {
        // A failing selection must not leave a target file behind.
        EXPECT_FALSE(fs::exists(target));
    }
}

// Names match exactly: the inch name needs --inch, "#N" picks the paper at list index N, and "#99"
// past the list or "#1x" that isn't a number fail with status 1; with no --paper the command
// reports a usage error, status 2. The lambda names each instance after PaperCase::name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavePrinterFileCliTest,
    ::testing::Values(
        PaperCase{"MillimetreName", {"--paper", "Tag 50x30"}, 0, ""},
        PaperCase{"InchName", {"--inch", "--paper", "Tag 50x30 in"}, 0, ""},
        PaperCase{"Index", {"--paper", "#0"}, 0, ""},
        PaperCase{"InchNameWithoutInch",
                  {"--paper", "Tag 50x30 in"},
                  1,
                  "labelmedia save-printer-file: no paper named 'Tag 50x30 in'"},
        PaperCase{"IndexBeyondTheList",
                  {"--paper", "#99"},
                  1,
                  "labelmedia save-printer-file: no paper #99"},
        PaperCase{
            "IndexNotANumber", {"--paper", "#1x"}, 1, "labelmedia save-printer-file: no paper #1x"},
        PaperCase{"NoPaper", {}, 2, "labelmedia save-printer-file: give --printer NAME"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExchangeCliTest, UsageErrorsAndHelp) {
    // Each bad command line goes through the dispatcher, whose first argument chooses the command,
    // and must fail with status 2 and that command's usage on standard error: no printer, no
    // folder, two folders, an option export lacks, --printer without a value, an unknown option,
    // and save-printer-file without a target.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"export"},
             {"export", "--printer", printer},
             {"export", "--printer", printer, "a", "b"},
             {"export", "--printer", printer, "--paper", "x", "dir"},
             {"import", "--printer"},
             {"import", "--printer", printer, "--force", "f"},
             {"save-printer-file", "--printer", printer, "--paper", "#0"}}) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(LabelMediaCommand::Run(args, out, err), 2) << args.size();
        EXPECT_NE(err.str().find("Usage: labelmedia " + args[0]), std::string::npos) << err.str();
    }
    // --help succeeds and standard output must begin with that command's usage; rfind at position
    // 0 tests only the start.
    for (const char* command : {"export", "import", "save-printer-file"}) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(LabelMediaCommand::Run({command, "--help"}, out, err), 0);
        EXPECT_EQ(out.str().rfind(std::string("Usage: labelmedia ") + command, 0), 0u);
    }
}

} // namespace
} // namespace qlx
