#include "papers/MdtSource.h"

#include "papers/ReservedNumbers.h"
#include "papers/SourceKeys.h"
#include "papers/TextCodec.h"
#include "platform/Files.h"

#include <algorithm>
#include <array>
#include <charconv>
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
    return text.find_first_of(std::string_view("\n\0", 2)) == std::string_view::npos;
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

// Numbers are formatted by hand rather than by printf: a full source holds about 2,500 of
// them and is written at every publication.
void AppendDecimal(std::string& text, std::string_view key, long long value) {
    char digits[24];
    const char* const end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    AppendKey(text, key, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

// "0x" and the value in lower-case hexadecimal digits, at least `width` of them.
void AppendHex(std::string& text, std::string_view key, uint32_t value, std::size_t width) {
    char digits[8];
    const char* const end = std::to_chars(std::begin(digits), std::end(digits), value, 16).ptr;
    const auto count = static_cast<std::size_t>(end - digits);
    text.append(key);
    text.append("=0x");
    if (count < width) {
        text.append(width - count, '0');
    }
    text.append(digits, count);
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
std::string ReservedTextFor(const PaperDef& paper) {
    if (paper.nType != kTypeBlackMark) {
        return paper.reserved_12_;
    }
    // The reader looks at the first 100 characters only; the flag must be there.
    ReservedNumbers numbers =
        ParseReservedNumbers(std::string_view(paper.reserved_12_).substr(0, 100));
    if (numbers[6] == 2) {
        return paper.reserved_12_;
    }
    numbers[6] = 2;
    return FormatReservedNumbers(numbers);
}

} // namespace

bool WritePaperSection(const PaperDef& paper, int sectionNumber, std::string& text) {
    // Every value is converted and checked before anything is appended, so a paper that
    // cannot be written whole leaves `text` as it was.
    std::array<std::string, kPaperKeyCount> names; // the converted Name fields
    const auto sizesOf = [&paper](const PaperField& field) {
        const auto& sizes = paper.*field.sizes;
        std::size_t length = 0;
        while (length < sizes.size() && sizes[length] != 0) {
            ++length;
        }
        return std::string_view(sizes.data(), length);
    };
    for (std::size_t key = 0; key < kPaperKeyCount; ++key) {
        const PaperField& field = kPaperFields[key];
        switch (field.kind) {
        case FieldKind::Name: {
            const auto utf8 = field.name != nullptr ? TextCodec::ToUtf8(paper.*field.name)
                                                    : TextCodec::ToUtf8(paper.*field.shortName);
            if (!utf8 || !IsWritableText(*utf8)) {
                return false;
            }
            names[key] = *utf8;
            break;
        }
        case FieldKind::Sizes:
            if (!IsWritableText(sizesOf(field))) {
                return false;
            }
            break;
        case FieldKind::Text:
        case FieldKind::OptionalText:
            if (!IsWritableText(paper.*field.text)) {
                return false;
            }
            break;
        default:
            break;
        }
    }

    text.reserve(text.size() + 1600);
    text.push_back('[');
    text.append(SectionName(sectionNumber));
    text.append("]\r\n");
    for (std::size_t key = 0; key < kPaperKeyCount; ++key) {
        const PaperField& field = kPaperFields[key];
        switch (field.kind) {
        case FieldKind::Name:
            AppendKey(text, field.key, names[key]);
            break;
        case FieldKind::Type: {
            // Black-mark tape is stored as die-cut tape; reserved_12_ carries the difference.
            const int type =
                paper.*field.signed16 == kTypeBlackMark ? kTypeDieCut : paper.*field.signed16;
            AppendHex(text, field.key, static_cast<uint32_t>(type), 1);
            break;
        }
        case FieldKind::Signed16:
            AppendDecimal(text, field.key, paper.*field.signed16);
            break;
        case FieldKind::Unsigned16:
            AppendDecimal(text, field.key, paper.*field.unsigned16);
            break;
        case FieldKind::Unsigned8:
            AppendDecimal(text, field.key, paper.*field.unsigned8);
            break;
        case FieldKind::Ability01: {
            uint32_t ability = paper.*field.unsigned32 & ~kAbilityProtected;
            if (paper.bProtected != 0) {
                ability |= kAbilityProtected;
            }
            AppendHex(text, field.key, ability, 8);
            break;
        }
        case FieldKind::Hex32:
            AppendHex(text, field.key, paper.*field.unsigned32, 8);
            break;
        case FieldKind::Sizes:
            AppendKey(text, field.key, sizesOf(field));
            break;
        case FieldKind::Text:
        case FieldKind::OptionalText:
            // Every black-mark paper carries its flag, also one that was read as kind 76.
            AppendKey(text, field.key,
                      field.text == &PaperDef::reserved_12_ ? ReservedTextFor(paper)
                                                            : paper.*field.text);
            break;
        }
    }
    AppendLine(text, "0");
    AppendLine(text, "");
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
