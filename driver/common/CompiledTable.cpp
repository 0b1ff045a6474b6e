/*
 * Writes and reads the compiled table as one flat byte image: a 32-byte header, then the model
 * record, then the paper records back to back. Serialize fills the header from the constants and
 * record sizes. Parse accepts an image only if every header field matches those same constants and
 * all lengths agree, so a table of at most kMaxPapers papers parses back equal to itself.
 */
#include "CompiledTable.h"

#include "ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace qlx {

namespace {
// Header layout: magic, version, header size, model record size, paper record size,
// paper count, whole file size, then zeros up to kHeaderSize.
constexpr size_t kOffVersion = 8;
constexpr size_t kOffHeaderSize = 10;
constexpr size_t kOffModelSize = 12;
constexpr size_t kOffPaperSize = 14;
constexpr size_t kOffCount = 16;
constexpr size_t kOffFileSize = 20;
} // namespace

std::string CompiledTable::Serialize() const {
    const size_t total = kHeaderSize + model.size() + papers.size() * kMdtPaperRecordSize;
    // The vector starts zeroed, which is what leaves bytes 24 to 31 of the header empty for the
    // check in Parse.
    std::vector<uint8_t> bytes(total, 0);
    std::span<uint8_t> all(bytes);
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    PutU16(all, kOffVersion, kVersion);
    PutU16(all, kOffHeaderSize, static_cast<uint16_t>(kHeaderSize));
    PutU16(all, kOffModelSize, kMdtModelRecordSize);
    PutU16(all, kOffPaperSize, kMdtPaperRecordSize);
    PutU32(all, kOffCount, static_cast<uint32_t>(papers.size()));
    PutU32(all, kOffFileSize, static_cast<uint32_t>(total));
    auto out = bytes.begin() + kHeaderSize;
    out = std::copy(model.begin(), model.end(), out);
    for (const PaperRecord& paper : papers) {
        out = std::copy(paper.begin(), paper.end(), out);
    }
    return std::string(bytes.begin(), bytes.end());
}

std::optional<CompiledTable> CompiledTable::Parse(std::string_view bytes) {
    // This minimum keeps every fixed header read below, and the scan for zero bytes, in range
    // before the count is known.
    if (bytes.size() < kHeaderSize + kMdtModelRecordSize) {
        return std::nullopt;
    }
    std::span<const uint8_t> all(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 ||
        GetU16(all, kOffVersion) != kVersion || GetU16(all, kOffHeaderSize) != kHeaderSize ||
        GetU16(all, kOffModelSize) != kMdtModelRecordSize ||
        GetU16(all, kOffPaperSize) != kMdtPaperRecordSize) {
        return std::nullopt;
    }
    // The rest of the header is zeros: a table with anything there was not written by us.
    if (std::any_of(all.begin() + kOffFileSize + 4, all.begin() + kHeaderSize,
                    [](uint8_t byte) { return byte != 0; })) {
        return std::nullopt;
    }
    const uint32_t count = GetU32(all, kOffCount);
    if (count > kMaxPapers) {
        return std::nullopt;
    }
    // The count is bounded first, so this sum cannot overflow. For example, 3 papers need 32 bytes
    // plus one model record plus three paper records. Both the stored size and the real length
    // must equal that sum, so trailing bytes are refused.
    const size_t expected = kHeaderSize + kMdtModelRecordSize + size_t{count} * kMdtPaperRecordSize;
    if (GetU32(all, kOffFileSize) != expected || bytes.size() != expected) {
        return std::nullopt;
    }
    CompiledTable table;
    auto in = all.begin() + kHeaderSize;
    std::copy(in, in + kMdtModelRecordSize, table.model.begin());
    in += kMdtModelRecordSize;
    table.papers.resize(count);
    for (PaperRecord& paper : table.papers) {
        std::copy(in, in + kMdtPaperRecordSize, paper.begin());
        in += kMdtPaperRecordSize;
    }
    return table;
}

} // namespace qlx
