#pragma once

#include "MdtLibrary.h"
#include "MdtRecordLayout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlx {

using ModelRecord = std::array<uint8_t, kMdtModelRecordSize>;
using PaperRecord = std::array<uint8_t, kMdtPaperRecordSize>;

// A compiled media definition table: a fixed header, the model record, the paper records.
// Serialize and Parse are exact inverses; Parse accepts nothing it did not check.
struct CompiledTable {
    static constexpr char kMagic[8] = {'Q', 'L', 'X', 'M', 'D', 'T', 'B', 'L'};
    static constexpr uint16_t kVersion = 1;
    static constexpr size_t kHeaderSize = 32;
    static constexpr uint32_t kMaxPapers = 4096;

    ModelRecord model{};
    std::vector<PaperRecord> papers;

    std::string Serialize() const;
    // Nothing when the bytes are not a whole table of this version: wrong magic, version,
    // record sizes, a count beyond kMaxPapers, or a size that disagrees with the count.
    static std::optional<CompiledTable> Parse(std::string_view bytes);

    bool operator==(const CompiledTable&) const = default;
};

} // namespace qlx
