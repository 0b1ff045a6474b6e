// What lint tells about a file beyond the papers that load: sections the next save would drop
// and values that reading silently changes, each with its line.
#include "cli/LabelMediaCommand.h"
#include "cli/SourceLint.h"
#include "cli/SourceWarnings.h"
#include "papers/MdtSource.h"
#include "papers/SourceCoverage.h"

#include "support/FakeStrings.h"
#include "support/Papers.h"
#include "support/RecordingSink.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qlx {
namespace {

// One paper section as the program writes it, numbered `number` and given paper number 513 +
// number; a failed write is recorded as a test failure but the text is still returned.
std::string Paper(int number, const std::string& name = "P") {
    std::string text;
    EXPECT_TRUE(WritePaperSection(
        testing::MakeSourcePaper(name, static_cast<int16_t>(513 + number)), number, text));
    return text;
}

// The text goes to a file so that LoadSourceFile reads it as the program would, while IniDocument
// parses the same text for line-level findings; every message starts with "user.txt".
std::string Report(const std::string& text) {
    const testing::ScratchFolder dir;
    testing::WriteText((dir / "user.txt"), text);
    const SourceFile file = LoadSourceFile((dir / "user.txt"), false);
    return SourceLint::Report("user.txt", file, IniDocument(text));
}

TEST(LintFindingsTest, NamesEverySectionTheNextSaveDrops) {
    const std::string text = "[Version]\nFormatVersion=1\n" + Paper(0) + Paper(2) +
                             "[Paper00]\nx=1\n" + "[Notes]\na=b\n" + Paper(3);
    const IniDocument document(text);
    const auto unread = UnreadSections(document);
    ASSERT_EQ(unread.size(), 4u);
    EXPECT_EQ(unread[0].name, "Paper02");
    EXPECT_NE(unread[0].reason.find("after the gap at [Paper01]"), std::string::npos);
    EXPECT_EQ(unread[1].name, "Paper00");
    EXPECT_NE(unread[1].reason.find("duplicate of the section at line 3"), std::string::npos);
    EXPECT_EQ(unread[2].reason, "not a paper section the reader looks for");
    EXPECT_EQ(unread[3].name, "Paper03");

    const std::string report = Report(text);
    EXPECT_NE(report.find("user.txt: error: [Paper02] (line "), std::string::npos) << report;
    EXPECT_NE(report.find("user.txt: 1 of 5 sections loaded\n"), std::string::npos) << report;
    testing::ScratchFolder dir;
    testing::WriteText((dir / "u.txt"), text);
    // Any section a save would drop makes the file not clean.
    EXPECT_FALSE(SourceLint::Clean(LoadSourceFile((dir / "u.txt"), false), document));
}

TEST(LintFindingsTest, LeftOutNamesAreCountedOnceAndLaterPapersStillLoad) {
    std::string bad = Paper(1);
    // Replaces the 16 characters "szPaperName_mm=P" so the name is a single \xff byte; that one
    // paper is left out, yet the paper after it still loads, 2 of 3.
    bad.replace(bad.find("szPaperName_mm=P"), 16, "szPaperName_mm=\xff");
    const std::string text = Paper(0) + bad + Paper(2);
    const auto unread = UnreadSections(IniDocument(text));
    ASSERT_EQ(unread.size(), 1u);
    EXPECT_NE(unread[0].reason.find("the paper is left out"), std::string::npos);
    const std::string report = Report(text);
    EXPECT_NE(report.find("2 of 3 sections loaded"), std::string::npos) << report;
}

TEST(LintFindingsTest, WarnsWithTheLineAboutWhatReadingChanges) {
    std::string paper = Paper(0);
    // Replaces the value of `key` in the paper's text: it finds the key at a line start, skips the
    // newline and overwrites up to the CRLF that ends the line.
    const auto set = [&paper](const std::string& key, const std::string& value) {
        const std::size_t at = paper.find("\n" + key + "=") + 1;
        const std::size_t end = paper.find("\r\n", at);
        paper.replace(at, end - at, key + "=" + value);
    };
    set("nPaperWidth", "70000");
    set("byEnergyRank", "300");
    set("wSplit", "0x10000");
    set("nCompatiblePaperSizes", std::string(300, '1'));
    set("MediaAtrInfo", std::string(400, 'm'));
    set("szSizeMM", std::string("a\0b", 3));
    set("nSensorID", "1\r2");
    // An unknown key and a second nPaperWidth, appended after the section's last line.
    paper += "nMystery=1\r\nnPaperWidth=5\r\n";
    const std::string text = "[Version]\nFormatVersion=1\nOther=2\n[Version]\n" + paper;
    const auto warnings = FindSourceWarnings(IniDocument(text));
    // Returns the line of the first warning holding `part`, or 0 when none does, so EXPECT_GT only
    // checks that the warning exists.
    const auto has = [&](const std::string& part) {
        for (const auto& warning : warnings) {
            if (warning.text.find(part) != std::string::npos) {
                return warning.line;
            }
        }
        return 0;
    };
    EXPECT_EQ(has("nPaperWidth=70000 is read as 4464"), 12);
    EXPECT_GT(has("byEnergyRank=300 is read as 44"), 0);
    EXPECT_GT(has("wSplit=0x10000 is read as 0"), 0);
    EXPECT_GT(has("nCompatiblePaperSizes is cut at 254 bytes (it has 300)"), 0);
    EXPECT_GT(has("MediaAtrInfo is cut at 259 bytes (it has 400)"), 0);
    EXPECT_GT(has("a zero byte"), 0);
    EXPECT_GT(has("nSensorID holds a carriage return"), 0);
    EXPECT_GT(has("unknown key nMystery"), 0);
    EXPECT_GT(has("unknown key Other in [Version]"), 0);
    EXPECT_EQ(has("[Version] repeats the section at line 1"), 4);
    EXPECT_GT(has("nPaperWidth repeats line 12"), 0);
    // A file as the program writes it has nothing to warn about.
    EXPECT_TRUE(FindSourceWarnings(IniDocument(Paper(0) + Paper(1))).empty());
    // The report prints each warning as file, line and text.
    const std::string report = Report(text);
    EXPECT_NE(report.find("user.txt: line 12: warning: nPaperWidth=70000 is read as 4464\n"),
              std::string::npos)
        << report;
}

// A CR inside a value: lint warns and loads it, normalize writes it back, and the window's
// writer (the same one) saves it, all by one rule.
TEST(LintFindingsTest, ACarriageReturnInAValueIsKeptByEveryTool) {
    MdtHeader header;
    // Header and paper are built as the program writes them, so the only oddity is the CR put into
    // szSizeMM.
    header.FormatVersion = header.ModelVersion = "1";
    std::string text = *FormatSourceText(header, {});
    std::string paper = Paper(0);
    paper.replace(paper.find("szSizeMM=25x50"), 14, "szSizeMM=25\rx50");
    text += paper;
    testing::ScratchFolder dir;
    testing::WriteText((dir / "user.txt"), text);
    std::ostringstream out;
    std::ostringstream err;
    // The CR draws a warning but lint still succeeds, since the paper loads.
    EXPECT_EQ(LabelMediaCommand::Run({"lint", (dir / "user.txt")}, out, err),
              LabelMediaCommand::kOk)
        << out.str() << err.str();
    EXPECT_NE(out.str().find("szSizeMM holds a carriage return"), std::string::npos);
    std::ostringstream normalized;
    EXPECT_EQ(LabelMediaCommand::Run({"normalize", (dir / "user.txt")}, normalized, err),
              LabelMediaCommand::kOk)
        << err.str();
    // Reloading normalize's output gives the value with the CR in place.
    testing::WriteText((dir / "again.txt"), normalized.str());
    const SourceFile again = LoadSourceFile((dir / "again.txt"), false);
    ASSERT_EQ(again.papers.size(), 1u);
    EXPECT_EQ(again.papers[0].szSizeMM, "25\rx50");
}

} // namespace
} // namespace qlx
