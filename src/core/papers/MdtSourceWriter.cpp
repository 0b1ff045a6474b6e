#include "papers/MdtSource.h"

#include "papers/ReservedNumbers.h"
#include "papers/SourceKeys.h"
#include "papers/TextCodec.h"
#include "platform/Files.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <iterator>

namespace qlx {

using namespace sourcekeys;

const char* const kSourceNotice = "Label media definitions. Keep a copy before editing by hand.";

namespace {

constexpr std::size_t kCommentLineBytes = 260;

// One rule for reader and writer: a line ends at LF (a CR just before it goes with it), and
// a zero byte ends what is read of it. A CR anywhere else is part of the value and reads back
// as written, even one that ends the value ("x\r" is written "x\r\r\n"), so only LF and zero
// bytes make a value unwritable.
bool IsWritableText(std::string_view text) {
    // Two searches for one byte each: find_first_of would search the pair per character.
    return text.find('\n') == std::string_view::npos && text.find('\0') == std::string_view::npos;
}

void AppendLine(std::string& text, std::string_view line) {
    text.append(line);
    text.append("\r\n");
}

void AppendKey(std::string& text, std::string_view key, std::string_view value) {
    text.append(key);
    text.push_back('=');
    text.append(value);
    text.append("\r\n");
}

// The header key checks: a key or value the reader would read differently is refused.
bool IsWritableModelKey(std::string_view key) {
    if (key.empty() || !IsWritableText(key) || key.find('=') != std::string_view::npos) {
        return false;
    }
    const std::size_t first = key.find_first_not_of(" \t");
    return first != std::string_view::npos && key[first] != '[' && key[first] != ';';
}

bool AppendHeader(const MdtHeader& header, std::string& text) {
    for (const auto* value :
         {&header.FormatVersion, &header.ModelVersion, &header.OutputFileName}) {
        if (!IsWritableText(*value)) {
            return false;
        }
    }
    for (const ModelMember& member : kModelMembers) {
        if (!IsWritableText(header.*member.member)) {
            return false;
        }
    }
    for (const auto& [key, value] : header.modelSection) {
        if (!IsWritableModelKey(key) || !IsWritableText(value)) {
            return false;
        }
    }

    const std::string stars = ";" + std::string(54, '*');
    AppendLine(text, stars);
    AppendLine(text, ";");
    // The device-name line is formatted into a 260-byte buffer: a longer name is cut there,
    // at a character boundary.
    constexpr std::string_view prefix = ";\t";
    constexpr std::string_view suffix = " MDT Source File";
    const std::size_t room = kCommentLineBytes - 1 - prefix.size() - suffix.size() - 3;
    std::size_t cut = std::min(room, header.dmDeviceName.size());
    if (cut < header.dmDeviceName.size()) {
        while (cut > 0 && (static_cast<unsigned char>(header.dmDeviceName[cut]) & 0xC0u) == 0x80u) {
            --cut;
        }
    }
    text.append(prefix);
    text.append(header.dmDeviceName, 0, cut);
    text.append(suffix);
    text.append("\r\n");
    AppendLine(text, ";");
    text.append(";\t");
    AppendLine(text, kSourceNotice);
    AppendLine(text, ";");
    AppendLine(text, stars);
    AppendLine(text, "");

    AppendLine(text, "[Version]");
    AppendKey(text, kVersionKeys[0], header.FormatVersion);
    AppendKey(text, kVersionKeys[1], header.ModelVersion);
    AppendKey(text, kVersionKeys[2], header.OutputFileName);
    AppendLine(text, "0");
    AppendLine(text, "");

    // The stored section in its order, the members replacing their keys in place.
    std::vector<std::pair<std::string, std::string>> model = header.modelSection;
    for (const ModelMember& member : kModelMembers) {
        bool replaced = false;
        for (auto& [key, value] : model) {
            std::string_view trimmed = key;
            while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t')) {
                trimmed.remove_prefix(1);
            }
            while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) {
                trimmed.remove_suffix(1);
            }
            if (IniDocument::EqualIgnoringCase(trimmed, member.key)) {
                value = header.*member.member;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            model.emplace_back(std::string(member.key), header.*member.member);
        }
    }
    AppendLine(text, "[Model]");
    for (const auto& [key, value] : model) {
        AppendKey(text, key, value);
    }
    AppendLine(text, "");
    return true;
}

// Black-mark tape is stored as die-cut tape whose reserved number 6 is 2; the reader turns
// only that pair back into black-mark tape. A black-mark paper whose text lacks the flag (a
// kind 0x4c written by hand) gets it here, or the next read would make it die-cut tape.
// The reserved_12_ text to write for a black-mark paper.
std::string BlackMarkReservedText(const PaperDef& paper) {
    // The reader looks at the first 100 characters only; the flag must be there.
    ReservedNumbers numbers =
        ParseReservedNumbers(std::string_view(paper.reserved_12_).substr(0, 100));
    if (numbers[6] == 2) {
        return paper.reserved_12_;
    }
    numbers[6] = 2;
    return FormatReservedNumbers(numbers);
}

// A paper section is written straight into the text's memory: a full source has about 5,300
// lines and is written at every publication, and appending each piece would cost a capacity
// check and a copy call per piece. The section's room is counted first, so no write passes
// its end.

// Each paper key with its '=', in a block of the same size for all, so that a key is copied
// with one fixed-size move; a line's room counts the whole block.
constexpr std::size_t kKeyBlockBytes = 32;
struct KeyBlock {
    std::array<char, kKeyBlockBytes> bytes{};
    std::size_t size = 0;
};
static_assert(std::all_of(kPaperFields.begin(), kPaperFields.end(),
                          [](const PaperField& field) {
                              return field.key.size() < kKeyBlockBytes;
                          }),
              "every paper key and its '=' fit a key block");
constexpr std::array<KeyBlock, kPaperKeyCount> kKeyBlocks = [] {
    std::array<KeyBlock, kPaperKeyCount> blocks{};
    for (std::size_t key = 0; key < kPaperKeyCount; ++key) {
        const std::string_view name = kPaperFields[key].key;
        std::copy(name.begin(), name.end(), blocks[key].bytes.begin());
        blocks[key].bytes[name.size()] = '=';
        blocks[key].size = name.size() + 1;
    }
    return blocks;
}();

constexpr std::size_t kNameFieldCount = static_cast<std::size_t>(
    std::count_if(kPaperFields.begin(), kPaperFields.end(),
                  [](const PaperField& field) { return field.kind == FieldKind::Name; }));

// The room of a number's value: "0x" and eight hexadecimal digits, or a 16-bit decimal.
constexpr std::size_t kNumberBytes = 10;
constexpr std::size_t kLineEndBytes = 2;

char* Put(char* out, std::string_view bytes) {
    std::memcpy(out, bytes.data(), bytes.size());
    return out + bytes.size();
}

char* PutKey(char* out, std::size_t key) {
    std::memcpy(out, kKeyBlocks[key].bytes.data(), kKeyBlockBytes);
    return out + kKeyBlocks[key].size;
}

char* PutLineEnd(char* out) {
    out[0] = '\r';
    out[1] = '\n';
    return out + kLineEndBytes;
}

char* PutDecimal(char* out, int value) {
    return std::to_chars(out, out + kNumberBytes, value).ptr;
}

// "0x" and the value in lower-case hexadecimal digits, at least `width` (up to 8) of them.
char* PutHex(char* out, uint32_t value, std::size_t width) {
    std::size_t digits = 1;
    while (digits < 8 && (value >> (4 * digits)) != 0) {
        ++digits;
    }
    out = Put(out, "0x");
    for (; digits < width; ++digits) {
        *out++ = '0';
    }
    return std::to_chars(out, out + 8, value, 16).ptr;
}

} // namespace

bool WritePaperSection(const PaperDef& paper, int sectionNumber, std::string& text) {
    // Every value is converted and checked before anything is written, so a paper that
    // cannot be written whole leaves `text` as it was.
    std::array<std::string_view, kPaperKeyCount> texts{}; // the text of each text-like key
    std::array<std::string, kNameFieldCount> names;       // the converted Name fields
    std::size_t namesUsed = 0;
    std::string reserved; // reserved_12_ as written, where it differs from the member
    const std::string section = SectionName(sectionNumber);
    std::size_t room = 1 + section.size() + 3 + 5; // "[section]\r\n" ... "0\r\n\r\n"
    for (std::size_t key = 0; key < kPaperKeyCount; ++key) {
        const PaperField& field = kPaperFields[key];
        room += kKeyBlockBytes + kLineEndBytes;
        switch (field.kind) {
        case FieldKind::Name: {
            auto utf8 = field.name != nullptr ? TextCodec::ToUtf8(paper.*field.name)
                                              : TextCodec::ToUtf8(paper.*field.shortName);
            if (!utf8 || !IsWritableText(*utf8)) {
                return false;
            }
            names[namesUsed] = std::move(*utf8);
            texts[key] = names[namesUsed++];
            break;
        }
        case FieldKind::Sizes: {
            const auto& sizes = paper.*field.sizes;
            texts[key] = std::string_view(sizes.data(),
                                          std::find(sizes.begin(), sizes.end(), 0) - sizes.begin());
            if (!IsWritableText(texts[key])) {
                return false;
            }
            break;
        }
        case FieldKind::Text:
        case FieldKind::OptionalText:
            if (!IsWritableText(paper.*field.text)) {
                return false;
            }
            // Every black-mark paper carries its flag, also one that was read as kind 76.
            if (field.text == &PaperDef::reserved_12_ && paper.nType == kTypeBlackMark) {
                reserved = BlackMarkReservedText(paper);
                texts[key] = reserved;
            } else {
                texts[key] = paper.*field.text;
            }
            break;
        default:
            room += kNumberBytes;
            break;
        }
        room += texts[key].size();
    }

    const std::size_t start = text.size();
    text.resize(start + room);
    char* out = text.data() + start;
    out = Put(out, "[");
    out = Put(out, section);
    out = Put(out, "]\r\n");
    for (std::size_t key = 0; key < kPaperKeyCount; ++key) {
        const PaperField& field = kPaperFields[key];
        out = PutKey(out, key);
        switch (field.kind) {
        case FieldKind::Type: {
            // Black-mark tape is stored as die-cut tape; reserved_12_ carries the difference.
            const int type =
                paper.*field.signed16 == kTypeBlackMark ? kTypeDieCut : paper.*field.signed16;
            out = PutHex(out, static_cast<uint32_t>(type), 1);
            break;
        }
        case FieldKind::Signed16:
            out = PutDecimal(out, paper.*field.signed16);
            break;
        case FieldKind::Unsigned16:
            out = PutDecimal(out, paper.*field.unsigned16);
            break;
        case FieldKind::Unsigned8:
            out = PutDecimal(out, paper.*field.unsigned8);
            break;
        case FieldKind::Ability01: {
            uint32_t ability = paper.*field.unsigned32 & ~kAbilityProtected;
            if (paper.bProtected != 0) {
                ability |= kAbilityProtected;
            }
            out = PutHex(out, ability, 8);
            break;
        }
        case FieldKind::Hex32:
            out = PutHex(out, paper.*field.unsigned32, 8);
            break;
        default:
            out = Put(out, texts[key]);
            break;
        }
        out = PutLineEnd(out);
    }
    out = Put(out, "0\r\n\r\n");
    text.resize(static_cast<std::size_t>(out - text.data()));
    return true;
}

std::optional<std::string> FormatSourceText(const MdtHeader& header,
                                            const std::vector<const PaperDef*>& papers) {
    std::string text;
    text.reserve(2048 + papers.size() * 1600);
    if (!AppendHeader(header, text)) {
        return std::nullopt;
    }
    int number = 0;
    for (const PaperDef* paper : papers) {
        if (paper == nullptr || !WritePaperSection(*paper, number++, text)) {
            return std::nullopt;
        }
    }
    return text;
}

bool WriteSourceFile(const std::string& path, const MdtHeader& header,
                     const std::vector<PaperDef>& papers) {
    std::vector<const PaperDef*> pointers;
    pointers.reserve(papers.size());
    for (const PaperDef& paper : papers) {
        pointers.push_back(&paper);
    }
    const auto text = FormatSourceText(header, pointers);
    return text && platform::WriteFileAtomic(path, *text);
}

} // namespace qlx
