#include "update/MediaPpd.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace qlx {
namespace {

using testing::ScratchFolder;
using testing::WriteText;

void Put16(std::vector<uint8_t>& b, size_t at, int v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    }
}

// One 257 entry and its 279 entry as the extension writes them, for a 300-dpi model.
void AddPaper(CapabilityAnswers& a, int sizeId, const char* mm, const char* inch, int widthTenths,
              int lengthTenths, int leftDots, int topDots, std::array<int32_t, 4> clips = {}) {
    const size_t at = a.papers.size();
    a.papers.resize(at + 138);
    const int widthDots = widthTenths * 300 / 254;
    const int lengthDots = lengthTenths * 300 / 254;
    Put16(a.papers, at, sizeId);
    Put16(a.papers, at + 2, lengthDots);
    Put16(a.papers, at + 4, lengthTenths);
    Put16(a.papers, at + 6, topDots);
    Put16(a.papers, at + 8, lengthDots - 2 * topDots);
    std::memcpy(&a.papers[at + 12], mm, std::strlen(mm));
    std::memcpy(&a.papers[at + 62], inch, std::strlen(inch));
    Put16(a.papers, at + 112, widthDots);
    Put16(a.papers, at + 114, widthTenths);
    Put16(a.papers, at + 116, leftDots);
    Put16(a.papers, at + 118, widthDots - 2 * leftDots);
    const size_t c = a.clips.size();
    a.clips.resize(c + 20);
    for (size_t i = 0; i < 4; ++i) {
        Put32(a.clips, c + 4 + 4 * i, clips[i]);
    }
    ++a.count;
}

CapabilityAnswers TwoPapers() {
    CapabilityAnswers a;
    a.dpiX = a.dpiY = 300;
    // 62 x 29 mm with 3 mm (35 dot) margins; a 62 x 100 mm label whose name is not Latin-1
    // and whose clip values are wider than its offsets on the left and at the bottom.
    AddPaper(a, 257, "62 x 29 mm", "2.4\" x 1.1\"", 620, 290, 35, 35);
    AddPaper(a, 513, "Caf\xc3\xa9 \xe2\x98\x95 62x100", "Cafe 2.4x3.9", 620, 1000, 35, 35,
             {60, 0, 0, 70});
    return a;
}

TEST(MediaPpdTest, PageSizesInPointsWithTheImageableArea) {
    const std::vector<PpdPageSize> sizes = PageSizesFromCapabilities(TwoPapers(), false);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0].keyword, "62_x_29_mm_257");
    EXPECT_EQ(sizes[0].text, "62 x 29 mm");
    EXPECT_NEAR(sizes[0].width, 175.75, 0.01); // 62 mm
    EXPECT_NEAR(sizes[0].length, 82.20, 0.01); // 29 mm
    EXPECT_NEAR(sizes[0].left, 35 * 72.0 / 300, 0.01);
    EXPECT_NEAR(sizes[0].right, (732 - 35) * 72.0 / 300, 0.01);
    EXPECT_NEAR(sizes[0].top, (342 - 35) * 72.0 / 300, 0.01);
    EXPECT_NEAR(sizes[0].bottom, 35 * 72.0 / 300, 0.01);
    // The clip values narrow the area where they reach further than the offsets.
    EXPECT_NEAR(sizes[1].left, 60 * 72.0 / 300, 0.01);
    EXPECT_NEAR(sizes[1].bottom, 70 * 72.0 / 300, 0.01);
    EXPECT_EQ(PageSizesFromCapabilities(TwoPapers(), true)[0].text, "2.4\" x 1.1\"");
}

// Continuous tape answers a length of 0 (0.1 mm) with the model's default length in dots: the
// page is that long, never 0 points.
TEST(MediaPpdTest, ContinuousTapeTakesItsLengthFromTheDots) {
    CapabilityAnswers a;
    a.dpiX = a.dpiY = 300;
    AddPaper(a, 257, "62mm Continuous", "2.4\" Continuous", 620, 1000, 35, 35);
    Put16(a.papers, 4, 0); // the length in 0.1 mm; 1181 dots stay
    const std::vector<PpdPageSize> sizes = PageSizesFromCapabilities(a, false);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].length, 1181 * 72.0 / 300, 0.01);
    EXPECT_NEAR(sizes[0].top, (1181 - 35) * 72.0 / 300, 0.01);
    EXPECT_NEAR(sizes[0].bottom, 35 * 72.0 / 300, 0.01);
}

TEST(MediaPpdTest, ShortOrBrokenAnswersGiveWhatIsWhole) {
    CapabilityAnswers a = TwoPapers();
    a.papers.resize(138 + 100); // the second entry cut short
    EXPECT_EQ(PageSizesFromCapabilities(a, false).size(), 1u);
    a.dpiX = 0;
    EXPECT_TRUE(PageSizesFromCapabilities(a, false).empty());
}

TEST(MediaPpdTest, PassesCupstestppd) {
    const std::string ppd =
        WriteMediaPpd("Quellix LT-5300E", PageSizesFromCapabilities(TwoPapers(), false));
    EXPECT_NE(ppd.find("*PageSize 62_x_29_mm_257/62 x 29 mm: \"<</PageSize[175.75 82.2]"),
              std::string::npos);
    EXPECT_NE(ppd.find("*PaperDimension 62_x_29_mm_257/62 x 29 mm: \"175.75 82.2\""),
              std::string::npos);
    EXPECT_NE(ppd.find("/Caf<E9> ? 62x100:"), std::string::npos) << "Latin-1 kept, the rest '?'";
    EXPECT_NE(ppd.find("*NickName: \"Quellix LT-5300E\"\n"), std::string::npos);
    ScratchFolder dir;
    WriteText(dir / "labels.ppd", ppd);
    const std::string command = "cupstestppd -q " + (dir / "labels.ppd") + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ppd;
}

} // namespace
} // namespace qlx
