/*
 * Checks that PrinterCommandFile::Build wraps a payload between a 20-byte head and a 4-byte tail,
 * with the series and model bytes and a little-endian length field inside the head. One test
 * compares a 1000-byte payload with a golden hex file found through QLX_TEST_DATA. The other pins
 * the whole output for an empty payload and the length field for a large one.
 */
#include "papers/PrinterCommandFile.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace qlx {
namespace {

using testing::ReadText;

// The lines of hexadecimal byte pairs of a golden file, comments left out.
std::vector<std::string> GoldenLines(const std::string& path) {
    // Each line that is neither empty nor starting with '#' becomes one byte string, read as
    // whitespace-separated hex pairs; for example, "0a ff" gives the bytes 10 and 255.
    std::istringstream in(ReadText(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream pairs(line);
        std::string bytes;
        for (std::string pair; pairs >> pair;) {
            bytes.push_back(static_cast<char>(std::stoi(pair, nullptr, 16)));
        }
        lines.push_back(bytes);
    }
    return lines;
}

TEST(PrinterCommandFileTest, WrapsAThousandBytesIntoTheGoldenHeadAndTail) {
    // Must name the test data folder; the test stops if it is unset.
    const char* data = std::getenv("QLX_TEST_DATA");
    ASSERT_NE(data, nullptr);
    const auto golden = GoldenLines(std::string(data) + "/exchange/command_file_1000.hex");
    ASSERT_EQ(golden.size(), 2u);
    ASSERT_EQ(golden[0].size(), PrinterCommandFile::kHeadSize);
    std::string inner(1000, '\0');
    for (std::size_t i = 0; i < inner.size(); ++i) {
        // Because 7 is odd, i * 7 mod 256 runs through all 256 byte values in every 256
        // consecutive i.
        inner[i] = static_cast<char>(i * 7);
    }
    const auto file = PrinterCommandFile::Build(0x35, 0x44, inner);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->size(), 1024u);
    EXPECT_EQ(file->substr(0, 20), golden[0]);
    // 1000 + 4 = 1004 = 0x3EC, stored low byte first at offsets 12 to 15.
    EXPECT_EQ(file->substr(12, 4), std::string("\xEC\x03\x00\x00", 4)); // 1004
    EXPECT_EQ(file->substr(20, 1000), inner);
    // The tail starts at 20 + 1000 = 1020 and runs to the 1024-byte end.
    EXPECT_EQ(file->substr(1020), golden[1]);
}

TEST(PrinterCommandFileTest, LengthFieldIsLittleEndianAndSeriesModelSitAtNineAndTen) {
    // With no payload the head is followed directly by the tail (24 bytes), and the length field
    // still reads 4.
    const auto empty = PrinterCommandFile::Build(0x12, 0xFE, std::string());
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, std::string("\x1B\x69\x61\x01\x1B\x69\x55\x4F\x10\x12\xFE\x00"
                                  "\x04\x00\x00\x00\x00\x00\x00\x00\x1B\x69\x61\xFF",
                                  24));
    const auto large = PrinterCommandFile::Build(1, 2, std::string(0x12345, 'x'));
    ASSERT_TRUE(large);
    // 0x12345 + 4 = 0x12349, written as 49 23 01 00.
    EXPECT_EQ(large->substr(12, 4), std::string("\x49\x23\x01\x00", 4));
}

} // namespace
} // namespace qlx
