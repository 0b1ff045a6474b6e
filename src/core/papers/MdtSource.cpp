#include "papers/MdtSource.h"

#include "papers/HexNumber.h"
#include "papers/PaperValues.h"
#include "papers/ReservedNumbers.h"
#include "papers/SourceKeys.h"
#include "papers/TextCodec.h"
#include "platform/Files.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <type_traits>
#include <utility>

namespace qlx {

using namespace sourcekeys;

namespace {

constexpr std::size_t kTextBufferBytes = 260; // a text key holds at most 259 bytes
constexpr std::size_t kMaxCompatibleSizes = 254;
constexpr std::size_t kModelSectionBytes = 13000;

// A text key as the 260-byte profile buffer returns it.
std::string_view BufferedText(std::string_view value) {
    return value.substr(0, kTextBufferBytes - 1);
}

// Decimal with an optional '-', or hexadecimal after "0x"; stops at the first other
// character. Wraps modulo 2^32 like the 32-bit reader, so no input can overflow.
uint32_t ParseProfileIntSlowly(std::string_view text) {
    const char* digit = text.data();
    const char* const end = digit + text.size();
    while (digit != end && (*digit == ' ' || *digit == '\t')) {
        ++digit;
    }
    if (end - digit >= 2 && digit[0] == '0' && (digit[1] == 'x' || digit[1] == 'X')) {
        return ParseHexDigits(
            std::string_view(digit + 2, static_cast<std::size_t>(end - digit - 2)));
    }
    const bool negative = digit != end && *digit == '-';
    if (negative) {
        ++digit;
    }
    uint32_t value = 0;
    for (; digit != end && *digit >= '0' && *digit <= '9'; ++digit) {
        value = value * 10u + static_cast<uint32_t>(*digit - '0');
    }
    return negative ? 0u - value : value;
}

// The same; a value of decimal digits alone, most of a file's numbers, is read inline.
inline uint32_t ParseProfileInt(std::string_view text) {
    uint32_t value = 0;
    for (const char c : text) {
        const auto digit = static_cast<uint32_t>(static_cast<unsigned char>(c) - '0');
        if (digit > 9) {
            return ParseProfileIntSlowly(text);
        }
        value = value * 10u + digit;
    }
    return value;
}

int16_t Low16Signed(uint32_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFFu));
}

// Numbers 2 to 6 of reserved_12_, read from its first 100 characters: mark offset, mark
// width and the black-mark flag.
void ApplyReserved12(PaperDef& paper) {
    const ReservedNumbers numbers =
        ParseReservedNumbers(std::string_view(paper.reserved_12_).substr(0, 100), 7);
    const auto combine = [](int64_t low, int64_t high) {
        return static_cast<int16_t>(
            static_cast<uint16_t>(static_cast<uint64_t>(low + 256 * high) & 0xFFFFu));
    };
    paper.nMarkOffset = combine(numbers[2], numbers[3]);
    paper.nMarkWidth = combine(numbers[4], numbers[5]);
    // Only die-cut tape can be black-mark tape; any other kind keeps its number so that it
    // is written back as it was read.
    if (numbers[6] == 2 && paper.nType == kTypeDieCut) {
        paper.nType = kTypeBlackMark;
    }
}

// Joins message parts; plain appends keep the compiler's string checks quiet.
std::string Concat(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) {
        text.append(part);
    }
    return text;
}

std::string LineText(int line) {
    return Concat({"line ", std::to_string(line)});
}

} // namespace

bool ReadHeader(const IniDocument& document, MdtHeader& header, std::string* problem) {
    const auto fail = [problem](std::string text) {
        if (problem != nullptr) {
            *problem = std::move(text);
        }
        return false;
    };
    std::string* versionMembers[] = {&header.FormatVersion, &header.ModelVersion,
                                     &header.OutputFileName};
    const IniDocument::Section* version = document.FindSection("Version");
    for (std::size_t i = 0; i < kVersionKeys.size(); ++i) {
        const auto entry =
            version != nullptr ? IniDocument::FindEntry(*version, kVersionKeys[i]) : std::nullopt;
        if (!entry) {
            return fail(Concat({"[Version]: missing key ", kVersionKeys[i]}));
        }
        *versionMembers[i] = std::string(BufferedText(entry->value()));
    }

    const IniDocument::Section* model = document.FindSection("Model");
    const std::vector<IniDocument::Entry> modelEntries =
        model != nullptr ? IniDocument::Entries(*model) : std::vector<IniDocument::Entry>{};
    if (model == nullptr || modelEntries.empty()) {
        header.modelSection.clear();
        return fail(model == nullptr ? "missing section [Model]" : "[Model] is empty");
    }
    // The profile buffer holds "key=value" strings with their terminators and a final one;
    // entries that do not fit whole are left out.
    header.modelSection.clear();
    std::size_t used = 1;
    for (const IniDocument::Entry& entry : modelEntries) {
        const std::size_t size = entry.key().size() + 1 + entry.value().size() + 1;
        if (used + size > kModelSectionBytes) {
            break;
        }
        used += size;
        header.modelSection.emplace_back(std::string(entry.key()), std::string(entry.value()));
    }
    // The first entry of each member's key, from the entries already split rather than by
    // another walk of the section's text per key.
    for (const ModelMember& member : kModelMembers) {
        const auto entry = std::find_if(
            modelEntries.begin(), modelEntries.end(), [&](const IniDocument::Entry& e) {
                return IniDocument::EqualIgnoringCase(e.key(), member.key);
            });
        if (entry == modelEntries.end()) {
            return fail(Concat({"[Model]: missing key ", member.key}));
        }
        header.*member.member = std::string(BufferedText(entry->value()));
    }
    return true;
}

PaperReadResult ReadPaperSection(const IniDocument& document, int sectionNumber, bool preset,
                                 PaperDef& paper) {
    PaperReadResult result;
    const std::string name = SectionName(sectionNumber);
    const IniDocument::Section* section = document.FindSection(name);
    if (section == nullptr) {
        result.status = PaperReadStatus::Absent;
        return result;
    }

    PaperValues values{};
    FindPaperValues(*section, values);
    const auto has = [&values](std::size_t key) { return values[key].data() != nullptr; };
    // A value lies on its key's line, so its position names that line in messages.
    const auto lineOf = [&](std::size_t key) {
        return LineText(document.LineNumber(values[key].data()));
    };

    const auto fail = [&](std::string problem) {
        result.status = PaperReadStatus::Failed;
        result.problem = Concat({"[", name, "] ", problem});
        return result;
    };
    const auto missing = [&](std::size_t key) {
        return fail(Concat({"(", LineText(document.LineNumber(*section)),
                            "): missing required key ", kPaperFields[key].key}));
    };

    // Read straight into the caller's record: a failed read may leave it partly written.
    PaperDef& read = paper;
    std::string notConvertible;
    // False when the name does not fit its field.
    const auto readName = [&](std::size_t key, auto& units) -> bool {
        const std::string_view value = BufferedText(values[key]);
        // Plain ASCII that fits, the usual case, is copied without a conversion buffer.
        if (value.size() < units.size() && std::all_of(value.begin(), value.end(), [](char ch) {
                return static_cast<unsigned char>(ch) < 0x80;
            })) {
            units.fill(0);
            std::copy(value.begin(), value.end(), units.begin());
            return true;
        }
        const auto converted = TextCodec::Utf8ToUtf16(value);
        if (!converted) {
            units.fill(0);
            if (notConvertible.empty()) {
                notConvertible = Concat({"[", name, "] (", lineOf(key),
                                         "): ", kPaperFields[key].key, " is not valid UTF-8"});
            }
            return true;
        }
        return TextCodec::Store(*converted, units);
    };
    const auto tooLong = [&](std::size_t key, std::size_t units) {
        return fail(Concat({"(", lineOf(key), "): ", kPaperFields[key].key, " is longer than ",
                            std::to_string(units - 1), " characters"}));
    };

    // One step per field in file order, each unrolled at compile time with its member and
    // kind fixed, so the table costs nothing over hand-written code. A step returns false
    // after it recorded a failure in `result`.
    const auto integer = [&](std::size_t key) -> uint32_t {
        return has(key) ? ParseProfileInt(values[key]) : 0u;
    };
    const auto readField = [&]<std::size_t Key>(std::integral_constant<std::size_t, Key>) {
        constexpr PaperField field = kPaperFields[Key];
        if constexpr (field.kind == FieldKind::Name) {
            if (!has(Key)) {
                missing(Key);
                return false;
            }
            auto& units = [&]() -> auto& {
                if constexpr (field.name != nullptr) {
                    return read.*field.name;
                } else {
                    return read.*field.shortName;
                }
            }
            ();
            if (!readName(Key, units)) {
                tooLong(Key, units.size());
                return false;
            }
        } else if constexpr (field.kind == FieldKind::Type || field.kind == FieldKind::Signed16) {
            read.*field.signed16 = Low16Signed(integer(Key));
        } else if constexpr (field.kind == FieldKind::Unsigned16) {
            read.*field.unsigned16 = static_cast<uint16_t>(integer(Key));
        } else if constexpr (field.kind == FieldKind::Unsigned8) {
            read.*field.unsigned8 = static_cast<uint8_t>(integer(Key));
        } else if constexpr (field.kind == FieldKind::Hex32) {
            read.*field.unsigned32 = integer(Key);
        } else if constexpr (field.kind == FieldKind::Ability01) {
            read.*field.unsigned32 = integer(Key);
            read.bProtected = (read.*field.unsigned32 & kAbilityProtected) != 0 ? 1 : 0;
        } else if constexpr (field.kind == FieldKind::Sizes) {
            if (!has(Key)) {
                missing(Key);
                return false;
            }
            const std::string_view sizes = values[Key].substr(0, kMaxCompatibleSizes);
            auto& stored = read.*field.sizes;
            stored.fill(0);
            sizes.copy(stored.data(), sizes.size());
        } else if constexpr (field.kind == FieldKind::Text) {
            if (!has(Key)) {
                missing(Key);
                return false;
            }
            (read.*field.text).assign(BufferedText(values[Key]));
        } else if constexpr (field.kind == FieldKind::OptionalText) {
            if (has(Key)) {
                (read.*field.text).assign(BufferedText(values[Key]));
            } else {
                (read.*field.text).assign(1, ' ');
            }
        }
        return true;
    };
    const bool complete = [&]<std::size_t... Keys>(std::index_sequence<Keys...>) {
        return (readField(std::integral_constant<std::size_t, Keys>{}) && ...);
    }
    (std::make_index_sequence<kPaperKeyCount>{});
    if (!complete) {
        return result;
    }
    ApplyReserved12(read);
    read.bPreset = preset ? 1 : 0;

    if (!notConvertible.empty()) {
        result.status = PaperReadStatus::NotConvertible;
        result.problem = std::move(notConvertible);
        return result;
    }
    result.status = PaperReadStatus::Loaded;
    return result;
}

bool ReadSourceDocument(const std::string& path, IniDocument& document) {
    platform::FileBytes bytes;
    if (!platform::ReadFileBytes(path, bytes)) {
        return false;
    }
    document = IniDocument(std::move(bytes));
    return true;
}

SourceFile LoadSourceFile(const std::string& path, bool preset) {
    SourceFile file;
    IniDocument document;
    if (!ReadSourceDocument(path, document)) {
        file.error = "cannot read the file";
        return file;
    }
    file.readable = true;
    file.headerOk = ReadHeader(document, file.header, &file.headerProblem);
    // Room for every section at once: growing the lists copies each record again and touches
    // twice the memory, which a tool started for one file pays in page faults.
    // Each paper is read in its place in the list (one more place for the section that ends
    // the file), so that no record is moved.
    file.papers.reserve(document.Sections().size() + 1);
    file.sections.reserve(document.Sections().size());
    for (int number = 0;; ++number) {
        PaperDef& paper = file.papers.emplace_back();
        PaperReadResult read = ReadPaperSection(document, number, preset, paper);
        if (read.status != PaperReadStatus::Loaded) {
            file.papers.pop_back();
        }
        if (read.status == PaperReadStatus::Absent) {
            break;
        }
        SourceSectionResult& section = file.sections.emplace_back();
        section.section = SectionName(number);
        section.loaded = read.status == PaperReadStatus::Loaded;
        section.leftOut = read.status == PaperReadStatus::NotConvertible;
        section.problem = std::move(read.problem);
        if (read.status == PaperReadStatus::Failed) {
            break;
        }
    }
    return file;
}

} // namespace qlx
