/*
 * Finds what reading a source text would change without saying so. FindSourceWarnings scans every
 * section for zero bytes and checks entries only in the paper sections and the first [Version] and
 * [Model]. FieldOf gives the width a paper value is stored in, and MeantNumber and Stored compare
 * the number written with the number kept. Warnings come back ordered by line.
 */
#include "cli/SourceWarnings.h"

#include "papers/SourceKeys.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

namespace qlx {

using namespace sourcekeys;

namespace {

constexpr std::size_t kTextLimit = 259;
constexpr std::size_t kCompatibleLimit = 254;

enum class Field { Text, Name, Sizes, Signed16, Unsigned16, Unsigned32, Unsigned8 };

// Reads kPaperFields at the index PaperKeyIndex found. Type counts as a signed 16-bit number,
// Ability01 and Hex32 as unsigned 32-bit, and both text kinds share the 259-byte check.
Field FieldOf(int key) {
    switch (kPaperFields[static_cast<std::size_t>(key)].kind) {
    case FieldKind::Name:
        return Field::Name;
    case FieldKind::Sizes:
        return Field::Sizes;
    case FieldKind::Type:
    case FieldKind::Signed16:
        return Field::Signed16;
    case FieldKind::Unsigned16:
        return Field::Unsigned16;
    case FieldKind::Unsigned8:
        return Field::Unsigned8;
    case FieldKind::Ability01:
    case FieldKind::Hex32:
        return Field::Unsigned32;
    case FieldKind::Text:
    case FieldKind::OptionalText:
        break;
    }
    return Field::Text;
}

// The number a value means, read as the reader reads it (blanks, '-', decimal digits, or
// "0x" and hex digits, up to the first other character) but without wrapping; nothing when
// it holds no digit. Saturates far beyond any field.
std::optional<long long> MeantNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    // The cap of 2^40 stops long digit runs from overflowing while staying above every 32-bit
    // value, so an oversized number still differs from what is stored.
    constexpr long long kCap = 1LL << 40;
    long long value = 0;
    bool digits = false;
    // After "0x" only hex digits count, and no sign is read. "0x" alone or "0xg" gives nothing,
    // not zero.
    if (text.size() - i >= 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        for (i += 2; i < text.size(); ++i) {
            const char c = text[i];
            int digit = -1;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            }
            if (digit < 0) {
                break;
            }
            digits = true;
            value = std::min(kCap, value * 16 + digit);
        }
        return digits ? std::optional<long long>(value) : std::nullopt;
    }
    // A minus sign is read only before decimal digits. "-" alone gives nothing, and "12ab" gives
    // 12.
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) {
        ++i;
    }
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits = true;
        value = std::min(kCap, value * 10 + (text[i] - '0'));
    }
    if (!digits) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// What the field holds after the reader's wrap modulo 2^32 and its cut to the field's width.
long long Stored(long long meant, Field field) {
    // Going through uint64_t gives the two's-complement wrap for negatives. For example, -1
    // becomes 4294967295, which the 32-bit default case keeps, so it differs from -1.
    const auto wrapped = static_cast<uint32_t>(static_cast<uint64_t>(meant));
    switch (field) {
    case Field::Signed16:
        // For example, 70000 as Unsigned16 keeps its low 16 bits as 4464, 40000 as Signed16
        // becomes -25536, and 300 as Unsigned8 becomes 44.
        return static_cast<int16_t>(static_cast<uint16_t>(wrapped & 0xFFFFu));
    case Field::Unsigned16:
        return static_cast<uint16_t>(wrapped & 0xFFFFu);
    case Field::Unsigned8:
        return static_cast<uint8_t>(wrapped & 0xFFu);
    default:
        return wrapped;
    }
}

// A case-insensitive linear search of kPaperKeys, giving -1 for a key not among them.
int PaperKeyIndex(std::string_view key) {
    for (int k = 0; k < static_cast<int>(kPaperKeyCount); ++k) {
        if (IniDocument::EqualIgnoringCase(kPaperKeys[static_cast<std::size_t>(k)], key)) {
            return k;
        }
    }
    return -1;
}

bool IsPaperSectionName(std::string_view name) {
    // The name must be longer than "Paper" and start with it in any case, so a bare [Paper] is not
    // a paper section.
    return name.size() > 5 && IniDocument::EqualIgnoringCase(name.substr(0, 5), "Paper");
}

} // namespace

std::vector<SourceWarning> FindSourceWarnings(const IniDocument& document) {
    std::vector<SourceWarning> warnings;
    const auto warn = [&](const char* at, std::string text) {
        warnings.push_back({document.LineNumber(at), std::move(text)});
    };
    // These pointers identify the first section of each header name, and later sections with the
    // same name are told apart by comparing against them.
    const IniDocument::Section* version = document.FindSection("Version");
    const IniDocument::Section* model = document.FindSection("Model");
    for (const IniDocument::Section& section : document.Sections()) {
        const std::string name(section.name);
        const IniDocument::Section* first = document.FindSection(section.name);
        // Only repeats of [Version] and [Model] are warned here.
        if (first != &section && (first == version || first == model)) {
            warn(section.name.data(), "[" + name + "] repeats the section at line " +
                                          std::to_string(document.LineNumber(*first)) +
                                          "; only that one is read");
        }
        // Zero bytes: the reader cuts the line there.
        for (std::size_t at = section.body.find('\0'); at != std::string_view::npos;
             at = section.body.find('\0', at + 1)) {
            warn(section.body.data() + at, "a zero byte; the rest of the line is not read");
            // After one warning the search jumps to the end of that line, so a line with several
            // zero bytes gets a single warning.
            const std::size_t end = section.body.find('\n', at);
            if (end == std::string_view::npos) {
                break;
            }
            at = end;
        }
        const bool paper = IsPaperSectionName(section.name);
        const bool isVersion = &section == version;
        // Repeats of [Version] and [Model] fail both pointer tests and are not paper sections, so
        // their entries are skipped like those of every other section.
        if (!paper && !isVersion && &section != model) {
            continue;
        }
        std::map<std::string, int> seen; // lower-case key -> line of its first entry
        IniDocument::WalkEntries(section, [&](const IniDocument::Entry& entry) {
            std::string lower(entry.key());
            std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
                return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            });
            const std::string key(entry.key());
            const std::string_view value = entry.value();
            const char* at = entry.key().data();
            // Keys are compared in ASCII lower case. A repeat is warned once, against the line of
            // the first entry, and gets no further checks.
            const auto [previous, fresh] = seen.emplace(lower, document.LineNumber(at));
            if (!fresh) {
                warn(at, key + " repeats line " + std::to_string(previous->second) +
                             "; only that value is read");
                return true;
            }
            if (value.find('\r') != std::string_view::npos) {
                warn(at, "the value of " + key + " holds a carriage return, kept as part of it");
            }
            // Because of the skip above, this branch covers only the first [Version] and the first
            // [Model].
            if (isVersion || !paper) {
                const bool known =
                    std::any_of(kVersionKeys.begin(), kVersionKeys.end(), [&](std::string_view k) {
                        return IniDocument::EqualIgnoringCase(k, key);
                    });
                if (isVersion && !known) {
                    warn(at, "unknown key " + key + " in [Version]; saving drops it");
                }
                // [Model] is kept whole; only its members are read into 260-byte buffers.
                const bool member = std::any_of(
                    kModelMembers.begin(), kModelMembers.end(), [&](const ModelMember& m) {
                        return IniDocument::EqualIgnoringCase(m.key, key);
                    });
                // Lengths are checked for known [Version] keys and for [Model] keys that are model
                // members. Other [Model] keys are not checked, and unknown [Version] keys only get
                // the warning above.
                if ((isVersion && known) || (!isVersion && member)) {
                    if (value.size() > kTextLimit) {
                        warn(at, "the value of " + key + " is cut at 259 bytes (it has " +
                                     std::to_string(value.size()) + ")");
                    }
                }
                return true;
            }
            const int index = PaperKeyIndex(entry.key());
            if (index < 0) {
                warn(at, "unknown key " + key + "; saving drops it");
                return true;
            }
            switch (FieldOf(index)) {
            case Field::Text:
                if (value.size() > kTextLimit) {
                    warn(at, "the value of " + key + " is cut at 259 bytes (it has " +
                                 std::to_string(value.size()) + ")");
                }
                break;
            case Field::Sizes:
                if (value.size() > kCompatibleLimit) {
                    warn(at, key + " is cut at 254 bytes (it has " + std::to_string(value.size()) +
                                 ")");
                }
                break;
            case Field::Name:
                break; // a name too long fails the section: reported as an error
            default:
                // A value without digits is not judged. Otherwise the warning fires only when
                // wrapping and cutting change the number, so "0x10" in a 16-bit field passes.
                if (const auto meant = MeantNumber(value)) {
                    const long long stored = Stored(*meant, FieldOf(index));
                    if (stored != *meant) {
                        warn(at, key + "=" + std::string(value) + " is read as " +
                                     std::to_string(stored));
                    }
                }
                break;
            }
            return true;
        });
    }
    // The sort is stable, so warnings on the same line keep the order they were found in.
    std::stable_sort(
        warnings.begin(), warnings.end(),
        [](const SourceWarning& a, const SourceWarning& b) { return a.line < b.line; });
    return warnings;
}

} // namespace qlx
