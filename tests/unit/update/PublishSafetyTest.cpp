// Faults a hostile environment injects into a publication: a private folder that is not
// private, tools that hang, die or write garbage, a second publisher, another program that
// changed the installed source, and temporaries left by a killed publication.
#include "platform/FolderLock.h"
#include "support/ScratchFolder.h"
#include "update/DriverFolderGuard.h"
#include "update/PublishDefinitions.h"
#include "update/SourceFingerprint.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace qlx {
namespace {

using testing::ReadText;
using testing::ScratchFolder;
using testing::WriteScript;
using testing::WriteText;

namespace fs = std::filesystem;

// QLX_TEST_DATA overrides the relative default data root.
std::string DriverData(const std::string& name) {
    const char* root = std::getenv("QLX_TEST_DATA");
    return std::string(root != nullptr ? root : "tests/data") + "/driver/" + name;
}

// Touching "ran" next to the scripts lets a test prove that the compiler never started.
const std::string kRecordRun = "touch \"$(dirname \"$0\")/ran\"\n";
const std::string kCompiler = kRecordRun + "cp \"$(dirname \"$0\")/table.fixture\" \"$4\"\n";
const std::string kConverter = "cp \"$(dirname \"$0\")/printer.fixture\" \"$2\"\n";

class PublishSafetyTest : public ::testing::Test {
protected:
    // SetUp installs working tools and writes "old" into all three installed files, which gives
    // ExpectUntouched its baseline.
    void SetUp() override {
        ASSERT_FALSE(root.path().empty());
        fs::create_directories(programs);
        fs::create_directories(temp);
        // Mode 0700 makes the temporary folder private, which a publication requires before it
        // runs anything.
        fs::permissions(temp, fs::perms::owner_all);
        fs::create_directories(driver);
        fs::copy_file(DriverData("presets-qlx530e.mdt"), programs + "/table.fixture");
        fs::copy_file(DriverData("presets-qlx530e-pdt.bin"), programs + "/printer.fixture");
        environment.programFolder = programs;
        environment.tempFolder = temp;
        environment.modelCode = "qlx530e";
        environment.header.bySeriesCode = "0x12";
        environment.header.byModelCode = "0x34";
        Tools(kCompiler, kConverter);
        for (const char* name : {"qlx530eed.txt", "qlx530eed.mdt", "pdt3412.bin"}) {
            WriteText(Installed(name), "old");
        }
    }
    void Tools(const std::string& compiler, const std::string& converter) {
        WriteScript(programs + "/qlx5sRpc", compiler);
        WriteScript(programs + "/qlx5sRcv", converter);
    }
    // By default this publishes "new" with the Add variant into the driver folder.
    PublishOutcome Publish(const std::string& text = "new",
                           PublishVariant variant = PublishVariant::Add) {
        return PublishDefinitions(
            environment, variant,
            [text](const std::string& path) {
                WriteText(path, text);
                return true;
            },
            driver);
    }
    std::string Installed(const std::string& name) const { return driver + "/" + name; }
    void ExpectUntouched() const {
        for (const char* name : {"qlx530eed.txt", "qlx530eed.mdt", "pdt3412.bin"}) {
            EXPECT_EQ(ReadText(Installed(name)), "old") << name;
        }
    }

    ScratchFolder root;
    std::string programs = root / "bin";
    std::string temp = root / "tmp/";
    std::string driver = root / "driver";
    PublishEnvironment environment;
};

TEST_F(PublishSafetyTest, RefusesAFolderThatIsNotPrivateAndRunsNothing) {
    // A 0755 folder is not private. It must be refused by its mode, and the test checks that
    // nothing is written into it.
    fs::create_directories(root / "open");
    fs::permissions(root / "open", fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    // The link points at the private temporary folder and is still refused, because the link
    // itself is the folder named.
    fs::create_symlink(temp, root / "link");
    const struct {
        std::string folder;
        const char* says;
    } cases[] = {
        {"", "No private temporary folder"},
        {root / "open/", "its mode is 0755"},
        {root / "link/", "symbolic link"},
        {root / "missing/", "No such file"},
        {"relative/", "No private temporary folder"},
    };
    for (const auto& c : cases) {
        environment.tempFolder = c.folder;
        const PublishOutcome outcome = Publish();
        EXPECT_FALSE(outcome.ok) << c.folder;
        EXPECT_NE(outcome.problem.find(c.says), std::string::npos) << outcome.problem;
        // Absolute folders must be named in the problem without their trailing slash, so
        // root/open/ is reported as root/open.
        if (!c.folder.empty() && c.folder[0] == '/') {
            const std::string named = c.folder.substr(0, c.folder.size() - 1);
            EXPECT_NE(outcome.problem.find(named), std::string::npos) << outcome.problem;
        }
        // The absence of "ran" shows that the refusal happens before the compiler starts.
        EXPECT_FALSE(fs::exists(programs + "/ran"));
        ExpectUntouched();
    }
    EXPECT_TRUE(fs::is_empty(root / "open"));
}

TEST_F(PublishSafetyTest, ToolsThatHangDieOrWriteGarbageFailBeforeAnythingIsInstalled) {
    // With a 300 ms limit, "exec sleep 30" makes the shell itself become the sleeping process, so
    // stopping the tool ends the sleep as well.
    environment.toolTimeLimit = std::chrono::milliseconds(300);
    const struct {
        std::string compiler;
        std::string converter;
        const char* says;
    } cases[] = {
        {"exec sleep 30\n", kConverter, "did not finish within"},
        {kCompiler, "exec sleep 30\n", "did not finish within"},
        {kCompiler, "head -c 24 \"$(dirname \"$0\")/printer.fixture\" > \"$2\"; kill -9 $$\n",
         "signal 9"},
        {kCompiler + "kill -TERM $$\n", kConverter, "signal 15"},
        {"printf garbage > \"$4\"\n", kConverter, "table that cannot be read"},
        {kCompiler, "printf garbage > \"$2\"\n", "printer file that cannot be read"},
        {kCompiler, "head -c 40 \"$(dirname \"$0\")/printer.fixture\" > \"$2\"\n",
         "printer file that cannot be read"},
    };
    for (const auto& c : cases) {
        Tools(c.compiler, c.converter);
        const auto started = std::chrono::steady_clock::now();
        const PublishOutcome outcome = Publish();
        // The 20-second bound lies far above the limit but below the 30-second sleep, so a tool
        // left running would fail this check.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
        EXPECT_FALSE(outcome.ok) << c.says;
        EXPECT_NE(outcome.problem.find(c.says), std::string::npos) << outcome.problem;
        ExpectUntouched();
        // Send hands on no printer file either.
        const PublishOutcome sent = Publish("new", PublishVariant::Send);
        EXPECT_FALSE(sent.ok) << c.says;
    }
}

// The first publication backs up "old". The backup is then made read-only, and the second
// publication must still replace it with "first".
TEST_F(PublishSafetyTest, KeepsThePreviousSourceAsBackupReplacingAReadOnlyOne) {
    ASSERT_TRUE(Publish("first").ok);
    EXPECT_EQ(ReadText(Installed("qlx530eed.txt.bak")), "old");
    fs::permissions(Installed("qlx530eed.txt.bak"), fs::perms::owner_read);
    ASSERT_TRUE(Publish("second").ok);
    EXPECT_EQ(ReadText(Installed("qlx530eed.txt.bak")), "first");
    EXPECT_EQ(ReadText(Installed("qlx530eed.txt")), "second");
}

TEST_F(PublishSafetyTest, ASourceChangedByAnotherProgramIsNotOverwritten) {
    // The publisher believes it loaded "old", but the file now holds "From B". The fingerprints
    // differ, so nothing is written and no backup is made.
    environment.loadedUserSource = FingerprintOf("old");
    WriteText(Installed("qlx530eed.txt"), "From B");
    const PublishOutcome outcome = Publish("From A");
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.sourceChangedElsewhere);
    EXPECT_NE(outcome.problem.find("Another program changed"), std::string::npos);
    EXPECT_EQ(ReadText(Installed("qlx530eed.txt")), "From B");
    EXPECT_FALSE(fs::exists(Installed("qlx530eed.txt.bak")));
    // Loaded as it is now, the publication goes through.
    environment.loadedUserSource = FingerprintOfFile(Installed("qlx530eed.txt"));
    EXPECT_TRUE(Publish("From A").ok);
    EXPECT_EQ(ReadText(Installed("qlx530eed.txt")), "From A");
}

// Strays are hidden files named "." plus an installed file's name plus ".tmp" plus six characters.
// The kept files have another base name, an eight-character suffix, or no leading dot.
TEST_F(PublishSafetyTest, RemovesOnlyStrayTemporariesOfTheInstalledFiles) {
    const std::string strays[] = {".qlx530eed.txt.tmpAbC123", ".qlx530eed.mdt.tmp000000",
                                  ".pdt3412.bin.tmpzzzzzz"};
    const std::string kept[] = {".other.tmpAbC123", ".qlx530eed.txt.tmpToolong1", "notes.txt"};
    for (const auto& name : strays) {
        WriteText(Installed(name), "stray");
    }
    for (const auto& name : kept) {
        WriteText(Installed(name), "kept");
    }
    ASSERT_TRUE(Publish().ok);
    for (const auto& name : strays) {
        EXPECT_FALSE(fs::exists(Installed(name))) << name;
    }
    for (const auto& name : kept) {
        EXPECT_TRUE(fs::exists(Installed(name))) << name;
    }
}

TEST_F(PublishSafetyTest, APublicationWaitsForTheFolderLock) {
    std::string problem;
    // The first Acquire holds the folder's lock for the whole test until held is reset.
    auto held = platform::FolderLock::Acquire(driver, {}, {}, problem);
    ASSERT_TRUE(held) << problem;
    // Another holder makes a try without waiting fail, naming the folder.
    EXPECT_FALSE(platform::FolderLock::Acquire(driver, {}, {}, problem));
    EXPECT_NE(problem.find(driver), std::string::npos);
    int waits = 0;
    // On the 20th wait the callback drops the held lock, which lets the blocked publication take
    // the lock and go on.
    environment.whileWaiting = [&] {
        if (++waits == 20) {
            held.reset(); // the other publisher finishes
        }
    };
    const auto outcome = Publish("after the other");
    EXPECT_TRUE(outcome.ok) << outcome.problem;
    // At least 20 waits show that the publication waited for the lock rather than failing at once.
    EXPECT_GE(waits, 20);
    EXPECT_EQ(ReadText(Installed("qlx530eed.txt")), "after the other");
}

// Two publishers of one folder, each checking that the source is the one it last saw: every
// round exactly one of them installs, the other is told, and no update is lost.
TEST_F(PublishSafetyTest, TwoPublishersNeverLoseAnUpdate) {
    // Both publishers start from the fingerprint of "old", which matches the file SetUp wrote.
    std::string seen[2] = {FingerprintOf("old"), FingerprintOf("old")};
    int installed = 0;
    int refused = 0;
    for (int round = 0; round < 5; ++round) {
        PublishOutcome outcomes[2];
        std::thread threads[2];
        for (int who = 0; who < 2; ++who) {
            // Each thread copies the environment so its loadedUserSource is its own. The round,
            // seen and outcomes are captured by reference, which holds because both threads are
            // joined before they are read again.
            threads[who] = std::thread([&, who] {
                PublishEnvironment mine = environment;
                mine.loadedUserSource = seen[who];
                const std::string text =
                    "round " + std::to_string(round) + " by " + std::to_string(who);
                outcomes[who] = PublishDefinitions(
                    mine, PublishVariant::Add,
                    [text](const std::string& path) {
                        WriteText(path, text);
                        return true;
                    },
                    driver);
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        for (int who = 0; who < 2; ++who) {
            installed += outcomes[who].ok ? 1 : 0;
            refused += outcomes[who].sourceChangedElsewhere ? 1 : 0;
            // Every outcome must be either an install or a refusal for a changed source, never any
            // other failure.
            EXPECT_TRUE(outcomes[who].ok || outcomes[who].sourceChangedElsewhere)
                << outcomes[who].problem;
            // Each reloads what is installed now, as the window does.
            seen[who] = FingerprintOfFile(Installed("qlx530eed.txt"));
        }
    }
    // Over five rounds, one install and one refusal per round give five of each.
    EXPECT_EQ(installed, 5);
    EXPECT_EQ(refused, 5);
}

} // namespace
} // namespace qlx
