/*
 * Drives the labelmedia program against a private cupsd with two queues of one model and one queue
 * of another model, over a scratch copy of the driver folder. The tests add, edit, export, delete
 * and import a paper, then read each queue's installed PPD straight from cupsd's folder to check
 * that every queue of the model changed and the other queue did not. Further tests cover the unit
 * of the PPD names across refreshes, the ppd and printers commands with their exit codes, and how
 * MediaListRefresh reports queues it could not update. The last test covers a serial send that
 * moves its queue to file:/dev/null for the transfer.
 */
#include "platform/Process.h"
#include "platform/Spooler.h"
#include "support/FakeStrings.h"
#include "support/PrinterSimulator.h"
#include "support/PrivateCups.h"
#include "support/ScopedEnv.h"
#include "support/ScratchFolder.h"
#include "update/MediaListRefresh.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

namespace qlx {
namespace {

using testing::PrinterSimulator;
using testing::PrivateCups;
using testing::ReadText;
using testing::ScopedEnv;
using testing::ScratchFolder;
using testing::WriteText;

namespace fs = std::filesystem;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// A private cupsd with two queues of model qlx530e and one of another model, over a copy of
// the demo driver folder ($QLX_DRIVER_DIR); no printers file, so the programs use CUPS.
class MediaListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(cups_.Running()) << "cupsd did not start in " << cups_.Folder();
        // The driver folder is copied recursively, so the program's changes land in the scratch
        // folder and the demo folder stays as it was.
        fs::copy(Env("QLX_DEMO_DIR") + "/driver", folder_ / "driver", fs::copy_options::recursive);
        fs::create_directories(folder_ / "run");
        // The runtime folder is limited to its owner before XDG_RUNTIME_DIR points the program at
        // it.
        fs::permissions(folder_ / "run", fs::perms::owner_all);
        ASSERT_TRUE(cups_.AddQueue("Labels", "Quellix LT-5300E", "file:/dev/null"));
        ASSERT_TRUE(cups_.AddQueue("Spare", "Quellix LT-5300E", "file:/dev/null"));
        ASSERT_TRUE(cups_.AddQueue("Small", "Quellix LT-4100A", "file:/dev/null"));
    }

    // labelmedia with `input` on its standard input.
    Outcome Run(const std::vector<std::string>& args, const std::string& input = "",
                const std::function<void()>& whileWaiting = {}) {
        WriteText(folder_ / "stdin", input);
        // The sh script takes the three file paths as $1 to $3, shifts them away and execs
        // labelmedia with the remaining arguments, so its input comes from the stdin file and its
        // output and errors go to files in the scratch folder; "sh" fills $0.
        std::vector<std::string> argv = {"/bin/sh",
                                         "-c",
                                         "i=$1; o=$2; e=$3; shift 3; exec \"$@\" <\"$i\" >\"$o\" "
                                         "2>\"$e\"",
                                         "sh",
                                         folder_ / "stdin",
                                         folder_ / "stdout",
                                         folder_ / "stderr",
                                         Env("QLX_BIN_DIR") + "/labelmedia"};
        argv.insert(argv.end(), args.begin(), args.end());
        // whileWaiting goes to RunProcess; the serial test uses it to look at the queue while the
        // send is still running.
        const platform::ProcessResult result = platform::RunProcess(argv, whileWaiting);
        // A status of -1 means labelmedia never started; otherwise it is the exit code, read
        // together with both output files.
        return {result.started ? result.exitCode : -1, ReadText(folder_ / "stdout"),
                ReadText(folder_ / "stderr")};
    }

    // The PPD the private cupsd keeps for `queue`.
    std::string InstalledPpd(const std::string& queue) const {
        return ReadText(cups_.Folder() + "/etc/ppd/" + queue + ".ppd");
    }

    static bool PassesCupsTestPpd(const std::string& path) {
        // -q keeps cupstestppd quiet, so only the success of the run counts.
        return PrivateCups::Run({"/usr/bin/cupstestppd", "-q", path});
    }

    // The numbers of the line of `ppd` that starts with `start`, e.g. "*PaperDimension KEY/".
    static std::vector<double> Numbers(const std::string& ppd, const std::string& start) {
        // Searching for a newline before `start` matches only at the start of a line, not inside
        // another keyword's text.
        const size_t at = ppd.find("\n" + start);
        if (at == std::string::npos)
            return {};
        const size_t open = ppd.find('"', at);
        const size_t close = ppd.find('"', open + 1);
        // The numbers are read from the text between the first two quotes after the keyword;
        // reading stops at the first word that is not a number. For example, "175.748 283.465"
        // gives {175.748, 283.465}.
        std::istringstream in(ppd.substr(open + 1, close - open - 1));
        std::vector<double> numbers;
        for (double n = 0; in >> n;)
            numbers.push_back(n);
        return numbers;
    }

    PrivateCups cups_;
    ScratchFolder folder_;
    // These members are declared after folder_ because their values are built from its paths, and
    // members are initialised in declaration order.
    ScopedEnv noPrintersFile_{"QLX_PRINTERS", std::nullopt};
    ScopedEnv driverDir_{"QLX_DRIVER_DIR", folder_ / "driver"};
    ScopedEnv runtime_{"XDG_RUNTIME_DIR", folder_ / "run"};
};

TEST_F(MediaListTest, AddRefreshesEveryQueueOfTheModelAndDeleteTakesThePaperOut) {
    const std::string smallBefore = InstalledPpd("Small");
    Outcome r = Run({"add",     "--printer", "Labels",  "--name", "Shipping 62x100",
                     "--kind",  "die-cut",   "--width", "62",     "--length",
                     "100",     "--gap",     "3",       "--left", "3",
                     "--right", "3",         "--top",   "1.5",    "--bottom",
                     "1.5"});
    ASSERT_EQ(r.status, 0) << r.err;
    // An empty error output is what shows that no queue was reported as left out.
    EXPECT_EQ(r.err, "") << "every queue was refreshed";

    // Labels and Spare share a model, so adding to Labels must also reach Spare.
    for (const char* queue : {"Labels", "Spare"}) {
        const std::string ppd = InstalledPpd(queue);
        ASSERT_NE(ppd.find("*PageSize Shipping_62x100_"), std::string::npos) << queue << ppd;
        EXPECT_NE(ppd.find("*NickName: \"Quellix LT-5300E\""), std::string::npos);
        // 62 x 100 mm in points; the printable area is inside the margins of 3 and 1.5 mm.
        const auto dimension = Numbers(ppd, "*PaperDimension Shipping_62x100_");
        ASSERT_EQ(dimension.size(), 2u) << ppd;
        // Millimetres become points at 72/25.4; 62 mm is about 175.75 pt and 100 mm about 283.46
        // pt.
        EXPECT_NEAR(dimension[0], 62 * 72 / 25.4, 0.01);
        EXPECT_NEAR(dimension[1], 100 * 72 / 25.4, 0.01);
        const auto area = Numbers(ppd, "*ImageableArea Shipping_62x100_");
        ASSERT_EQ(area.size(), 4u) << ppd;
        // The four area numbers are left, bottom, right and top: 3 and 1.5 mm from the edges, then
        // 62 − 3 = 59 and 100 − 1.5 = 98.5 mm, each allowed 0.6 pt of rounding.
        EXPECT_NEAR(area[0], 3 * 72 / 25.4, 0.6);
        EXPECT_NEAR(area[1], 1.5 * 72 / 25.4, 0.6);
        EXPECT_NEAR(area[2], 59 * 72 / 25.4, 0.6);
        EXPECT_NEAR(area[3], 98.5 * 72 / 25.4, 0.6);
        // The paper's name is the text a print dialog shows.
        EXPECT_NE(ppd.find("/Shipping 62x100: \"<</PageSize["), std::string::npos);
        EXPECT_TRUE(PassesCupsTestPpd(cups_.Folder() + "/etc/ppd/" + queue + ".ppd")) << ppd;
    }
    EXPECT_EQ(InstalledPpd("Small"), smallBefore) << "another model's queue is left alone";

    // Overwrite (edit) and a backup for the import below.
    r = Run({"edit", "--printer", "Labels", "--paper", "Shipping 62x100", "--length", "102"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto edited = Numbers(InstalledPpd("Spare"), "*PaperDimension Shipping_62x100_");
    ASSERT_EQ(edited.size(), 2u);
    EXPECT_NEAR(edited[1], 102 * 72 / 25.4, 0.01);
    fs::create_directories(folder_ / "backup");
    // The export writes the user papers into the backup folder; the import below reads the
    // qlx530eed.txt file from there after the paper has been deleted.
    r = Run({"export", "--printer", "Labels", folder_ / "backup", "--yes"});
    ASSERT_EQ(r.status, 0) << r.err;

    r = Run({"delete", "--printer", "Labels", "--paper", "Shipping 62x100", "--yes"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* queue : {"Labels", "Spare"}) {
        const std::string ppd = InstalledPpd(queue);
        EXPECT_EQ(ppd.find("Shipping"), std::string::npos) << queue;
        // Deleting a user paper must leave the preset sizes in the PPD.
        EXPECT_NE(ppd.find("*PageSize 62mm_Continuous_257/"), std::string::npos) << "presets stay";
    }

    r = Run({"import", "--printer", "Spare", folder_ / "backup/qlx530eed.txt", "--yes"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The import targets Spare, but the paper must come back on Labels too.
    EXPECT_NE(InstalledPpd("Labels").find("/Shipping 62x100: "), std::string::npos)
        << "an import refreshes every queue of the model";
}

// A queue set up with the inch names keeps them through the refresh after an install; the
// others keep millimetres, and --mm or --inch decides when given.
TEST_F(MediaListTest, RefreshKeepsTheUnitOfTheQueuesNames) {
    // The inch PPD is generated and installed on Spare with lpadmin, so Spare starts with inch
    // names and Labels keeps the millimetre ones.
    Outcome r = Run({"ppd", "--printer", "Spare", "--inch"});
    ASSERT_EQ(r.status, 0) << r.err;
    WriteText(folder_ / "inch.ppd", r.out);
    ASSERT_TRUE(PrivateCups::Run({"/usr/sbin/lpadmin", "-p", "Spare", "-P", folder_ / "inch.ppd"}));
    std::string present;
    ASSERT_TRUE(platform::CreateCupsSpooler()->GetMediaList("Spare", present));
    // GetMediaList goes through the scheduler, yet must return exactly the file cupsd keeps for
    // the queue.
    EXPECT_EQ(present, InstalledPpd("Spare")) << "read back through the scheduler";
    std::string none;
    // An unknown queue gives false rather than an empty PPD.
    EXPECT_FALSE(platform::CreateCupsSpooler()->GetMediaList("Nowhere", none));

    const std::string inchName = "*PageSize 62mm_Continuous_257/2.44<22> Continuous:";
    const std::string mmName = "*PageSize 62mm_Continuous_257/62mm Continuous:";
    // Adding to Labels refreshes both queues of the model; each must keep its own unit, which the
    // loop below checks for the same preset name.
    r = Run({"add", "--printer", "Labels", "--name", "Shipping 62x100", "--kind", "die-cut",
             "--width", "62", "--length", "100", "--gap", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& [queue, name] : {std::pair{"Spare", inchName}, {"Labels", mmName}}) {
        const std::string ppd = InstalledPpd(queue);
        EXPECT_NE(ppd.find(name), std::string::npos) << queue << ppd;
        EXPECT_NE(ppd.find("/Shipping 62x100: "), std::string::npos) << queue;
    }

    // An explicit --mm or --inch overrides the queue's current unit.
    ASSERT_EQ(Run({"ppd", "--refresh", "--printer", "Spare", "--mm"}).status, 0);
    EXPECT_NE(InstalledPpd("Spare").find(mmName), std::string::npos);
    ASSERT_EQ(Run({"ppd", "--refresh", "--printer", "Labels", "--inch"}).status, 0);
    EXPECT_NE(InstalledPpd("Labels").find(inchName), std::string::npos);
    // With no unit flag, Labels keeps the inch names it was given by the previous refresh.
    ASSERT_EQ(Run({"ppd", "--refresh", "--printer", "Labels"}).status, 0);
    EXPECT_NE(InstalledPpd("Labels").find(inchName), std::string::npos);
}

TEST_F(MediaListTest, PpdAndPrintersCommands) {
    Outcome r = Run({"ppd", "--printer", "Labels", "--inch"});
    ASSERT_EQ(r.status, 0) << r.err;
    WriteText(folder_ / "labels.ppd", r.out);
    EXPECT_TRUE(PassesCupsTestPpd(folder_ / "labels.ppd")) << r.out;
    const Outcome byDriver = Run({"ppd", "--driver", "Quellix LT-5300E", "--inch"});
    EXPECT_EQ(byDriver.status, 0) << byDriver.err;
    // A lookup by queue and a lookup by that queue's driver name must give byte-for-byte the same
    // PPD.
    EXPECT_EQ(byDriver.out, r.out) << "the queue's driver decides, nothing else";
    EXPECT_NE(Run({"ppd", "--driver", "Quellix LT-5300E"}).out, r.out) << "mm names";

    const Outcome other = Run({"ppd", "--driver", "Some Laser 9"});
    // A driver of an unsupported model exits with 1 and names the reason; an unknown queue also
    // gives 1, and giving no queue or driver at all gives 2.
    EXPECT_EQ(other.status, 1);
    EXPECT_NE(other.err.find("not the driver of one of the supported models"), std::string::npos);
    EXPECT_EQ(Run({"ppd", "--printer", "Nowhere"}).status, 1);
    EXPECT_EQ(Run({"ppd"}).status, 2);

    r = Run({"printers"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Rows come tab-separated under a header, in queue-name order, each with the copied driver/3
    // folder as its driver folder.
    const std::string folder = folder_ / "driver/3";
    EXPECT_EQ(r.out,
              "name\tmodel\tdriver\tport\tkind\tdriver folder\n"
              "Labels\tqlx530e\tQuellix LT-5300E\tfile:/dev/null\tunsupported\t" +
                  folder + "\nSmall\tqlx410a\tQuellix LT-4100A\tfile:/dev/null\tunsupported\t" +
                  folder + "\nSpare\tqlx530e\tQuellix LT-5300E\tfile:/dev/null\tunsupported\t" +
                  folder + "\n");
}

// A queue that cannot be updated is named once in one message; the printers file refreshes
// nothing and runs nothing.
TEST_F(MediaListTest, QueuesLeftOutAreReportedOnce) {
    const auto spooler = platform::CreateCupsSpooler();
    // The helper given here cannot succeed, so every queue of the model is returned as not
    // refreshed, while the queue of the other model is not returned.
    const std::vector<std::string> failed =
        MediaListRefresh::Refresh(*spooler, "qlx530e", "/bin/false", {});
    EXPECT_EQ(failed, (std::vector<std::string>{"Labels", "Spare"}));
    // FakeStrings maps the not-refreshed message to "[%s]"; Report puts all the names, one per
    // line, into its single placeholder, so the two queues make "[Labels\nSpare]". An empty list
    // gives an empty report with no message at all.
    const testing::FakeStrings strings({{MediaListRefresh::kStringNotRefreshed, "[%s]"}}, "");
    EXPECT_EQ(MediaListRefresh::Report(failed, strings), "[Labels\nSpare]");
    EXPECT_EQ(MediaListRefresh::Report({}, strings), "");
    EXPECT_EQ(MediaListRefresh::Refresh(*spooler, "qlx530e", "/nonexistent/labelmedia", {}), failed)
        << "a helper that cannot start leaves them out too";

    // The file spooler keeps no media lists: it refuses to get or set one, and Refresh over it
    // returns no failed queues.
    WriteText(folder_ / "printers.ini", "[Printers]\nLabels=Quellix LT-5300E,USB001\n");
    const auto file = platform::CreateFileSpooler(folder_ / "printers.ini");
    EXPECT_FALSE(file->KeepsMediaLists());
    EXPECT_FALSE(file->SetMediaList("Labels", "*PPD-Adobe: \"4.3\"\n"));
    std::string ppd;
    EXPECT_FALSE(file->GetMediaList("Labels", ppd));
    EXPECT_TRUE(MediaListRefresh::Refresh(*file, "qlx530e", "/bin/false", {}).empty());

    // SetMediaList on an unknown CUPS queue must fail instead of creating that queue.
    EXPECT_FALSE(spooler->SetMediaList("Nowhere", "*PPD-Adobe: \"4.3\"\n"))
        << "no queue is created";
}

// A send over a serial queue moves the queue to file:/dev/null for the transfer and gives it
// its own device back afterwards, whether the printer took the definition or not. A stalled
// printer holds the transfer open long enough to look at the queue meanwhile.
TEST_F(MediaListTest, SerialSendMovesTheQueueToFileForTheTransfer) {
    // The stalled printer runs first, then one that answers; each gets a new pty, simulator and
    // queue.
    for (const bool stalled : {true, false}) {
        ScratchFolder line;
        PrinterSimulator printer("--serial", line / "pty",
                                 stalled ? std::vector<std::string>{"--stall"}
                                         : std::vector<std::string>{});
        ASSERT_TRUE(printer.Started());
        const std::string queue = stalled ? "Stalled" : "Serial";
        ASSERT_TRUE(
            cups_.AddQueue(queue, "Quellix LT-5300E", "serial:" + (line / "pty") + "?baud=115200"));
        // This is the port the queue must report once the send is over, whatever its outcome.
        const std::string own = "COM:" + (line / "pty");

        std::set<std::string> seen;
        // Each poll asks a new spooler for the queue's port and keeps the distinct values in
        // `seen`.
        const Outcome r = Run({"send", "--printer", queue, "--paper", "62mm Continuous"}, "", [&] {
            std::string port;
            if (platform::CreateCupsSpooler()->GetPort(queue, port))
                seen.insert(port);
        });
        if (stalled) {
            // The stalled send fails with 1, and at some poll the queue must have been on
            // file:/dev/null.
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_TRUE(seen.count("file:/dev/null") == 1)
                << "moved during the transfer; seen: " << ::testing::PrintToString(seen);
        } else {
            ASSERT_EQ(r.status, 0) << r.err;
            // The answering printer's first log line must show that it accepted the definition.
            ASSERT_TRUE(printer.WaitForLines(1));
            EXPECT_NE(printer.LogLines()[0].find("\"ok\":true"), std::string::npos)
                << printer.Log();
        }
        std::string after;
        // In both cases the queue ends on its own serial device again.
        ASSERT_TRUE(platform::CreateCupsSpooler()->GetPort(queue, after));
        EXPECT_EQ(after, own) << queue;
    }
}

} // namespace
} // namespace qlx
