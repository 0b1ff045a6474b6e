/*
 * Folds leading hex digits into an unsigned value, times 16 per digit, so high bits fall off;
 * "1Fz" gives 31 and "z" gives 0.
 */
#include "papers/HexNumber.h"

namespace qlx {

uint32_t ParseHexDigits(std::string_view text) {
    uint32_t value = 0;
    for (const char c : text) {
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            break;
        }
        value = value * 16u + digit;
    }
    return value;
}

} // namespace qlx
