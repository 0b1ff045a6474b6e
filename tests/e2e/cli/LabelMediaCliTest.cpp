/*
 * Runs the built labelmedia program as a child process against a spooler file and driver folder
 * made in a scratch folder, and checks the list, lint and normalize commands by their exit status
 * and exact output. Each run goes through /bin/sh and env, so the program's streams land in files
 * and settings such as QLX_PRINTERS reach only that child. The last test calls the command
 * dispatcher in-process instead, for help and bad arguments.
 */
#include "cli/LabelMediaCommand.h"
#include "papers/MdtSource.h"
#include "platform/Process.h"
#include "support/FakeStrings.h"
#include "support/Papers.h"
#include "support/RecordingSink.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace qlx {
namespace {

using testing::DataPath;
using testing::ReadText;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built program with `env` settings, capturing both streams.
Outcome RunLabelMedia(const testing::ScratchFolder& dir, const std::vector<std::string>& env,
                      const std::vector<std::string>& args) {
    // Without QLX_BIN_DIR the program is looked for in bin under the current folder.
    const char* binDir = std::getenv("QLX_BIN_DIR");
    // sh takes the two output paths as $1 and $2 ("sh" fills $0), shifts them away and execs the
    // rest: env adds the given settings and starts labelmedia with the args, its streams
    // redirected to the files. exec makes the program's exit code the shell's.
    std::vector<std::string> argv = {
        "/bin/sh", "-c",           "o=$1; e=$2; shift 2; exec \"$@\" >\"$o\" 2>\"$e\"",
        "sh",      dir / "stdout", dir / "stderr",
        "env"};
    argv.insert(argv.end(), env.begin(), env.end());
    argv.push_back(std::string(binDir != nullptr ? binDir : "bin") + "/labelmedia");
    argv.insert(argv.end(), args.begin(), args.end());
    const platform::ProcessResult result = platform::RunProcess(argv);
    Outcome outcome;
    // A process that could not start reads as status -1, which no test expects.
    outcome.status = result.started ? result.exitCode : -1;
    // The redirections truncate both files on every run, so several runs can share one scratch
    // folder and each reads only its own output.
    outcome.out = ReadText(dir / "stdout");
    outcome.err = ReadText(dir / "stderr");
    return outcome;
}

// A spooler file and driver folder holding the fixtures under the names the model needs,
// spelled in other cases than asked for.
std::string MakeSpooler(const testing::ScratchFolder& dir, const std::string& presets,
                        const std::string& user) {
    std::filesystem::create_directories(dir / "drv/3");
    std::filesystem::copy_file(presets, dir / "drv/3/QLX530EAD.TXT");
    std::filesystem::copy_file(user, dir / "drv/3/qlx530eed.txt");
    // DriverDirectory names the drv folder made above, next to printers.ini; "Labels" has a driver
    // of the supported model spelled in lower case, while "Other" has a laser printer's driver,
    // used to check refusal.
    testing::WriteText(dir / "printers.ini",
                       "[Spooler]\nDriverDirectory=drv\n[Printers]\n"
                       "Labels=quellix LT-5300e,USB001\nOther=Office Laser,LPT1\n");
    // Returns the whole setting for RunLabelMedia's env list, not the path alone.
    return "QLX_PRINTERS=" + dir / "printers.ini";
}

TEST(LabelMediaCliTest, ListShowsWhatTheMainDialogShows) {
    testing::ScratchFolder dir;
    const std::string env =
        MakeSpooler(dir, DataPath("papers/presets.txt"), DataPath("papers/user.txt"));
    // Columns are tab-separated: list index, name, width, length, energy and origin; presets come
    // first, then the user's papers, and a roll shows "--" for its length.
    const Outcome mm = RunLabelMedia(dir, {env}, {"list", "--printer", "Labels"});
    EXPECT_EQ(mm.status, 0) << mm.err;
    EXPECT_EQ(mm.out, "#\tname\twidth\tlength\tenergy\torigin\n"
                      "0\tPreset Roll 62 mm\t50.0 mm\t-- mm\t2\tpreset\n"
                      "1\tPreset 29x90 mm\t29.0 mm\t90.0 mm\t4\tpreset\n"
                      "2\tPreset 17x54 mm\t17.0 mm\t54.0 mm\t3\tpreset\n"
                      "3\tShipping 50x30 mm\t50.0 mm\t30.0 mm\t3\tuser\n"
                      "4\tBlack mark 40x60 mm\t40.0 mm\t60.0 mm\t3\tuser\n"
                      "5\tProtected 30x20 mm\t50.0 mm\t30.0 mm\t255\tprotected\n"
                      "6\tRoll 58 mm\t50.0 mm\t-- mm\t3\tuser\n");
    // In inches names end in "in" and sizes take two decimals: 40 mm / 25.4 = 1.575 gives 1.57, 60
    // mm gives 2.36 and the roll's 50 mm width gives 1.97.
    const Outcome inch = RunLabelMedia(dir, {env}, {"list", "--inch", "--printer", "Labels"});
    EXPECT_EQ(inch.status, 0);
    EXPECT_NE(inch.out.find("4\tBlack mark 40x60 in\t1.57 \"\t2.36 \"\t3\tuser\n"),
              std::string::npos)
        << inch.out;
    EXPECT_NE(inch.out.find("0\tPreset Roll 62 in\t1.97 \"\t-- \"\t2\tpreset\n"),
              std::string::npos);

    const Outcome unknown =
        RunLabelMedia(dir, {env}, {"list", "--printer", "labels"}); // names are exact
    // An unknown printer, a printer of another model and a missing printers.ini all fail with
    // status 2; for the other model the error names its driver.
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("no printer named 'labels'"), std::string::npos);
    const Outcome other = RunLabelMedia(dir, {env}, {"list", "--printer", "Other"});
    EXPECT_EQ(other.status, 2);
    EXPECT_NE(other.err.find("Office Laser"), std::string::npos);
    const Outcome noSpooler =
        RunLabelMedia(dir, {"QLX_PRINTERS=" + dir / "none.ini"}, {"list", "--printer", "Labels"});
    EXPECT_EQ(noSpooler.status, 2);
    EXPECT_FALSE(noSpooler.err.empty());
}

TEST(LabelMediaCliTest, ListReportsAFullListOnStandardError) {
    testing::ScratchFolder dir;
    std::vector<PaperDef> presets;
    // One hundred generated presets, P0 to P99, with numbers 257 to 356.
    for (int i = 0; i < 100; ++i) {
        std::string name(1, 'P'); // not "P" + ...: GCC 12 warns wrongly on that at -O3
        name += std::to_string(i);
        presets.push_back(testing::MakeSourcePaper(name, static_cast<int16_t>(257 + i)));
    }
    // A default header is enough for the presets file here.
    ASSERT_TRUE(WriteSourceFile(dir / "presets.txt", MdtHeader{}, presets));
    const std::string env = MakeSpooler(dir, dir / "presets.txt", DataPath("papers/user.txt"));
    // The list then ends at index 99 with no user paper in it, still with status 0, and standard
    // error names the count of 100 papers.
    const Outcome full = RunLabelMedia(dir, {env}, {"list", "--printer", "Labels"});
    EXPECT_EQ(full.status, 0);
    EXPECT_NE(full.out.find("\n99\tP99\t"), std::string::npos);
    EXPECT_EQ(full.out.find("Shipping"), std::string::npos);
    EXPECT_NE(full.err.find("100 papers"), std::string::npos) << full.err;
}

TEST(LabelMediaCliTest, LintReportsWhereLoadingStops) {
    testing::ScratchFolder dir;
    // lint takes several files; on a clean run each loaded section is reported with its section
    // and paper name.
    const Outcome clean = RunLabelMedia(
        dir, {}, {"lint", DataPath("papers/user.txt"), DataPath("papers/presets.txt")});
    EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
    EXPECT_NE(clean.out.find("user.txt: [Paper01] loaded: Black mark 40x60 mm\n"),
              std::string::npos);

    // A missing required key stops loading at that section: status 1, the section's line, and a
    // summary of how many sections loaded before the stop.
    const Outcome stopped = RunLabelMedia(
        dir, {}, {"lint", DataPath("papers/user.txt"), DataPath("papers/missing_keys.txt")});
    EXPECT_EQ(stopped.status, 1);
    EXPECT_NE(
        stopped.out.find(
            "missing_keys.txt: error: [Paper01] (line 90): missing required key MediaAtrInfo; "
            "loading stops here\n"),
        std::string::npos)
        << stopped.out;
    EXPECT_NE(stopped.out.find("missing_keys.txt: 1 of 2 sections loaded, stopped at [Paper01]\n"),
              std::string::npos);

    // A name over 31 characters is a finding with status 1.
    const Outcome names = RunLabelMedia(dir, {}, {"lint", DataPath("papers/name_limits.txt")});
    EXPECT_EQ(names.status, 1);
    EXPECT_NE(names.out.find("szPaperName_mm is longer than 31 characters"), std::string::npos);

    // A file that cannot be read is status 2, reported on standard error, unlike findings in a
    // readable file.
    const Outcome missing = RunLabelMedia(dir, {}, {"lint", dir / "absent.txt"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("absent.txt: error:"), std::string::npos);

    // Malformed bytes with no valid header; the explicit length of 40 is the literal's byte count.
    // lint reports a header error with status 1.
    testing::WriteText(dir / "garbage.txt",
                       std::string("\x01\xFF[Paper00\r\n=\n[Paper00]\nszPaperName_mm=\xC3", 40));
    const Outcome garbage = RunLabelMedia(dir, {}, {"lint", dir / "garbage.txt"});
    EXPECT_EQ(garbage.status, 1);
    EXPECT_NE(garbage.out.find("error: header:"), std::string::npos);
}

TEST(LabelMediaCliTest, NormalizeWritesWhatTheProgramWrites) {
    testing::ScratchFolder dir;
    // normalize prints the file as the program writes it; user.expected.txt holds that text.
    const Outcome same = RunLabelMedia(dir, {}, {"normalize", DataPath("papers/user.txt")});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, ReadText(DataPath("papers/user.expected.txt")));

    // When loading stops, normalize still prints the sections loaded before the stop, with CRLF
    // line ends, exits 1 and names the stopping section on standard error.
    const Outcome partial =
        RunLabelMedia(dir, {}, {"normalize", DataPath("papers/missing_keys.txt")});
    EXPECT_EQ(partial.status, 1);
    EXPECT_NE(partial.out.find("[Paper00]\r\n"), std::string::npos);
    EXPECT_EQ(partial.out.find("[Paper01]"), std::string::npos);
    EXPECT_NE(partial.err.find("missing_keys.txt: [Paper01]"), std::string::npos) << partial.err;

    // No file and an unreadable file both fail with status 2.
    EXPECT_EQ(RunLabelMedia(dir, {}, {"normalize"}).status, 2);
    EXPECT_EQ(RunLabelMedia(dir, {}, {"normalize", dir / "absent.txt"}).status, 2);
}

TEST(LabelMediaCliTest, HelpAndBadArguments) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* inOut;
    };
    // An empty inOut matches any standard output, since find of an empty string always succeeds at
    // 0; failing cases must write something to standard error.
    const Case cases[] = {
        {{"--help"}, 0, "Usage: labelmedia COMMAND"},
        {{"list", "--help"}, 0, "Usage: labelmedia list"},
        {{"lint", "--help"}, 0, "Usage: labelmedia lint"},
        {{"normalize", "--help"}, 0, "Usage: labelmedia normalize"},
        {{}, 2, ""},
        {{"frobnicate"}, 2, ""},
        {{"list"}, 2, ""},
        {{"list", "--printer"}, 2, ""},
        {{"lint"}, 2, ""},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(LabelMediaCommand::Run(c.args, out, err), c.status);
        EXPECT_NE(out.str().find(c.inOut), std::string::npos);
        if (c.status != 0) {
            EXPECT_FALSE(err.str().empty());
        }
    }
}

} // namespace
} // namespace qlx
