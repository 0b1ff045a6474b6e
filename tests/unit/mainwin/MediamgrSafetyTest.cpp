// The main window never loses papers silently: it says which sections saving would drop, and
// when another program changed the installed source it says so and reads it again instead
// of overwriting it.
#include "support/FakeStrings.h"
#include "support/Papers.h"
#include "support/RecordingSink.h"

#include "mainwin/MediamgrModel.h"
#include "papers/MdtSource.h"
#include "support/ScratchFolder.h"
#include "update/DriverFolderGuard.h"
#include "update/SourceFingerprint.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qlx {
namespace {

using testing::ScratchFolder;
using testing::WriteText;

using testing::FakeStrings;
using testing::MakePaper;
using testing::RecordingSink;

// Fixture with a real preset source and a publisher that refuses to write when the installed user
// source differs from what the model loaded.
class MediamgrSafetyTest : public ::testing::Test {
protected:
    FakeStrings strings = testing::MainWindowStrings();
    RecordingSink sink;
    ScratchFolder temp;
    MainWindowSetup setup;
    MdtHeader header;
    // Counts publisher calls.
    int publications = 0;

    void SetUp() override {
        std::filesystem::create_directories(temp / "bin");
        std::filesystem::create_directories(temp / "driver/3");
        setup.modelCode = "qlx530e";
        setup.programFolder = temp / "bin";
        setup.driverFolder = temp / "driver/3";
        WriteText(temp / "bin/qlx5sRpc", "#!/bin/sh\n");
        WriteText(temp / "bin/qlx5sRcv", "#!/bin/sh\n");
        header.FormatVersion = header.ModelVersion = "1.00";
        header.bySeriesCode = "0x12";
        header.byModelCode = "0x34";
        ASSERT_TRUE(
            WriteSourceFile(temp / "driver/3/qlx530ead.txt", header, {MakePaper("Preset", 256)}));
    }
    // Installed user source: the publisher writes here, and the tests plant changed content here.
    std::string UserPath() const { return temp / "driver/3/qlx530eed.txt"; }

    // Installs what the writer gives unless the installed source is no longer the one the
    // window loaded, as the driver update does under its folder lock.
    MediamgrModel::Publisher Publisher() {
        return [this](const PublishEnvironment& environment, PublishVariant,
                      const SourceWriter& writer, const std::string&) {
            ++publications;
            PublishOutcome outcome;
            // Compares the file on disk with the fingerprint the model recorded when it loaded.
            // Any non-empty problem text means they differ, and nothing is written.
            outcome.problem =
                DriverFolderGuard::CheckUnchanged(UserPath(), environment.loadedUserSource);
            if (!outcome.problem.empty()) {
                outcome.sourceChangedElsewhere = true;
                return outcome;
            }
            // Writes straight to the installed path; ok is whatever the model's writer returns.
            outcome.ok = writer(UserPath());
            return outcome;
        };
    }
};

TEST_F(MediamgrSafetyTest, StartUpSaysWhichSectionsSavingWouldDrop) {
    // Starts from a source holding only the header, then appends sections 0, 1 and 3, leaving out
    // number 2.
    std::string text = *FormatSourceText(header, {});
    for (const auto& [number, name] : {std::pair{0, "Zero"}, {1, "Bad"}, {3, "Three"}}) {
        const PaperDef paper = MakePaper(name, static_cast<int16_t>(513 + number));
        ASSERT_TRUE(WritePaperSection(paper, number, text));
    }
    // 18 is the length of "szPaperName_mm=Bad". Replacing it with a lone 0xFF byte leaves a name
    // that is not valid UTF-8, so section 1 cannot be read.
    text.replace(text.find("szPaperName_mm=Bad"), 18, "szPaperName_mm=\xff");
    WriteText(UserPath(), text);
    MediamgrModel model(strings, sink, Publisher());
    ASSERT_TRUE(model.Initialise(setup));
    // Only section 0 loads. The message still counts section 3 among the unread, though its paper
    // is whole, and names the .bak path beside the source.
    EXPECT_EQ(model.DisplayNames(), (std::vector<std::string>{"Preset", "Zero"}));
    ASSERT_EQ(sink.shown.size(), 1u);
    const std::string& said = sink.shown[0].text;
    EXPECT_NE(said.find("2 sections of " + UserPath() + " unread"), std::string::npos) << said;
    EXPECT_NE(said.find("[Paper01]"), std::string::npos) << said;
    EXPECT_NE(said.find("[Paper03]"), std::string::npos) << said;
    EXPECT_NE(said.find("Saving will drop them"), std::string::npos) << said;
    EXPECT_NE(said.find(UserPath() + ".bak"), std::string::npos) << said;
}

TEST_F(MediamgrSafetyTest, ASourceChangedByAnotherWindowIsReadAgainNotOverwritten) {
    ASSERT_TRUE(
        WriteSourceFile(UserPath(), header, {MakePaper("Mine", 513), MakePaper("Old", 514)}));
    MediamgrModel model(strings, sink, Publisher());
    ASSERT_TRUE(model.Initialise(setup));
    // Initialise records the fingerprint of the user source it read, and every later publication
    // is checked against it.
    EXPECT_EQ(model.Environment().loadedUserSource, FingerprintOfFile(UserPath()));

    // Window B adds a paper meanwhile.
    ASSERT_TRUE(
        WriteSourceFile(UserPath(), header,
                        {MakePaper("Mine", 513), MakePaper("Old", 514), MakePaper("From B", 515)}));
    sink.answers = {true};
    // Index 2 is "Old" because the single preset takes index 0.
    model.ShowSelectedPaper(2); // "Old"
    const auto outcome = model.Delete();
    EXPECT_FALSE(outcome.published);
    ASSERT_EQ(sink.shown.size(), 2u);
    EXPECT_EQ(sink.shown[1].icon, MessageIcon::Error);
    EXPECT_NE(sink.shown[1].text.find("Copy failed.\n\nAnother program changed"), std::string::npos)
        << sink.shown[1].text;
    // After the refusal the model reads the source again and picks up B's paper, while the file on
    // disk still holds B's three papers.
    EXPECT_EQ(model.DisplayNames(), (std::vector<std::string>{"Preset", "Mine", "Old", "From B"}));
    EXPECT_EQ(LoadSourceFile(UserPath(), false).papers.size(), 3u);

    // Now that it holds what is installed, the next delete goes through and keeps B's paper.
    model.ShowSelectedPaper(2);
    sink.answers = {true};
    EXPECT_TRUE(model.Delete().published);
    const SourceFile installed = LoadSourceFile(UserPath(), false);
    ASSERT_EQ(installed.papers.size(), 2u);
    // B's paper survives as the second of the two papers left.
    EXPECT_EQ(TextCodec::ToUtf8(installed.papers[1].szPaperName_mm), "From B");
    // And its own save is no change by another program.
    EXPECT_FALSE(model.ReloadIfChangedElsewhere());
}

TEST_F(MediamgrSafetyTest, StartUpSweepsTemporariesAKilledPublicationLeft) {
    ASSERT_TRUE(WriteSourceFile(UserPath(), header, {MakePaper("Mine", 513)}));
    // Two temporaries are named after this model's user source and one after an unrelated file;
    // start-up removes only the first two.
    const std::string stray = temp / "driver/3/.qlx530eed.mdt.tmpK1ll3d";
    const std::string backupStray = temp / "driver/3/.qlx530eed.txt.bak.tmpK1ll3d";
    const std::string foreign = temp / "driver/3/.notes.txt.tmpK1ll3d";
    for (const auto& path : {stray, backupStray, foreign}) {
        WriteText(path, "half");
    }
    MediamgrModel model(strings, sink, Publisher());
    ASSERT_TRUE(model.Initialise(setup));
    EXPECT_FALSE(std::filesystem::exists(stray));
    EXPECT_FALSE(std::filesystem::exists(backupStray));
    EXPECT_TRUE(std::filesystem::exists(foreign));
}

} // namespace
} // namespace qlx
