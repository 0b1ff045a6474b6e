/*
 * Checks that FindPaperValues agrees with IniDocument::FindEntry for every key in
 * sourcekeys::kPaperKeys. It fills a PaperValues array indexed like that table, and each entry
 * must point at the same bytes of the document text as FindEntry's value, or be null when
 * FindEntry finds nothing. Each parameter case is a section body that is wrapped in a single
 * [Paper00] section and parsed once per padding length. Padding is 0 to 70 filler lines placed
 * before the body.
 */
#include "papers/PaperValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qlx {
namespace {

using sourcekeys::kPaperKeyCount;
using sourcekeys::kPaperKeys;

// Every paper key's value as FindPaperValues finds it must be the one FindEntry, the general
// reader, finds: the same bytes at the same place, or none.
void ExpectSameAsFindEntry(const std::string& body, const std::string& label) {
    // The header ends in CR LF so the body starts on its own line, and the size check below
    // confirms that the body did not open a second section.
    std::string text = "[Paper00]\r\n";
    text += body;
    const IniDocument document(text);
    ASSERT_EQ(document.Sections().size(), 1u) << label;
    const IniDocument::Section& section = document.Sections().front();
    // Brace-initialized so that an entry FindPaperValues leaves unset compares equal to nullptr in
    // the loop below.
    PaperValues values{};
    FindPaperValues(section, values);
    for (std::size_t k = 0; k < kPaperKeyCount; ++k) {
        const auto entry = IniDocument::FindEntry(section, kPaperKeys[k]);
        if (!entry) {
            // An absent key must give a view with null data, not an empty view pointing into the
            // text, so the pointer is checked rather than emptiness.
            EXPECT_EQ(values[k].data(), nullptr) << label << ": " << kPaperKeys[k];
            continue;
        }
        // Equal data pointers prove that both readers picked the same occurrence (for example, of
        // a repeated nType) and the same start after any blanks; the next check then covers length
        // and bytes.
        EXPECT_EQ(values[k].data(), entry->value().data()) << label << ": " << kPaperKeys[k];
        EXPECT_EQ(values[k], entry->value()) << label << ": " << kPaperKeys[k];
    }
}

// Every key in the writer's order, each value as long as its key, with the given line end;
// with `zeros`, every third value holds a zero byte at a varying place.
std::string AsWritten(const char* lineEnd, bool zeros = false) {
    std::string body;
    for (std::size_t k = 0; k < kPaperKeyCount; ++k) {
        const std::string_view key = kPaperKeys[k];
        std::string value(key.size(), 'v');
        // The modulo keeps the zero inside the value: for k = 6 and a five-byte key, it lands at
        // byte 1.
        if (zeros && k % 3 == 0) {
            value[k % value.size()] = '\0';
        }
        // No blanks around '=', one key per line, in table order.
        body.append(key).append("=").append(value).append(lineEnd);
    }
    return body;
}

// The name only labels the case in failure messages and in PrintTo; the body is what gets parsed.
struct LinesCase {
    const char* name;
    std::string body;
};

// Lets gtest print a case by its name instead of dumping a body full of zeros and CRs.
void PrintTo(const LinesCase& linesCase, std::ostream* out) {
    *out << linesCase.name;
}

class PaperValuesTest : public ::testing::TestWithParam<LinesCase> {};

// Each case also follows lines of every length up to 70, so that its lines start at every
// distance from the section's end and meet the 32-byte window at every offset.
TEST_P(PaperValuesTest, FindsWhatTheGeneralReaderFinds) {
    // Filler line L holds L copies of the letter 'a' + L % 26 and has no '=', so the first filler
    // line is empty and none can match a paper key.
    for (std::size_t padding = 0; padding <= 70; ++padding) {
        std::string body;
        for (std::size_t length = 0; length < padding; ++length) {
            body.append(length, static_cast<char>('a' + length % 26)).append("\n");
        }
        body += GetParam().body;
        ExpectSameAsFindEntry(body, std::string(GetParam().name) + " after " +
                                        std::to_string(padding) + " lines");
    }
}

// The "zero bytes" case passes an explicit length so the literal keeps its embedded NULs instead
// of ending at the first one.
INSTANTIATE_TEST_SUITE_P(
    Lines, PaperValuesTest,
    ::testing::Values(
        LinesCase{"as written, CR LF", AsWritten("\r\n") + "0\r\n\r\n"},
        LinesCase{"as written, LF, no final line end", AsWritten("\n") + "nType=9"},
        LinesCase{"as written, zero bytes in values", AsWritten("\r\n", true)},
        LinesCase{"zero bytes", std::string("nType=1\0x\r\nnPaperSize=\0\nszSizeMM\0=3\n"
                                            "\0nPaperWidth=4\nnPaperLength=5\r\0\n",
                                            64)},
        LinesCase{"zero past the window", std::string("szPaperName_mm=") + std::string(40, 'n') +
                                              std::string(1, '\0') + "tail\r\nnType=2\n"},
        LinesCase{"CR inside a line and at the end", "nType=a\rb\r\nnPaperSize=\r\r\nwSplit=\r"},
        LinesCase{"a key repeated", "nType=1\nnType=2\nszPaperName_mm=a\nszPaperName_mm=b\n"
                                    "szPaperName_inch=c\nNTYPE=3\n"},
        LinesCase{"a line of only the key", "szPaperName_mm\nnType\nnType=5\nwSplit\n"},
        LinesCase{"long keys differing in their last byte",
                  "nPaperWidtH=1\nnPaperWidthX=2\nnPaperWidt=3\nnImageAreaWidthRe=4\n"
                  "nImageAreaWidthRes=5\nszPaperLengthString_incH=6\nnPaperWidth=7\n"},
        LinesCase{"upper and lower case", "SZPAPERNAME_MM=a\nszpapername_inch=b\nNtYpE=c\n"
                                          "reserved_12_=d\nRESERVED_12_=e\n"},
        LinesCase{"blanks, comments and empty keys",
                  "  nType = 1\nwSplit\t=2\n\tnPaperSize=3\n;nPaperWidth=4\n =5\n=6\n"
                  "nMaxFeed =7\n"},
        LinesCase{"'=' in values and past the window", "nType=a=b\n" + std::string(40, 'k') +
                                                           "=1\n" + std::string(35, ' ') +
                                                           "wSplit=2\nszSizeMM==\n"},
        LinesCase{"long values", "szPaperName_mm=" + std::string(300, 'x') +
                                     "\r\nnType=" + std::string(17, 'y') +
                                     "\nreserved_12_=" + std::string(100, '1') + "\n"},
        LinesCase{"keys of the table out of order", "reserved_12_=1\nszPaperName_mm=2\n"
                                                    "szPaperName_inch=3\nMediaAtrInfo=4\n"}),
    [](const ::testing::TestParamInfo<LinesCase>& info) {
        // Cases are named by index because the descriptive names contain spaces and commas, which
        // gtest does not accept in test names.
        return "Case" + std::to_string(info.index);
    });

} // namespace
} // namespace qlx
