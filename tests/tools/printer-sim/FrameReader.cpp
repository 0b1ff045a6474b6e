/*
 * Splits a received byte stream into frames that open and close with four-byte commands, and turns
 * each frame into one JSON line. Feed appends to pending_ and Scan runs as a two-state machine on
 * inFrame_. Outside a frame it looks for the opening command and counts stray bytes. Inside a
 * frame it trusts the length announced by a printer-file header, or else cuts at the first closing
 * command. Judge parses the body with PrinterDefinition and ErrorLine formats failures; Finish is
 * called after the last Feed to report whatever is left.
 */
#include "FrameReader.h"

#include "PrinterDefinition.h"

#include <cstdint>
#include <cstdio>

namespace qlx::sim {

namespace {

const std::string kOpening("\x1B\x69\x61\x01", 4);
const std::string kClosing("\x1B\x69\x61\xFF", 4);

// Two uppercase hex digits, e.g. 0x35 gives "35"; the three-char buffer holds both digits and the
// terminator.
std::string Hex(uint8_t byte) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

// The error text is inserted without JSON escaping, so only fixed messages without quotes or
// backslashes are passed in.
std::string ErrorLine(const std::string& error, std::size_t bytes) {
    return "{\"ok\":false,\"error\":\"" + error + "\",\"bytes\":" + std::to_string(bytes) + "}";
}

// Papers are listed as decimal paperSize values joined by commas, e.g. 0x691B becomes 26907;
// "bytes" is the whole body length.
std::string Judge(const std::string& body) {
    const auto definition = PrinterDefinition::Parse(body);
    if (!definition) {
        return ErrorLine("the body is not a printer definition file", body.size());
    }
    std::string papers;
    for (const PrinterPaper& paper : definition->papers) {
        if (!papers.empty()) {
            papers.push_back(',');
        }
        papers.append(std::to_string(paper.paperSize));
    }
    return "{\"ok\":true,\"series\":\"" + Hex(definition->seriesByte) + "\",\"model\":\"" +
           Hex(definition->modelByte) + "\",\"papers\":[" + papers +
           "],\"bytes\":" + std::to_string(body.size()) + "}";
}

// The body length the header announces, or 0 when the bytes do not start like a printer file.
std::size_t AnnouncedLength(const std::string& body) {
    // Returning 0 makes Scan fall back to searching for the closing command, which also covers
    // bodies still shorter than a header.
    if (body.size() < PrinterDefinition::kHeaderSize || body.compare(0, 4, "QPDF") != 0) {
        return 0;
    }
    // Little-endian 16-bit read: bytes 1B 69 at `at` give 0x691B.
    const auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<uint8_t>(body[at]) |
                                        (static_cast<uint8_t>(body[at + 1]) << 8));
    };
    // The header must repeat the expected header and record sizes at offsets 6 and 12; otherwise
    // the record count at offset 10 is not believed.
    if (u16(6) != PrinterDefinition::kHeaderSize || u16(12) != PrinterDefinition::kRecordSize) {
        return 0;
    }
    // Total body length is the header plus the record count times the record size.
    return PrinterDefinition::kHeaderSize + u16(10) * PrinterDefinition::kRecordSize;
}

} // namespace

// A frame split across calls is finished by whichever call delivers its last bytes, so each call
// returns only the frames it completed.
std::vector<std::string> FrameReader::Feed(const std::string& bytes) {
    pending_ += bytes;
    return Scan();
}

std::vector<std::string> FrameReader::Scan() {
    std::vector<std::string> lines;
    for (;;) {
        if (!inFrame_) {
            const std::size_t at = pending_.find(kOpening);
            if (at == std::string::npos) {
                // Keep what could still be the start of an opening command.
                const std::size_t keep = std::min<std::size_t>(pending_.size(), 3);
                // Up to three trailing bytes stay pending because a four-byte opening command may
                // be split across calls; only bytes before them are counted as stray.
                outside_ += pending_.size() - keep;
                pending_.erase(0, pending_.size() - keep);
                return lines;
            }
            // Stray bytes are reported once, when the next frame starts or the line ends.
            outside_ += at;
            if (outside_ > 0) {
                lines.push_back(ErrorLine("bytes outside a frame", outside_));
                outside_ = 0;
            }
            // Drops the stray bytes and the opening command, so pending_ now starts with the body.
            pending_.erase(0, at + kOpening.size());
            inFrame_ = true;
        }
        // A printer file says how long it is, so a closing command's bytes inside the body
        // cannot end the frame early; anything else ends at the first closing command.
        std::size_t end = std::string::npos;
        // Re-evaluated on every Scan, so the announced length is only used once a full, consistent
        // header has arrived.
        if (const std::size_t announced = AnnouncedLength(pending_); announced > 0) {
            // Waits until the whole body and the four bytes after it are present.
            if (pending_.size() < announced + kClosing.size()) {
                return lines;
            }
            if (pending_.compare(announced, kClosing.size(), kClosing) != 0) {
                // The announced body is dropped with an error and scanning resumes outside a
                // frame, so the following bytes become stray; in the test "XXXX" ends up as 4
                // stray bytes reported by Finish.
                lines.push_back(ErrorLine("no closing command after the body", announced));
                pending_.erase(0, announced);
                inFrame_ = false;
                continue;
            }
            end = announced;
        } else {
            if (pending_.size() < PrinterDefinition::kHeaderSize &&
                pending_.find(kClosing) == std::string::npos) {
                return lines;
            }
            // Without a printer header, the first closing command ends the frame; a short body
            // like "hello" is cut here and then rejected by Judge.
            end = pending_.find(kClosing);
            if (end == std::string::npos) {
                return lines;
            }
        }
        lines.push_back(Judge(pending_.substr(0, end)));
        // Erasing through the closing command leaves the next frame's bytes pending for the next
        // loop pass.
        pending_.erase(0, end + kClosing.size());
        inFrame_ = false;
    }
}

// Reports the unfinished frame's pending bytes, or else the unreported stray count plus up to
// three held-back bytes; the reader's state is not reset.
std::string FrameReader::Finish() {
    if (inFrame_) {
        return ErrorLine("the frame did not close", pending_.size());
    }
    if (outside_ + pending_.size() > 0) {
        return ErrorLine("bytes outside a frame", outside_ + pending_.size());
    }
    return {};
}

} // namespace qlx::sim
