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

// A line is looked at through the 32 bytes from its start: most lines of a source file end
// within them, and every paper key and its '=' fit in them.
constexpr std::size_t kWindow = 32;

// Each paper key and its '=' padded to a window, to compare a line's start with at once, the
// bits of the window that must match, and the key's size.
struct alignas(16) ExpectedKey {
    std::array<char, kWindow> pattern{};
    uint32_t bits = 0;
    uint32_t size = 0;
};
constexpr std::array<ExpectedKey, kPaperKeyCount> kExpectedKeys = [] {
    std::array<ExpectedKey, kPaperKeyCount> keys{};
    for (std::size_t k = 0; k < kPaperKeyCount; ++k) {
        const std::string_view key = kPaperKeys[k];
        std::copy(key.begin(), key.end(), keys[k].pattern.begin());
        keys[k].pattern[key.size()] = '=';
        keys[k].bits = (uint32_t{1} << (key.size() + 1)) - 1;
        keys[k].size = static_cast<uint32_t>(key.size());
    }
    return keys;
}();
static_assert(std::all_of(kPaperKeys.begin(), kPaperKeys.end(),
                          [](std::string_view key) { return key.size() < kWindow; }));

// The 32 bytes from a line's start, asked for the bytes equal to a character or to a key's
// pattern: one bit per byte, bit i for byte i.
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

    uint32_t Matching(const std::array<char, kWindow>& pattern) const {
#if defined(__SSE2__)
        const auto* rows = reinterpret_cast<const __m128i*>(pattern.data());
        return Bits(_mm_cmpeq_epi8(low_, _mm_load_si128(rows)),
                    _mm_cmpeq_epi8(high_, _mm_load_si128(rows + 1)));
#else
        uint32_t bits = 0;
        for (std::size_t i = 0; i < kWindow; ++i) {
            bits |= bytes_[i] == pattern[i] ? uint32_t{1} << i : 0;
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

class Scan {
public:
    explicit Scan(PaperValues& values) : values_(values) {}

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

    // The lines from `p` while a whole window lies before `end`; returns where it stopped.
    const char* Lines(const char* p, const char* const end, bool cutAtZero) {
        // The usual line, inline with its state in registers: the expected key and its '='
        // (which hold neither a line end nor a zero byte), its line feed within the window.
        std::size_t next = next_;
        std::string_view* const values = values_.data();
        while (static_cast<std::size_t>(end - p) >= kWindow) {
            const Window window(p);
            const uint32_t newlines = window.Of('\n');
            const bool usual = newlines != 0 && !cutAtZero && next < kPaperKeyCount;
            if (usual) {
                const ExpectedKey& key = kExpectedKeys[next];
                if ((window.Matching(key.pattern) & key.bits) == key.bits) {
                    const auto length = static_cast<std::size_t>(std::countr_zero(newlines));
                    const std::size_t content = p[length - 1] == '\r' ? length - 1 : length;
                    if (values[next].data() == nullptr) {
                        values[next] = std::string_view(p + key.size + 1, content - key.size - 1);
                    }
                    ++next;
                    p += length + 1;
                    continue;
                }
            }
            next_ = next;
            p = OtherLine(p, end, cutAtZero, newlines, usual);
            next = next_;
        }
        return p;
    }

private:
    // Any line whose window lies before `end`, with the line feeds of its window and
    // whether the expected key was compared already; returns where the next line starts.
    const char* OtherLine(const char* p, const char* const end, bool cutAtZero, uint32_t newlines,
                          bool expectedTried) {
        const Window window(p);
        // The line's length up to its line feed (or the end of the text).
        std::size_t length = 0;
        if (newlines != 0) {
            length = static_cast<std::size_t>(std::countr_zero(newlines));
        } else {
            const void* newline =
                std::memchr(p + kWindow, '\n', static_cast<std::size_t>(end - p) - kWindow);
            length = newline != nullptr
                         ? static_cast<std::size_t>(static_cast<const char*>(newline) - p)
                         : static_cast<std::size_t>(end - p);
        }
        const char* const after = p + length == end ? end : p + length + 1;
        // Its content: without a CR before the line feed, and without anything from a zero
        // byte on.
        std::size_t content = length != 0 && p[length - 1] == '\r' ? length - 1 : length;
        if (cutAtZero) {
            const uint32_t zeros = window.Of('\0') & FirstBits(content);
            if (zeros != 0) {
                content = static_cast<std::size_t>(std::countr_zero(zeros));
            } else if (content > kWindow) {
                const void* zero = std::memchr(p + kWindow, '\0', content - kWindow);
                if (zero != nullptr) {
                    content = static_cast<std::size_t>(static_cast<const char*>(zero) - p);
                }
            }
        }
        if (!expectedTried && next_ < kPaperKeyCount) {
            const ExpectedKey& key = kExpectedKeys[next_];
            if ((window.Matching(key.pattern) & key.bits) == key.bits) {
                Keep(next_, std::string_view(p + key.size + 1, content - key.size - 1));
                return after;
            }
        }
        const uint32_t equals = window.Of('=') & FirstBits(content);
        if (equals == 0) {
            if (content > kWindow) { // its '=' may lie past the window
                GeneralLine(std::string_view(p, content));
            }
            return after;
        }
        const auto keySize = static_cast<std::size_t>(std::countr_zero(equals));
        if (keySize == 0 || IsBlank(p[0]) || p[0] == ';' || IsBlank(p[keySize - 1])) {
            GeneralLine(std::string_view(p, content));
            return after;
        }
        // A key without blanks to trim: the part before the '='.
        const std::size_t k = FindPaperKey(std::string_view(p, keySize));
        if (k < kPaperKeyCount) {
            Keep(k, std::string_view(p + keySize + 1, content - keySize - 1));
        }
        return after;
    }

private:
    PaperValues& values_;
    std::size_t next_ = 0; // the key the table expects on the next line
};

} // namespace

// Most lines read "key=value" with the key the table expects next (the one after the previous
// match): one look at the line's window settles them. Other lines with a plain key cost a
// look-up of the key; only lines with blanks, comments or '=' past the window, and the last
// lines of a section, closer to its end than a window, are split the general way.
void FindPaperValues(const IniDocument::Section& section, PaperValues& values) {
    Scan scan(values);
    const char* const end = section.body.data() + section.body.size();
    const char* const rest = scan.Lines(section.body.data(), end, section.hasZeroByte);
    LineReader lines(std::string_view(rest, static_cast<std::size_t>(end - rest)),
                     section.hasZeroByte);
    while (!lines.AtEnd()) {
        scan.GeneralLine(lines.TakeLine());
    }
}

} // namespace qlx
