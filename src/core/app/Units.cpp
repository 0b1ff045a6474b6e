#include "app/Units.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qlx {

float RoundToDecimals(float x, int digits) {
    // A value read from a file may be NaN ("nan"): it rounds to 0 like a negative one, as
    // converting it to an integer is undefined.
    if (!(x >= 0)) {
        return 0;
    }
    // The scale is one power of ten above the digits kept, so the last decimal digit of t is the
    // first dropped digit. A digits value other than 1 or 2 rounds to whole units.
    const long double scale = digits == 2 ? 1000.0L : digits == 1 ? 100.0L : 10.0L;
    const long double scaled = static_cast<long double>(x) * scale;
    // Truncation to an unsigned 32-bit integer; values beyond its range do not occur for
    // lengths but must not be undefined behaviour either.
    uint32_t t = scaled >= 4294967295.0L ? 4294967295u : static_cast<uint32_t>(scaled);
    // For example, 2.37f with 1 digit scales to about 237, so t is 237. Its last digit 7 is at
    // least 5, so t becomes 247, then 24, and the result is 2.4.
    if (t % 10 >= 5) {
        t += 10;
    }
    t /= 10;
    if (digits == 2) {
        return static_cast<float>(t / 100.0);
    }
    if (digits == 1) {
        return static_cast<float>(t / 10.0);
    }
    return static_cast<float>(t);
}

// NaN fails the test and takes the negative path, so it comes back as negative zero.
float RoundToDecimalsSigned(float x, int digits) {
    if (x >= 0) {
        return RoundToDecimals(x, digits);
    }
    const float magnitude = -x;
    return -RoundToDecimals(magnitude, digits);
}

namespace {

// Without keepSign, a negative value goes into RoundToDecimals unchanged and comes out as 0. With
// keepSign, only the magnitude is rounded and the sign is put back afterwards. Example: "-25.4"
// with 2 digits gives 1.00 inches, then "-1.00".
std::string MmToInch(std::string_view mmText, int digits, bool keepSign) {
    const float x = static_cast<float>(ParseDotDouble(mmText));
    const bool negative = keepSign && x < 0;
    const float mm = negative ? -x : x;
    // Dividing by 25.4 is written as *10/254 in double; only the result is narrowed back to float
    // for the float rounding path.
    const float inch = static_cast<float>(static_cast<double>(mm) * 10.0 / 254.0);
    float rounded = RoundToDecimals(inch, digits);
    if (negative) {
        rounded = -rounded;
    }
    return FormatFixed(rounded, digits);
}

} // namespace

std::string MmTextToInchText(std::string_view mmText, int digits) {
    return MmToInch(mmText, digits, false);
}

std::string MmTextToInchTextSigned(std::string_view mmText, int digits) {
    return MmToInch(mmText, digits, true);
}

// Worked example: "12.345" with 2 decimals accumulates 1, 2, 3 and 4 into 1234, stops at the
// second decimal, sees that the next character '5' is at least 5 and returns 1235. "7" gets no
// decimals, so it is padded to 700. A '-' counts only as the very first character.
int32_t ParseScaledDecimal(std::string_view text, int decimals, char decimalSeparator) {
    // Saturating accumulator: a digit string longer than any edit box allows stops growing
    // here instead of overflowing.
    constexpr int64_t kCap = std::numeric_limits<int32_t>::max();
    int64_t value = 0;
    bool negative = false;
    bool afterSeparator = false;
    int remaining = decimals;
    auto accumulate = [&](int64_t digit) { value = std::min(kCap, value * 10 + digit); };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 0 && c == '-') {
            negative = true;
            continue;
        }
        if (c == decimalSeparator) {
            // With zero decimals asked for, the first separator ends the read, and the digits
            // after it are ignored.
            if (remaining == 0) {
                break;
            }
            afterSeparator = true;
            continue;
        }
        if (c >= '0' && c <= '9') {
            accumulate(c - '0');
            if (afterSeparator) {
                --remaining;
                if (remaining == 0) {
                    // Only the single character that follows is looked at. If that character is
                    // not a digit, nothing is rounded.
                    if (i + 1 < text.size() && text[i + 1] >= '5' && text[i + 1] <= '9') {
                        value = std::min(kCap, value + 1);
                    }
                    break;
                }
            }
        }
    }
    // Decimals the text did not supply count as zeros. The value is capped here too, so the int32
    // cast, and its negation, stay in range.
    for (; remaining > 0; --remaining) {
        value = std::min(kCap, value * 10);
    }
    return static_cast<int32_t>(negative ? -value : value);
}

// Example: 1250 with 2 digits gives (1250 + 50) / 100 = 13, and -1250 gives (-1300) / 100 = -13.
// The sum is done in 64 bits so adding half cannot overflow near the int32 limits.
int32_t RoundDivPow10(int32_t value, int digits) {
    if (digits <= 0) {
        return value;
    }
    int64_t divisor = 1;
    for (int i = 0; i < digits; ++i) {
        divisor *= 10;
    }
    const int64_t half = divisor / 2;
    const int64_t v = value;
    return static_cast<int32_t>(v >= 0 ? (v + half) / divisor : (v - half) / divisor);
}

// to_chars in fixed format always writes '.', whatever the locale. A value whose text does not fit
// in 64 characters makes it fail and gives "0".
std::string FormatFixed(double value, int precision) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    if (result.ec != std::errc()) {
        return "0";
    }
    return std::string(buffer, result.ptr);
}

double ParseDotDouble(std::string_view text) {
    size_t i = 0;
    // Skips the same blanks as the C locale's isspace: space and '\t' through '\r'.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    // The sign is taken here because from_chars does not accept a leading '+'.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    double value = 0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value,
                                        std::chars_format::general);
    // File values such as "nan" or "inf" would reach integer conversions later: they count
    // as 0, like text that is no number.
    if ((result.ec != std::errc() && result.ec != std::errc::result_out_of_range) ||
        !std::isfinite(value)) {
        // For an out-of-range text, from_chars leaves `value` at the 0 it started with, so that
        // case also returns 0.
        return 0;
    }
    return negative ? -value : value;
}

std::string ToLocaleDecimal(std::string_view text, char decimalSeparator) {
    // Each '.' is replaced and nothing else changes; if the separator is '.', the text comes back
    // the same.
    std::string out(text);
    for (char& c : out) {
        if (c == '.') {
            c = decimalSeparator;
        }
    }
    return out;
}

std::string ToDotDecimal(std::string_view text, char decimalSeparator) {
    std::string out(text);
    for (char& c : out) {
        if (c == decimalSeparator) {
            c = '.';
        }
    }
    return out;
}

// Example: 254 tenths gives 1.0 inch and "1.00 \"", while 1234 tenths gives "123.4 mm". The inch
// form rounds through RoundToDecimals; the millimetre form relies on to_chars rounding.
std::string FormatTenthsMm(int tenthsMm, bool inch) {
    if (inch) {
        const float inches = static_cast<float>(tenthsMm / 254.0);
        return FormatFixed(RoundToDecimals(inches, 2), 2) + " \"";
    }
    return FormatFixed(tenthsMm / 10.0, 1) + " mm";
}

std::string NotApplicableLength(bool inch) {
    return inch ? "-- \"" : "-- mm";
}

} // namespace qlx
