/*
 * Checks TextCodec's conversions between UTF-8 and UTF-16 and its storage of UTF-16 text in fixed
 * arrays. Valid UTF-8 must convert and convert back to the same bytes. Malformed UTF-8 and
 * unpaired surrogates must give an empty optional. Store must keep room for a terminator, refuse
 * longer text, and leave the array untouched when it refuses.
 */
#include "papers/TextCodec.h"

#include <gtest/gtest.h>

namespace qlx {
namespace {

struct Utf8Case {
    const char* label;
    std::string utf8;
    // When false, conversion must fail and utf16 is not looked at.
    bool convertible;
    std::u16string utf16;
};

class Utf8ToUtf16Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16Test, ConvertsOrRefuses) {
    const auto& c = GetParam();
    const auto converted = TextCodec::Utf8ToUtf16(c.utf8);
    ASSERT_EQ(converted.has_value(), c.convertible);
    if (c.convertible) {
        EXPECT_EQ(*converted, c.utf16);
        // Because the round trip must reproduce the input exactly, only shortest-form UTF-8 can be
        // listed as convertible.
        EXPECT_EQ(TextCodec::Utf16ToUtf8(*converted), c.utf8);
    }
}

// The four-byte case must become two UTF-16 units (a surrogate pair); overlong forms, surrogates
// encoded in UTF-8 and code points above U+10FFFF are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToUtf16Test,
    ::testing::Values(Utf8Case{"ascii", "Label 62", true, u"Label 62"},
                      Utf8Case{"empty", "", true, u""},
                      Utf8Case{"two_bytes", "\xC3\xA9t\xC3\xA9", true, u"\u00e9t\u00e9"},
                      Utf8Case{"three_bytes", "\xE2\x80\x9D", true, u"\u201d"},
                      Utf8Case{"four_bytes_pair", "\xF0\x9F\x8F\xB7", true, u"\U0001F3F7"},
                      Utf8Case{"lone_continuation", "a\x80", false, u""},
                      Utf8Case{"truncated_sequence", "a\xE2\x80", false, u""},
                      Utf8Case{"overlong_slash", "\xC0\xAF", false, u""},
                      Utf8Case{"overlong_three", "\xE0\x80\xAF", false, u""},
                      Utf8Case{"encoded_surrogate", "\xED\xA0\x80", false, u""},
                      Utf8Case{"beyond_unicode", "\xF4\x90\x80\x80", false, u""},
                      Utf8Case{"invalid_lead", "\xFF", false, u""}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.label); });

TEST(TextCodecTest, UnpairedSurrogatesCannotBeConverted) {
    // A lone high surrogate and a lone low surrogate, each with nothing to pair with.
    EXPECT_FALSE(TextCodec::Utf16ToUtf8(std::u16string(1, char16_t(0xD800))));
    EXPECT_FALSE(TextCodec::Utf16ToUtf8(std::u16string(1, char16_t(0xDC00))));
    // A high surrogate followed by a letter instead of a low surrogate is refused just the same.
    std::u16string highThenLetter = u"a";
    highThenLetter.push_back(char16_t(0xD83C));
    highThenLetter.push_back(u'b');
    EXPECT_FALSE(TextCodec::Utf16ToUtf8(highThenLetter));
}

TEST(TextCodecTest, StoreKeepsCapacityAndTerminator) {
    std::array<char16_t, 16> units{};
    // 15 units fit in 16 slots with the terminator in slot 15; 16 units leave no room.
    EXPECT_TRUE(TextCodec::Store(std::u16string(15, u'x'), units));
    EXPECT_EQ(units[15], 0);
    EXPECT_EQ(TextCodec::View(units).size(), 15u);
    EXPECT_FALSE(TextCodec::Store(std::u16string(16, u'y'), units));
    EXPECT_EQ(TextCodec::View(units), std::u16string(15, u'x')); // untouched on refusal
    // A full array without terminator is read up to its capacity, never beyond.
    units.fill(u'z');
    EXPECT_EQ(TextCodec::View(units).size(), 16u);
}

} // namespace
} // namespace qlx
