/*
 * Feeds truncated, mutated and random texts through IniDocument, ReadHeader and ReadPaperSection.
 * Whatever papers load are written out with FormatSourceText and read back, and each must come
 * back equal. Inputs derive from the sample papers/user.txt and from a generator with a fixed
 * seed, so every run sees the same texts. A test fails on a crash or on any paper that changes in
 * the round trip.
 */
#include "papers/MdtSource.h"

#include "support/FakeStrings.h"
#include "support/Papers.h"
#include "support/RecordingSink.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <random>

namespace qlx {
namespace {

// Reads everything the loader would read from a text and checks that whatever loaded also
// survives a write and a second read unchanged.
void ReadEverything(const std::string& bytes) {
    const IniDocument document(bytes);
    MdtHeader header;
    std::string problem;
    // Header problems are collected and ignored; only the papers' round trip is checked.
    ReadHeader(document, header, &problem);
    std::vector<PaperDef> loaded;
    // Section numbers are tried from 0 to 199. The first Absent or Failed status ends the scan,
    // while any other status that is not Loaded is skipped without stopping it.
    for (int number = 0; number < 200; ++number) {
        PaperDef paper;
        const auto result = ReadPaperSection(document, number, false, paper);
        if (result.status == PaperReadStatus::Absent || result.status == PaperReadStatus::Failed) {
            break;
        }
        if (result.status == PaperReadStatus::Loaded) {
            loaded.push_back(paper);
        }
    }
    // `loaded` no longer grows, so these pointers stay valid for FormatSourceText.
    std::vector<const PaperDef*> pointers;
    for (const auto& paper : loaded) {
        pointers.push_back(&paper);
    }
    const auto text = FormatSourceText(header, pointers);
    // Content that cannot be formatted ends the check without a failure.
    if (!text) {
        return;
    }
    const IniDocument again(*text);
    // Reading section i for loaded[i] relies on FormatSourceText numbering the papers from 0 in
    // the order given.
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        PaperDef back;
        ASSERT_EQ(ReadPaperSection(again, static_cast<int>(i), false, back).status,
                  PaperReadStatus::Loaded);
        ASSERT_EQ(back, loaded[i]);
    }
}

TEST(SourceRobustnessTest, EveryTruncationOfAValidFile) {
    const std::string bytes = testing::ReadText(testing::DataPath("papers/user.txt"));
    ASSERT_FALSE(bytes.empty());
    // Lengths 0, 7, 14 and so on cut the file mid-line, mid-key and mid-section.
    for (std::size_t length = 0; length <= bytes.size(); length += 7) {
        ReadEverything(bytes.substr(0, length));
    }
}

TEST(SourceRobustnessTest, RandomMutationsAndGarbage) {
    const std::string bytes = testing::ReadText(testing::DataPath("papers/user.txt"));
    // The fixed seed makes all 400 mutation rounds and 100 garbage rounds identical on every run.
    std::mt19937 random(20261211);
    const std::string alphabet = "[]=;\r\n\t ,-0x9aZ\xC3\xA9\xFF";
    for (int round = 0; round < 400; ++round) {
        std::string mutated = bytes;
        const int edits = 1 + static_cast<int>(random() % 20);
        for (int e = 0; e < edits; ++e) {
            // `mutated` is never empty here (see the push_back below), so the modulo never divides
            // by zero.
            const std::size_t at = random() % mutated.size();
            switch (random() % 3) {
            case 0:
                mutated[at] = alphabet[random() % alphabet.size()];
                break;
            case 1:
                // Removes up to 39 bytes, fewer near the end, where erase stops at the string's
                // end.
                mutated.erase(at, random() % 40);
                break;
            default:
                // Inserts up to 299 copies of a single alphabet character.
                mutated.insert(at,
                               std::string(random() % 300, alphabet[random() % alphabet.size()]));
                break;
            }
            // Keeps the size nonzero for the next edit's position.
            if (mutated.empty()) {
                mutated.push_back('x');
            }
        }
        ReadEverything(mutated);
    }
    for (int round = 0; round < 100; ++round) {
        std::string garbage(random() % 4000, '\0');
        for (char& c : garbage) {
            c = static_cast<char>(random());
        }
        ReadEverything(garbage);
        // The same garbage also appears as the body of a section, so ReadPaperSection has
        // something to parse.
        std::string withSection = "[Paper00]\n";
        withSection.append(garbage);
        ReadEverything(withSection);
    }
}

} // namespace
} // namespace qlx
