/*
 * Unit tests for the text formats the application reads and writes. They cover StringTable's
 * tab-separated id/text lines, ApplicationCaption's fallback title, MenuDefinition's
 * title-plus-items layout and MessageLogLine's single-line escaping. One test also checks that
 * every shipped .tsv string file parses with no problems. A test double for StringSource isolates
 * the caption logic from any real table.
 */
#include "app/ApplicationCaption.h"
#include "app/MenuDefinition.h"
#include "app/MessageLogLine.h"
#include "app/StringTable.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace qlx {
namespace {

TEST(StringTableTest, ReadsIdsTextsAndEscapes) {
    StringTable table;
    std::vector<StringTable::Problem> problems;
    // The input covers a byte-order mark, a comment, CRLF endings, a blank line, the escapes \n \t
    // \\, an unknown escape and a trailing backslash kept literally, an empty text, and a second
    // tab kept as text.
    const bool ok = table.Parse("\xEF\xBB\xBF# comment\r\n"
                                "100\tLabel Media Manager\r\n"
                                "\n"
                                "101\tTwo\\nlines\\tand a \\\\ backslash\n"
                                "102\tkept \\x and trailing \\\n"
                                "103\t\n"
                                "104\ttab\tinside",
                                problems);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(table.String(100), "Label Media Manager");
    EXPECT_EQ(table.String(101), "Two\nlines\tand a \\ backslash");
    EXPECT_EQ(table.String(102), "kept \\x and trailing \\");
    EXPECT_TRUE(table.Contains(103));
    EXPECT_EQ(table.String(103), "");
    EXPECT_EQ(table.String(104), "tab\tinside");
    // A missing id reads as empty, so only Contains tells id 103 (present, empty) apart from id
    // 999.
    EXPECT_EQ(table.String(999), "");
    // Five ids are stored, counting the empty one.
    EXPECT_EQ(table.Size(), 5u);
}

TEST(StringTableTest, ReportsMalformedLinesAndKeepsTheFirstOfADuplicate) {
    StringTable table;
    std::vector<StringTable::Problem> problems;
    // Parse adds to the same table across calls, and returns false if any line of that call fails.
    EXPECT_TRUE(table.Parse("5\tfirst\n", problems));
    EXPECT_FALSE(table.Parse("no tab here\n"
                             "x5\tletters\n"
                             "-1\tnegative\n"
                             "\tno id\n"
                             "5\tsecond\n"
                             "6\tgood\n",
                             problems));
    // Five problems, one each for no tab, letters, a negative id, no id and the duplicate 5; line
    // numbers count from 1 within the second input. The duplicate keeps "first" from the earlier
    // call.
    ASSERT_EQ(problems.size(), 5u);
    EXPECT_EQ(problems[0].line, 1);
    EXPECT_EQ(problems[4].line, 5);
    EXPECT_EQ(table.String(5), "first");
    EXPECT_EQ(table.String(6), "good");
}

// Every string file that goes into the resource library parses cleanly, and no id is used
// twice across the files.
TEST(StringTableTest, ShippedStringFilesAreClean) {
    StringTable table;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(QLX_RESOURCES_DIR) / "strings")) {
        // Unlike ResourceIdsTest, only .tsv files are read here.
        if (entry.path().extension() != ".tsv") {
            continue;
        }
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<StringTable::Problem> problems;
        // One table is shared across files, so an id repeated in a later file is reported as a
        // duplicate problem.
        table.Parse(text.str(), problems);
        for (const auto& problem : problems) {
            ADD_FAILURE() << entry.path().filename() << ":" << problem.line << ": "
                          << problem.reason;
        }
    }
    EXPECT_GT(files, 0);
    // Id 100 is the one ApplicationCaption reads, as the caption test below shows.
    EXPECT_FALSE(table.String(100).empty());
}

class FixedStrings final : public StringSource {
public:
    explicit FixedStrings(std::string title) : title_(std::move(title)) {}
    // Every other id returns "other", so the caption test shows only id 100 is consulted.
    std::string String(int id) const override { return id == 100 ? title_ : "other"; }

private:
    std::string title_;
};

TEST(ApplicationCaptionTest, IsString100OrTheDefaultTitle) {
    EXPECT_EQ(ApplicationCaption(FixedStrings("Media Tool")), "Media Tool");
    // Only an empty string falls back to the default; a single space is kept as the caption.
    EXPECT_EQ(ApplicationCaption(FixedStrings("")), "Label Media Manager");
    EXPECT_EQ(ApplicationCaption(FixedStrings(" ")), " ");
}

TEST(MenuDefinitionTest, ReadsTitleAndItemsInOrder) {
    MenuDefinition menu;
    // The first line is the title; items are number, tab, text. Blank and # lines are skipped, \t
    // is decoded, and a last line without a newline is still read.
    ASSERT_TRUE(MenuDefinition::Parse("Option\r\n1451\tOption\r\n\r\n# note\n1452\tSend\\tPaper\n"
                                      "1453\tFileOut",
                                      menu));
    EXPECT_EQ(menu.title, "Option");
    ASSERT_EQ(menu.items.size(), 3u);
    EXPECT_EQ(menu.items[0].command, 1451);
    EXPECT_EQ(menu.items[1].text, "Send\tPaper");
    EXPECT_EQ(menu.items[2].command, 1453);
    EXPECT_EQ(menu.items[2].text, "FileOut");
}

TEST(MenuDefinitionTest, RefusesMalformedItemsButKeepsTheGoodOnes) {
    MenuDefinition menu;
    // A non-numeric command and a line without a tab fail the parse, but the good item is kept;
    // empty input also fails.
    EXPECT_FALSE(MenuDefinition::Parse("Title\n12x\tBad\n13\tGood\nNoTab\n", menu));
    ASSERT_EQ(menu.items.size(), 1u);
    EXPECT_EQ(menu.items[0].command, 13);
    EXPECT_FALSE(MenuDefinition::Parse("", menu));
}

TEST(MessageLogLineTest, KeepsEachMessageOnOneLine) {
    EXPECT_EQ(MessageLogLine(MessageIcon::Error, "Error", "Bad Arguments."),
              "error\tError\tBad Arguments.\n");
    // CRLF collapses to one \n escape, and tab and backslash are escaped, so the message stays on
    // one line.
    EXPECT_EQ(MessageLogLine(MessageIcon::Question, "T", "a\r\nb\tc\\d"),
              "question\tT\ta\\nb\\tc\\\\d\n");
    EXPECT_EQ(MessageLogLine(MessageIcon::Information, "", ""), "information\t\t\n");
}

} // namespace
} // namespace qlx
