// Export, import and Save printer file with the real driver tools over a copy of the demo
// driver folder.

#include "ByteOrder.h"
#include "CompiledTable.h"
#include "ExchangeFixture.h"
#include "MdtLibraryFixture.h"
#include "papers/PrinterCommandFile.h"
#include "update/PublishDefinitions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <span>

namespace qlx::testing {
namespace {

namespace fs = std::filesystem;

const char* const kExported[] = {"qlx530eed.txt", "qlx530eed.mdt", "pdt4435.bin"};

// Removes every write bit and leaves read access only, so Export's attempt to overwrite the file
// fails.
void MakeReadOnly(const std::string& path) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    // Only the top level of the folder is read, and files are keyed by bare name so that two
    // snapshots compare by name and content.
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = ReadText(entry.path().string());
    }
    return files;
}

TEST_F(ExchangeTest, ExportIntoAnEmptyFolderWritesWhatAnAddInstalls) {
    ASSERT_TRUE(demo.WriteUserSource(SomeUserPapers("Mine", 2)));
    Open();
    // The editor's Add installs the same list into the driver folder.
    PaperList& list = model->Papers();
    // The Add variant is given a callback that writes the list's source to the path it is handed,
    // and it installs the result into the driver folder, so the exported files can be compared
    // with the installed ones byte for byte.
    const PublishOutcome added = PublishDefinitions(
        model->Environment(), PublishVariant::Add,
        [&list](const std::string& path) { return list.WriteUserSource(path, list.count); },
        demo.DriverFolder());
    ASSERT_TRUE(added.ok);

    const std::string folder = root / "backup";
    fs::create_directories(folder);
    const auto outcome = exchange.Export(folder);
    EXPECT_TRUE(outcome.exported);
    EXPECT_TRUE(outcome.existing.empty());
    // An empty target means there is nothing to confirm: the only message is the #1004 notice,
    // which names the folder.
    ASSERT_EQ(messages.shown.size(), 1u) << "no question for an empty folder";
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Information);
    EXPECT_TRUE(StartsWith(messages.shown[0].text, "#1004")) << messages.shown[0].text;
    EXPECT_NE(messages.shown[0].text.find(folder), std::string::npos);
    for (const char* name : kExported) {
        EXPECT_EQ(ReadText(folder + "/" + name), ReadText(demo.Driver(name))) << name;
    }
    // Only the user's papers: the exported source lists no preset.
    EXPECT_EQ(LoadSourceFile(folder + "/qlx530eed.txt", false).papers.size(), 2u);
}

// Runs once for each name in kExported, with that name as the parameter.
class ExportOverTest : public ExchangeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExportOverTest, AnyOneExistingFileIsAskedAboutFirst) {
    ASSERT_TRUE(demo.WriteUserSource(SomeUserPapers("Mine", 1)));
    Open();
    const std::string folder = root / "backup";
    fs::create_directories(folder);
    WriteText(folder + "/" + GetParam(), "old");

    // RecordingSink takes its answers from this list; answering no must leave the single old file
    // untouched and write nothing else.
    messages.answers = {false};
    auto outcome = exchange.Export(folder);
    EXPECT_FALSE(outcome.confirmed);
    ASSERT_EQ(outcome.existing, std::vector<std::string>{folder + "/" + GetParam()});
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Question);
    EXPECT_TRUE(StartsWith(messages.shown[0].text, "#1003")) << messages.shown[0].text;
    EXPECT_NE(messages.shown[0].text.find(GetParam()), std::string::npos) << "names the file";
    EXPECT_EQ(Snapshot(folder).size(), 1u);
    EXPECT_EQ(ReadText(folder + "/" + GetParam()), "old");

    // A second Export answered yes overwrites the old file and writes the other two, which leaves
    // three files.
    messages.answers = {true};
    outcome = exchange.Export(folder);
    EXPECT_TRUE(outcome.exported);
    EXPECT_EQ(Snapshot(folder).size(), 3u);
    EXPECT_NE(ReadText(folder + "/" + GetParam()), "old");
}

INSTANTIATE_TEST_SUITE_P(EachFile, ExportOverTest, ::testing::ValuesIn(kExported));

TEST_F(ExchangeTest, ReadOnlyExportFilesFailAtTheFirstOfThemAndSayWhich) {
    ASSERT_TRUE(demo.WriteUserSource(SomeUserPapers("Mine", 1)));
    Open();
    const std::string folder = root / "backup";
    fs::create_directories(folder);
    for (const char* name : kExported) {
        WriteText(folder + "/" + name, "old");
    }
    // Only the table read-only: the source before it is replaced, the printer file not reached.
    MakeReadOnly(folder + "/qlx530eed.mdt");
    messages.answers = {true};
    auto outcome = exchange.Export(folder);
    EXPECT_FALSE(outcome.exported);
    // The #1120 detail is filled by ExchangeStrings as path|reason|, with the third argument
    // empty.
    EXPECT_EQ(outcome.failedFile, folder + "/qlx530eed.mdt");
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].icon, MessageIcon::Error);
    EXPECT_EQ(messages.shown[1].text,
              "#1103\n\n#1120 " + folder + "/qlx530eed.mdt|the file is read-only|");
    EXPECT_NE(ReadText(folder + "/qlx530eed.txt"), "old");
    EXPECT_EQ(ReadText(folder + "/qlx530eed.mdt"), "old");
    EXPECT_EQ(ReadText(folder + "/pdt4435.bin"), "old");

    // All three read-only: the first copy fails, nothing changes.
    WriteText(folder + "/qlx530eed.txt", "old");
    for (const char* name : kExported) {
        MakeReadOnly(folder + "/" + name);
    }
    messages.shown.clear();
    messages.answers = {true};
    outcome = exchange.Export(folder);
    // The .txt is first in kExported, so it fails first and neither later file is reached.
    EXPECT_EQ(outcome.failedFile, folder + "/qlx530eed.txt");
    for (const char* name : kExported) {
        EXPECT_EQ(ReadText(folder + "/" + name), "old") << name;
    }
}

TEST_F(ExchangeTest, ImportReplacesEveryUserPaperAndInstallsThem) {
    ASSERT_TRUE(demo.WriteUserSource(SomeUserPapers("Old", 3)));
    Open();
    // The count of presets is the total minus the three user papers written just above.
    const int presets = model->Papers().count - 3;
    const std::string chosen = root / "chosen.txt";
    MdtHeader header = demo.header;
    header.OutputFileName = "QLX530EED.MDT"; // capitals are accepted
    ASSERT_TRUE(WriteSourceFile(chosen, header, SomeUserPapers("New", 2)));

    // The preview lists the current and the incoming user paper names without asking anything or
    // showing a message.
    const auto preview = exchange.PreviewImport(chosen);
    EXPECT_EQ(preview.current, (std::vector<std::string>{"Old 0", "Old 1", "Old 2"}));
    EXPECT_EQ(preview.incoming, (std::vector<std::string>{"New 0", "New 1"}));
    EXPECT_TRUE(messages.shown.empty());

    // One yes answers the #1007 question; the #1005/#1006 notice follows it.
    messages.answers = {true};
    const auto outcome = exchange.Import(chosen);
    EXPECT_TRUE(outcome.imported);
    EXPECT_EQ(outcome.select, 0);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(StartsWith(messages.shown[0].text, "#1007"));
    EXPECT_EQ(messages.shown[1].text, "#1005\n\n#1006");
    EXPECT_EQ(UserNames(), (std::vector<std::string>{"New 0", "New 1"}));
    EXPECT_EQ(model->Papers().count, presets + 2);
    // After the import the presets still fill the front slots, and the user papers follow them.
    for (int i = 0; i < presets; ++i) {
        EXPECT_EQ(model->Papers().slots[static_cast<std::size_t>(i)].bPreset, 1) << "presets first";
    }
    EXPECT_EQ(ReadText(demo.Driver("qlx530eed.txt")), ReadText(chosen));

    // The installed table, read as the capabilities extension reads it.
    LoadedMdtLibrary library(demo.DriverFolder());
    ASSERT_TRUE(library.ok());
    std::vector<uint8_t> modelRecord;
    std::vector<uint8_t> papers;
    uint32_t count = 0;
    // The count covers the presets and the two imported papers, so this table holds both.
    ASSERT_TRUE(library.ReadAll("QLX530Ead.mdt", modelRecord, papers, count));
    EXPECT_EQ(count, static_cast<uint32_t>(presets + 2));
    ASSERT_EQ(papers.size(), std::size_t(count) * kMdtPaperRecordSize);
    const std::span<const uint8_t> records(papers);
    for (int i = 0; i < 2; ++i) {
        // Record i of the imported papers lies at (presets + i) * kMdtPaperRecordSize;
        // SomeUserPapers gave them sizes 513 and 514.
        const std::size_t at = std::size_t(presets + i) * kMdtPaperRecordSize;
        EXPECT_EQ(GetU16(records, at + paperrecord::kPaperSize), 513 + i) << "after the presets";
    }
}

// `text` is the whole content of the chosen file.
struct RefusedCase {
    const char* name;
    std::string text;
    const char* detail; // the start of the detail line
};

class ImportRefusedTest : public ExchangeTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ImportRefusedTest, NothingChanges) {
    ASSERT_TRUE(demo.WriteUserSource(SomeUserPapers("Old", 2)));
    Open();
    const auto before = Snapshot(demo.DriverFolder());
    const std::string chosen = root / "chosen.txt";
    WriteText(chosen, GetParam().text);

    messages.answers = {true};
    const auto outcome = exchange.Import(chosen);
    // A refused file gets one error and no question, even though a yes answer is queued.
    EXPECT_FALSE(outcome.confirmed);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_TRUE(StartsWith(messages.shown[0].text, "#1105\n\n" + std::string(GetParam().detail)))
        << messages.shown[0].text;
    EXPECT_NE(messages.shown[0].text.find(chosen), std::string::npos);
    EXPECT_EQ(UserNames(), (std::vector<std::string>{"Old 0", "Old 1"}));
    EXPECT_EQ(Snapshot(demo.DriverFolder()), before);
}

// A missing [Version] section or a missing OutputFileName gives #1123; an output name for another
// model, or for the preset table, gives #1124.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportRefusedTest,
    ::testing::Values(
        RefusedCase{"OtherModel", "[Version]\r\nOutputFileName=qlx520eed.mdt\r\n", "#1124"},
        RefusedCase{"NoVersion", "[Model]\r\nOutputFileName=qlx530eed.mdt\r\n", "#1123"},
        RefusedCase{"NoOutputName", "[Version]\r\nFormatVersion=1.00\r\n", "#1123"},
        RefusedCase{"PresetTable", "[Version]\r\nOutputFileName=qlx530ead.mdt\r\n", "#1124"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExchangeTest, ImportAnsweredNoOrWithoutPresetsChangesNoFile) {
    ASSERT_TRUE(demo.WriteUserSource(SomeUserPapers("Old", 1)));
    Open();
    const std::string chosen = root / "chosen.txt";
    ASSERT_TRUE(WriteSourceFile(chosen, demo.header, SomeUserPapers("New", 1)));
    const auto before = Snapshot(demo.DriverFolder());

    // Answering no leaves the user list as it was.
    messages.answers = {false};
    auto outcome = exchange.Import(chosen);
    EXPECT_FALSE(outcome.confirmed);
    EXPECT_EQ(UserNames(), std::vector<std::string>{"Old 0"});

    // Without the preset source, a confirmed import ends the window with #1101 as its second
    // message.
    fs::remove(demo.Driver("qlx530ead.txt"));
    messages.shown.clear();
    messages.answers = {true};
    outcome = exchange.Import(chosen);
    EXPECT_TRUE(outcome.endWindow);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(StartsWith(messages.shown[1].text, "#1101"));
    auto after = Snapshot(demo.DriverFolder());
    // Puts back the entry for the removed file so the comparison covers only the files that
    // remain.
    after["qlx530ead.txt"] = before.at("qlx530ead.txt");
    EXPECT_EQ(after, before);
}

TEST_F(ExchangeTest, AFailedImportShowsWhatTheDriverFolderHolds) {
    ASSERT_TRUE(demo.WriteUserSource(SomeUserPapers("Old", 2)));
    Open();
    const std::string chosen = root / "chosen.txt";
    ASSERT_TRUE(WriteSourceFile(chosen, demo.header, SomeUserPapers("New", 1)));
    // A folder in the table's place: the source is copied, the table cannot be.
    fs::remove(demo.Driver("qlx530eed.mdt"));
    fs::create_directory(demo.Driver("qlx530eed.mdt"));
    messages.answers = {true};
    auto outcome = exchange.Import(chosen);
    // The failed file is the .mdt, a directory the table cannot replace; the source copied before
    // it stays installed, so the list shows "New 0".
    EXPECT_FALSE(outcome.imported);
    EXPECT_EQ(outcome.failedFile, demo.Driver("qlx530eed.mdt"));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(StartsWith(messages.shown[1].text, "#1104\n\n#1120 " + outcome.failedFile));
    EXPECT_EQ(UserNames(), std::vector<std::string>{"New 0"}) << "the installed source";
}

TEST_F(ExchangeTest, AnImportWhoseToolsProduceNothingKeepsTheInstalledPapers) {
    ASSERT_TRUE(demo.WriteUserSource(SomeUserPapers("Old", 2)));
    demo.setup.programFolder = root / "no-tools";
    fs::create_directories(demo.setup.programFolder);
    // Both tools are replaced by scripts that exit 0 and write nothing, so the import produces no
    // table or printer file.
    for (const char* tool : {"qlx5sRpc", "qlx5sRcv"}) {
        WriteScript(demo.setup.programFolder + "/" + tool, "exit 0\n");
    }
    Open();
    const auto before = Snapshot(demo.DriverFolder());
    const std::string chosen = root / "chosen.txt";
    ASSERT_TRUE(WriteSourceFile(chosen, demo.header, SomeUserPapers("New", 1)));
    messages.answers = {true};
    const auto outcome = exchange.Import(chosen);
    EXPECT_FALSE(outcome.imported);
    ASSERT_EQ(messages.shown.size(), 2u);
    // #1121 with all three detail arguments empty.
    EXPECT_EQ(messages.shown[1].text, "#1104\n\n#1121 ||");
    EXPECT_EQ(UserNames(), (std::vector<std::string>{"Old 0", "Old 1"}));
    EXPECT_EQ(Snapshot(demo.DriverFolder()), before);
}

TEST_F(ExchangeTest, RoundTripIntoAFreshDemoCopyGivesTheSameUserSource) {
    ASSERT_TRUE(demo.WriteUserSource(SomeUserPapers("Trip", 3)));
    Open();
    const std::string folder = root / "backup";
    fs::create_directories(folder);
    ASSERT_TRUE(exchange.Export(folder).exported);

    // A second, independent demo copy with its own model and sink, where a yes answer is queued
    // for the import.
    ScratchFolder otherRoot;
    DemoDriverCopy fresh(otherRoot.path());
    ASSERT_TRUE(fresh.ok());
    RecordingSink freshMessages;
    freshMessages.answers = {true};
    MediamgrModel freshModel(strings, freshMessages);
    ASSERT_TRUE(freshModel.Initialise(fresh.setup));
    ExchangeCommands freshExchange(freshModel, strings, freshMessages);
    ASSERT_TRUE(freshExchange.Import(folder + "/qlx530eed.txt").imported);
    EXPECT_EQ(ReadText(fresh.Driver("qlx530eed.txt")), ReadText(folder + "/qlx530eed.txt"));
    EXPECT_EQ(ReadText(fresh.Driver("qlx530eed.txt")), ReadText(demo.Driver("qlx530eed.txt")));
    std::vector<std::string> names;
    // Collects the non-preset display names the same way UserNames does, so the two lists can be
    // compared directly.
    for (int i = 0; i < freshModel.Papers().count; ++i) {
        const PaperDef& paper = freshModel.Papers().slots[static_cast<std::size_t>(i)];
        if (paper.bPreset == 0) {
            names.push_back(freshModel.DisplayName(paper));
        }
    }
    EXPECT_EQ(names, UserNames());
}

TEST_F(ExchangeTest, SavePrinterFileWrapsTheSelectedPapersPrinterFile) {
    ASSERT_TRUE(demo.WriteUserSource(SomeUserPapers("Mine", 2)));
    Open();
    // The last slot holds a user paper, because presets come first.
    const int index = model->Papers().count - 1;
    model->ShowSelectedPaper(index);
    const std::string target = root / "paper.bin";
    const auto outcome = exchange.SavePrinterFile(target);
    ASSERT_TRUE(outcome.saved);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "#2200\n\n#1127 " + target + "||");
    // The temporary printer file and source written under tmp are removed after a successful save.
    EXPECT_FALSE(fs::exists(root / "tmp/pdt4435.bin")) << "the temporary printer file is gone";
    EXPECT_FALSE(fs::exists(root / "tmp/qlx530eed.txt"));

    // The same paper through the send pipeline gives the bytes inside the wrapping.
    const PaperList& list = model->Papers();
    // The Send variant writes a single-paper source and leaves its printer file at
    // temporaryPrinterFile.
    const PublishOutcome single = PublishDefinitions(
        model->Environment(), PublishVariant::Send,
        [&list](const std::string& path) { return list.WriteSingleSource(path); }, "");
    ASSERT_TRUE(single.ok);
    const std::string inner = ReadText(single.temporaryPrinterFile);
    const std::string saved = ReadText(target);
    // The saved file is the inner printer file plus 24 bytes: the inner bytes begin at offset 20,
    // so 4 bytes follow them.
    ASSERT_EQ(saved.size(), inner.size() + 24);
    EXPECT_EQ(saved.substr(20, inner.size()), inner);
    EXPECT_EQ(static_cast<uint8_t>(saved[9]), 0x35);
    EXPECT_EQ(static_cast<uint8_t>(saved[10]), 0x44);
}

TEST_F(ExchangeTest, AnUnwritableTargetKeepsTheOldFileAndTheTemporaryPrinterFile) {
    ASSERT_TRUE(demo.WriteUserSource(SomeUserPapers("Mine", 1)));
    Open();
    model->ShowSelectedPaper(model->Papers().count - 1);
    const std::string target = root / "paper.bin";
    WriteText(target, "a good older command file");
    MakeReadOnly(target);
    auto outcome = exchange.SavePrinterFile(target);
    EXPECT_FALSE(outcome.saved);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.shown[0].text, "#2210\n\n#1120 " + target + "|the file is read-only|");
    EXPECT_EQ(ReadText(target), "a good older command file");
    // When the save fails, the temporary printer file is kept.
    EXPECT_TRUE(fs::exists(outcome.temporaryPrinterFile));

    // A folder that does not exist: the system's reason is given.
    messages.shown.clear();
    // A parent folder that does not exist yields the system's error text inside the message.
    outcome = exchange.SavePrinterFile(root / "missing/paper.bin");
    EXPECT_FALSE(outcome.saved);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("No such file or directory"), std::string::npos)
        << messages.shown[0].text;
}

TEST_F(ExchangeTest, SaveWithoutAPrinterFileSaysSoAndWritesNothing) {
    // Without working tools there is no printer file to wrap: #2210 with #1128, and the target is
    // never created.
    demo.setup.programFolder = root / "no-tools";
    fs::create_directories(demo.setup.programFolder);
    for (const char* tool : {"qlx5sRpc", "qlx5sRcv"}) {
        WriteScript(demo.setup.programFolder + "/" + tool, "exit 0\n");
    }
    Open();
    const std::string target = root / "paper.bin";
    EXPECT_FALSE(exchange.SavePrinterFile(target).saved);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "#2210\n\n#1128 ||");
    EXPECT_FALSE(fs::exists(target));
}

} // namespace
} // namespace qlx::testing
