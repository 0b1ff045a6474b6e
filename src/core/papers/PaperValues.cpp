#include "papers/PaperValues.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qlx {

using namespace sourcekeys;

namespace {

// A line without the expected key is looked at through the 32 bytes from its start, which
// hold every paper key and its '='.
constexpr std::size_t kWindow = 32;

static_assert(std::all_of(kPaperKeys.begin(), kPaperKeys.end(),
                          [](std::string_view key) { return key.size() < kWindow; }));

// Each paper key and its '=' as a window's pattern in any case: the key in lower case, and
// bit 5 set in `letters` where the key has a letter. A byte b matches the key's byte l when
// (b | letter bit) == l, which only the two spellings of a letter do. `bits` are the window's
// bits that must match: the key and its '='.
struct alignas(16) FoldedPattern {
    std::array<char, kWindow> lower{};
    std::array<char, kWindow> letters{};
    uint32_t bits = 0;
};
constexpr std::array<FoldedPattern, kPaperKeyCount> kFoldedPatterns = [] {
    std::array<FoldedPattern, kPaperKeyCount> patterns{};
    for (std::size_t k = 0; k < kPaperKeyCount; ++k) {
        const std::string_view key = kPaperKeys[k];
        for (std::size_t i = 0; i < key.size(); ++i) {
            const char c = key[i];
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            patterns[k].lower[i] = letter ? static_cast<char>(c | 0x20) : c;
            patterns[k].letters[i] = letter ? 0x20 : 0;
        }
        patterns[k].lower[key.size()] = '=';
        patterns[k].bits = (uint32_t{1} << (key.size() + 1)) - 1;
    }
    return patterns;
}();

// The 32 bytes from a line's start, asked for the bytes equal to a character or matching a
// key's pattern in any case: one bit per byte, bit i for byte i.
class Window {
public:
    explicit Window(const char* bytes)
#if defined(__SSE2__)
        : low_(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes))),
          high_(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16)))
#else
        : bytes_(bytes)
#endif
    {
    }

    uint32_t Of(char c) const {
#if defined(__SSE2__)
        const __m128i all = _mm_set1_epi8(c);
        return Bits(_mm_cmpeq_epi8(low_, all), _mm_cmpeq_epi8(high_, all));
#else
        uint32_t bits = 0;
        for (std::size_t i = 0; i < kWindow; ++i) {
            bits |= bytes_[i] == c ? uint32_t{1} << i : 0;
        }
        return bits;
#endif
    }

    uint32_t Matching(const FoldedPattern& pattern) const {
#if defined(__SSE2__)
        const auto* lower = reinterpret_cast<const __m128i*>(pattern.lower.data());
        const auto* letters = reinterpret_cast<const __m128i*>(pattern.letters.data());
        return Bits(
            _mm_cmpeq_epi8(_mm_or_si128(low_, _mm_load_si128(letters)), _mm_load_si128(lower)),
            _mm_cmpeq_epi8(_mm_or_si128(high_, _mm_load_si128(letters + 1)),
                           _mm_load_si128(lower + 1)));
#else
        uint32_t bits = 0;
        for (std::size_t i = 0; i < kWindow; ++i) {
            const auto folded = static_cast<char>(bytes_[i] | pattern.letters[i]);
            bits |= folded == pattern.lower[i] ? uint32_t{1} << i : 0;
        }
        return bits;
#endif
    }

private:
#if defined(__SSE2__)
    static uint32_t Bits(__m128i low, __m128i high) {
        const auto lowBits = static_cast<uint16_t>(_mm_movemask_epi8(low));
        const auto highBits = static_cast<uint16_t>(_mm_movemask_epi8(high));
        return uint32_t{lowBits} | uint32_t{highBits} << 16;
    }
    __m128i low_;
    __m128i high_;
#else
    const char* bytes_;
#endif
};

// The bits of the first `count` bytes of a window (all of them from 32 on).
inline uint32_t FirstBits(std::size_t count) {
    return count >= kWindow ? ~uint32_t{0} : (uint32_t{1} << count) - 1;
}

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// One pass over a section: where the values go and which key the next line is expected to
// hold.
class Scan {
public:
    explicit Scan(PaperValues& values) : values_(values) {}

    // Every line of the section. The line ends come from the reader's bit masks, so that
    // finding where the next line starts never waits for the look at a line's key.
    void Lines(const IniDocument::Section& section) {
        const char* const end = section.body.data() + section.body.size();
        LineReader lines = IniDocument::Lines(section);
        std::string_view value;
        while (!lines.AtEnd()) {
            // The usual run of lines, each with the key the table expects next.
            while (next_ < kPaperKeyCount && lines.TakeValueOfKey(kPaperKeys[next_], value)) {
                Keep(next_, value);
            }
            if (lines.AtEnd()) {
                break;
            }
            const std::string_view line = lines.TakeLine();
            OtherLine(line, static_cast<std::size_t>(end - line.data()) >= kWindow);
        }
    }

private:
    // Keeps the first value of key `k`; the next line is expected to hold the key after it.
    void Keep(std::size_t k, std::string_view value) {
        if (values_[k].data() == nullptr) {
            values_[k] = value;
        }
        next_ = k + 1;
    }

    // A line read the general way: split as FindEntry splits it, its key looked up.
    void GeneralLine(std::string_view line) {
        const auto entry = IniDocument::ParseLine(line);
        if (!entry) {
            return;
        }
        const std::size_t k = FindPaperKey(entry->key());
        if (k < kPaperKeyCount) {
            Keep(k, entry->value());
        }
    }

    // A line other than the expected key's, as the reader gives it; a window from its start
    // is read only when `windowFits`.
    void OtherLine(std::string_view line, bool windowFits) {
        if (!windowFits) {
            GeneralLine(line);
            return;
        }
        const char* const p = line.data();
        const std::size_t content = line.size();
        const Window window(p);
        const uint32_t equals = window.Of('=') & FirstBits(content);
        if (equals == 0) {
            if (content > kWindow) { // its '=' may lie past the window
                GeneralLine(line);
            }
            return;
        }
        const auto keySize = static_cast<std::size_t>(std::countr_zero(equals));
        if (keySize == 0 || IsBlank(p[0]) || p[0] == ';' || IsBlank(p[keySize - 1])) {
            GeneralLine(line);
            return;
        }
        // A key without blanks to trim: the part before the '='. Its slot names the only key
        // it can spell, which the window then compares in any case.
        const uint8_t k = kPaperKeyTable[PaperKeySlot(std::string_view(p, keySize))];
        if (k != kNoPaperKey) {
            const FoldedPattern& pattern = kFoldedPatterns[k];
            if ((window.Matching(pattern) & pattern.bits) == pattern.bits) {
                Keep(k, std::string_view(p + keySize + 1, content - keySize - 1));
            }
        }
    }

    PaperValues& values_;
    std::size_t next_ = 0; // the key the table expects on the next line
};

} // namespace

// Most lines read "key=value" with the key the table expects next (the one after the previous
// match): a comparison at the line's start settles them. Other lines with a plain key cost a
// look at their first 32 bytes for the '=' and a look-up of the key; only lines with blanks,
// comments or a '=' past the window, and the last lines of a section, closer to its end than
// a window, are split the general way.
void FindPaperValues(const IniDocument::Section& section, PaperValues& values) {
    Scan(values).Lines(section);
}

} // namespace qlx
