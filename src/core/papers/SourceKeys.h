#pragma once

#include "papers/IniDocument.h"
#include "papers/MdtHeader.h"
#include "papers/PaperDef.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

// The key tables shared by the source reader and writer.
namespace qlx::sourcekeys {

// How a paper key's value is read and written.
enum class FieldKind : uint8_t {
    Name,         // a UTF-16 name field, UTF-8 in the file; required, refused when too long
    Type,         // nType: signed 16 bits; written in hex, black-mark tape as die-cut tape
    Signed16,     // decimal (or "0x" hex) kept in the low 16 bits, signed
    Unsigned16,   // the same, unsigned
    Unsigned8,    // the low 8 bits
    Ability01,    // 32 bits in hex; bit 10 mirrors bProtected both ways
    Hex32,        // 32 bits, written as 0x%08x
    Sizes,        // nCompatiblePaperSizes: required text, at most 254 bytes kept
    Text,         // required text, at most 259 bytes kept
    OptionalText, // text that may be missing (a single blank then)
};

// One paper key: its name in the file, how it is read and written, and the member of
// PaperDef that holds it (the one that fits its kind). The table below is the only list of
// the paper keys; the reader and the writer both walk it in file order.
struct PaperField {
    std::string_view key;
    FieldKind kind;
    PaperName PaperDef::*name = nullptr;
    PaperSizeText PaperDef::*shortName = nullptr; // a Name field of 15 units
    int16_t PaperDef::*signed16 = nullptr;
    uint16_t PaperDef::*unsigned16 = nullptr;
    uint8_t PaperDef::*unsigned8 = nullptr;
    uint32_t PaperDef::*unsigned32 = nullptr;
    std::array<char, 256> PaperDef::*sizes = nullptr;
    std::string PaperDef::*text = nullptr;
};

// One row per member type; `kind` refines the default where the key needs it.
constexpr PaperField Field(std::string_view key, PaperName PaperDef::*m) {
    return {.key = key, .kind = FieldKind::Name, .name = m};
}
constexpr PaperField Field(std::string_view key, PaperSizeText PaperDef::*m) {
    return {.key = key, .kind = FieldKind::Name, .shortName = m};
}
constexpr PaperField Field(std::string_view key, int16_t PaperDef::*m,
                           FieldKind kind = FieldKind::Signed16) {
    return {.key = key, .kind = kind, .signed16 = m};
}
constexpr PaperField Field(std::string_view key, uint16_t PaperDef::*m) {
    return {.key = key, .kind = FieldKind::Unsigned16, .unsigned16 = m};
}
constexpr PaperField Field(std::string_view key, uint8_t PaperDef::*m) {
    return {.key = key, .kind = FieldKind::Unsigned8, .unsigned8 = m};
}
constexpr PaperField Field(std::string_view key, uint32_t PaperDef::*m,
                           FieldKind kind = FieldKind::Hex32) {
    return {.key = key, .kind = kind, .unsigned32 = m};
}
constexpr PaperField Field(std::string_view key, std::array<char, 256> PaperDef::*m) {
    return {.key = key, .kind = FieldKind::Sizes, .sizes = m};
}
constexpr PaperField Field(std::string_view key, std::string PaperDef::*m,
                           FieldKind kind = FieldKind::Text) {
    return {.key = key, .kind = kind, .text = m};
}

// The paper keys in file order.
inline constexpr std::array<PaperField, 53> kPaperFields = {{
    Field("szPaperName_mm", &PaperDef::szPaperName_mm),
    Field("szPaperName_inch", &PaperDef::szPaperName_inch),
    Field("szPaperWidthString_inch", &PaperDef::szPaperWidthString_inch),
    Field("szPaperLengthString_inch", &PaperDef::szPaperLengthString_inch),
    Field("nType", &PaperDef::nType, FieldKind::Type),
    Field("nPaperSize", &PaperDef::nPaperSize),
    Field("nPaperWidth", &PaperDef::nPaperWidth),
    Field("nImageAreaWidth", &PaperDef::nImageAreaWidth),
    Field("nPaperWidthRes", &PaperDef::nPaperWidthRes),
    Field("nImageAreaWidthRes", &PaperDef::nImageAreaWidthRes),
    Field("nPaperLength", &PaperDef::nPaperLength),
    Field("nImageAreaLength", &PaperDef::nImageAreaLength),
    Field("nPaperLengthRes", &PaperDef::nPaperLengthRes),
    Field("nImageAreaLengthRes", &PaperDef::nImageAreaLengthRes),
    Field("nPhysicalOffsetX", &PaperDef::nPhysicalOffsetX),
    Field("nPhysicalOffsetY", &PaperDef::nPhysicalOffsetY),
    Field("wPinOffsetLeft", &PaperDef::wPinOffsetLeft),
    Field("wPinOffsetRight", &PaperDef::wPinOffsetRight),
    Field("nMaxFeed", &PaperDef::nMaxFeed),
    Field("nMaxLength", &PaperDef::nMaxLength),
    Field("nMinLength", &PaperDef::nMinLength),
    Field("wSplit", &PaperDef::wSplit),
    Field("nClipInfoLeft", &PaperDef::nClipInfoLeft),
    Field("nClipInfoRight", &PaperDef::nClipInfoRight),
    Field("nClipInfoTop", &PaperDef::nClipInfoTop),
    Field("nClipInfoBottom", &PaperDef::nClipInfoBottom),
    Field("nVirtualOffsetX", &PaperDef::nVirtualOffsetX),
    Field("nVirtualOffsetY", &PaperDef::nVirtualOffsetY),
    Field("nCompatiblePaperSizes", &PaperDef::nCompatiblePaperSizes),
    Field("dwPaperAbility01", &PaperDef::dwPaperAbility01, FieldKind::Ability01),
    Field("dwPaperAbility02", &PaperDef::dwPaperAbility02),
    Field("byReserved001", &PaperDef::byReserved001),
    Field("byEnergyRank", &PaperDef::byEnergyRank),
    Field("lblPitchDot", &PaperDef::lblPitchDot),
    Field("markNoChkValu", &PaperDef::markNoChkValu),
    Field("nSensorID", &PaperDef::nSensorID),
    Field("byRollWidMm", &PaperDef::byRollWidMm),
    Field("byHeadDivide", &PaperDef::byHeadDivide),
    Field("nDieStartPlus", &PaperDef::nDieStartPlus),
    Field("nDieStartRevPlus", &PaperDef::nDieStartRevPlus),
    Field("wDieStartFwdPlus", &PaperDef::wDieStartFwdPlus),
    Field("nAfterFeedPlus", &PaperDef::nAfterFeedPlus),
    Field("wPafMediaID", &PaperDef::wPafMediaID),
    Field("PresetBlkPos1_1", &PaperDef::PresetBlkPos1_1),
    Field("PresetBlkPos2_1", &PaperDef::PresetBlkPos2_1),
    Field("PresetBlkPos2_2", &PaperDef::PresetBlkPos2_2),
    Field("PresetBlkPos3_1", &PaperDef::PresetBlkPos3_1),
    Field("PresetBlkPos3_2", &PaperDef::PresetBlkPos3_2),
    Field("PresetBlkPos3_3", &PaperDef::PresetBlkPos3_3),
    Field("szSizeMM", &PaperDef::szSizeMM),
    Field("szSizeIN", &PaperDef::szSizeIN, FieldKind::OptionalText),
    Field("MediaAtrInfo", &PaperDef::MediaAtrInfo),
    Field("reserved_12_", &PaperDef::reserved_12_),
}};
inline constexpr std::size_t kPaperKeyCount = kPaperFields.size();
// The keys alone, packed together for the reader's line matching.
inline constexpr std::array<std::string_view, kPaperKeyCount> kPaperKeys = [] {
    std::array<std::string_view, kPaperKeyCount> keys{};
    for (std::size_t i = 0; i < kPaperKeyCount; ++i) {
        keys[i] = kPaperFields[i].key;
    }
    return keys;
}();

// Finding a paper key spelled in any case (a line out of the table's order): a hash of the
// key's length and its first and last eight bytes with the ASCII case bit set, into a table
// of 256 slots with the key numbers. The hash's last multiplier is one under which every key
// has a slot of its own, so a look-up is one probe and one comparison. Names that differ only
// in case hash alike; the slot's key is then compared without regard to case.
inline constexpr std::size_t kPaperKeySlots = 256;
inline constexpr uint8_t kNoPaperKey = 0xFF;

// Up to eight bytes from `text` as a little-endian word, each with bit 5 set.
constexpr uint64_t FoldedWord(const char* text, std::size_t size) {
    uint64_t word = 0;
    if (std::is_constant_evaluated() || size < 8) {
        for (std::size_t i = 0; i < size && i < 8; ++i) {
            word |= uint64_t{static_cast<uint8_t>(text[i])} << (8 * i);
        }
    } else {
        std::memcpy(&word, text, sizeof word);
    }
    const std::size_t used = size < 8 ? size : 8;
    return used == 0 ? 0 : word | (0x2020202020202020ull >> (8 * (8 - used)));
}

constexpr std::size_t PaperKeySlot(std::string_view key) {
    const std::size_t size = key.size();
    const uint64_t head = FoldedWord(key.data(), size);
    const uint64_t tail = size > 8 ? FoldedWord(key.data() + size - 8, 8) : 0;
    const uint64_t mixed = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ size;
    return static_cast<std::size_t>((mixed ^ (mixed >> 29)) * 0x732701337EB9D1C9ull >> 56);
}

inline constexpr std::array<uint8_t, kPaperKeySlots> kPaperKeyTable = [] {
    std::array<uint8_t, kPaperKeySlots> table{};
    table.fill(kNoPaperKey);
    for (std::size_t k = 0; k < kPaperKeyCount; ++k) {
        table[PaperKeySlot(kPaperKeys[k])] = static_cast<uint8_t>(k);
    }
    return table;
}();
// Every key landed in its own slot: a new key that shares one needs another multiplier.
static_assert([] {
    for (std::size_t k = 0; k < kPaperKeyCount; ++k) {
        if (kPaperKeyTable[PaperKeySlot(kPaperKeys[k])] != k) {
            return false;
        }
    }
    return true;
}());

// Each paper key as three words to compare a spelling with in any case: the key's bytes at
// offsets 0, 8 and size - 8 (overlapping for keys shorter than 24 bytes; the whole key, zero
// padded, for keys shorter than 8), in lower case, with bit 5 set in `letters` where the key
// has a letter. A byte b matches the key's letter l when (b | 0x20) == l, which only the two
// spellings of that letter do.
struct FoldedKey {
    std::array<uint64_t, 3> lower{};
    std::array<uint64_t, 3> letters{};
};
constexpr std::array<std::size_t, 3> FoldedKeyOffsets(std::size_t size) {
    if (size < 8) {
        return {0, 0, 0};
    }
    return {0, size >= 16 ? 8 : size - 8, size - 8};
}
inline constexpr std::array<FoldedKey, kPaperKeyCount> kFoldedPaperKeys = [] {
    std::array<FoldedKey, kPaperKeyCount> folded{};
    for (std::size_t k = 0; k < kPaperKeyCount; ++k) {
        const std::string_view key = kPaperKeys[k];
        const auto offsets = FoldedKeyOffsets(key.size());
        for (std::size_t w = 0; w < 3; ++w) {
            for (std::size_t i = 0; i < 8 && offsets[w] + i < key.size(); ++i) {
                char c = key[offsets[w] + i];
                const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
                if (letter) {
                    c = static_cast<char>(c | 0x20);
                    folded[k].letters[w] |= uint64_t{0x20} << (8 * i);
                }
                folded[k].lower[w] |= uint64_t{static_cast<uint8_t>(c)} << (8 * i);
            }
        }
    }
    return folded;
}();

// Whether `text` spells paper key `k` in any case.
inline bool SpellsPaperKey(std::size_t k, std::string_view text) {
    const std::size_t size = text.size();
    if (size != kPaperKeys[k].size()) {
        return false;
    }
    const FoldedKey& key = kFoldedPaperKeys[k];
    if (size < 8) {
        uint64_t word = 0;
        std::memcpy(&word, text.data(), size);
        return (word | key.letters[0]) == key.lower[0];
    }
    const auto offsets = FoldedKeyOffsets(size);
    uint64_t differ = 0;
    for (std::size_t w = 0; w < 3; ++w) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + offsets[w], sizeof word);
        differ |= (word | key.letters[w]) ^ key.lower[w];
    }
    return differ == 0;
}

// The number of the paper key spelled `key` in any case, or kPaperKeyCount.
inline std::size_t FindPaperKey(std::string_view key) {
    const uint8_t k = kPaperKeyTable[PaperKeySlot(key)];
    return k != kNoPaperKey && SpellsPaperKey(k, key) ? k : kPaperKeyCount;
}

inline constexpr std::array<std::string_view, 3> kVersionKeys = {"FormatVersion", "ModelVersion",
                                                                 "OutputFileName"};

// The fifteen Model members in the order they are read and set.
struct ModelMember {
    std::string_view key;
    std::string MdtHeader::*member;
};
inline const std::array<ModelMember, 15> kModelMembers = {{
    {"bySeriesCode", &MdtHeader::bySeriesCode},
    {"byModelCode", &MdtHeader::byModelCode},
    {"dmDeviceName", &MdtHeader::dmDeviceName},
    {"dwHeadPinNum", &MdtHeader::dwHeadPinNum},
    {"dwDeviceAbility01", &MdtHeader::dwDeviceAbility01},
    {"dwDeviceAbility02", &MdtHeader::dwDeviceAbility02},
    {"wMinCopies", &MdtHeader::wMinCopies},
    {"wMaxCopies", &MdtHeader::wMaxCopies},
    {"wMinCutEveryNum", &MdtHeader::wMinCutEveryNum},
    {"wMaxCutEveryNum", &MdtHeader::wMaxCutEveryNum},
    {"nDefaultPaperSize", &MdtHeader::nDefaultPaperSize},
    {"nDefaultPaperLength", &MdtHeader::nDefaultPaperLength},
    {"nDefaultPaperLengthRes", &MdtHeader::nDefaultPaperLengthRes},
    {"wResolutionNum", &MdtHeader::wResolutionNum},
    {"wResolutions", &MdtHeader::wResolutions},
}};

// "Paper%02d" of the number, built by hand as it is asked for once per section read.
inline std::string SectionName(int sectionNumber) {
    if (sectionNumber >= 0 && sectionNumber < 100) {
        std::string name = "Paper00";
        name[5] = static_cast<char>('0' + sectionNumber / 10);
        name[6] = static_cast<char>('0' + sectionNumber % 10);
        return name;
    }
    char name[32];
    std::snprintf(name, sizeof name, "Paper%02d", sectionNumber);
    return name;
}

} // namespace qlx::sourcekeys
