/*
 * Checks FrameReader against a table of streams, each fed once in one call and once a byte at a
 * time, comparing the returned JSON lines and Finish's result. The shared body is a serialized
 * printer file whose single paper record contains the closing command's bytes. Because of that,
 * the cases show that a frame ends at the announced length and not at the first closing match.
 */
#include "FrameReader.h"

#include "PrinterDefinition.h"

#include <gtest/gtest.h>

namespace qlx::sim {
namespace {

const std::string kOpen("\x1B\x69\x61\x01", 4);
const std::string kClose("\x1B\x69\x61\xFF", 4);

// A printer file of one paper whose record holds the closing command's bytes.
std::string PrinterFileWithClosingBytesInside() {
    PrinterDefinition definition;
    definition.seriesByte = 0x35;
    definition.modelByte = 0x44;
    PrinterPaper paper;
    paper.paperSize = 0x691B; // 1B 69 ...
    paper.kind = 0x61;
    paper.energyRank = 0xFF; // ... 61 FF: the closing command
    definition.papers.push_back(paper);
    return definition.Serialize();
}

TEST(FrameReaderTest, JudgesEachFrameAndWhatLiesAround) {
    const std::string body = PrinterFileWithClosingBytesInside();
    // Guards the test's premise: if serialization changed so the closing bytes no longer appear,
    // the early-cut check would pass for the wrong reason.
    ASSERT_NE(body.find(kClose), std::string::npos);
    // 26907 is 0x691B in decimal, and 48 is the serialized length of a one-paper file.
    const std::string ok = "{\"ok\":true,\"series\":\"35\",\"model\":\"44\",\"papers\":[26907],"
                           "\"bytes\":48}";
    struct Case {
        const char* name;
        std::string stream;
        std::vector<std::string> lines;
        std::string rest;
    };
    // In "missing closing command" the 48-byte body is discarded with an error and "XXXX" is left
    // as stray bytes for Finish. In "unfinished" only 20 bytes arrive, fewer than announced, so
    // nothing is judged.
    const Case cases[] = {
        {"one frame", kOpen + body + kClose, {ok}, ""},
        {"two frames", kOpen + body + kClose + kOpen + body + kClose, {ok, ok}, ""},
        {"junk first",
         "abcdef" + kOpen + body + kClose,
         {"{\"ok\":false,\"error\":\"bytes outside a frame\",\"bytes\":6}", ok},
         ""},
        {"not a printer file",
         kOpen + "hello" + kClose,
         {"{\"ok\":false,\"error\":\"the body is not a printer definition file\",\"bytes\":5}"},
         ""},
        {"missing closing command",
         kOpen + body + "XXXX",
         {"{\"ok\":false,\"error\":\"no closing command after the body\",\"bytes\":48}"},
         "{\"ok\":false,\"error\":\"bytes outside a frame\",\"bytes\":4}"},
        {"unfinished",
         kOpen + body.substr(0, 20),
         {},
         "{\"ok\":false,\"error\":\"the frame did not close\",\"bytes\":20}"},
    };
    for (const Case& c : cases) {
        // Fed one byte at a time, as a slow line delivers it, and all at once.
        for (const bool bytewise : {false, true}) {
            // A fresh reader per run, so no pending bytes or stray count carry over between runs.
            FrameReader reader;
            std::vector<std::string> lines;
            if (bytewise) {
                for (const char byte : c.stream) {
                    // Lines are collected from every call, since a frame completes on whichever
                    // byte finishes it.
                    for (auto& line : reader.Feed(std::string(1, byte))) {
                        lines.push_back(line);
                    }
                }
            } else {
                lines = reader.Feed(c.stream);
            }
            EXPECT_EQ(lines, c.lines) << c.name << (bytewise ? " (bytewise)" : "");
            EXPECT_EQ(reader.Finish(), c.rest) << c.name;
        }
    }
}

} // namespace
} // namespace qlx::sim
