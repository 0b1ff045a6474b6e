/*
 * Builds the text in one pass over the format, taking the arguments in order through a counter
 * that each placeholder advances.
 */
#include "app/FormatMessage.h"

namespace qlx {

std::string FormatMessage(std::string_view format, const std::vector<std::string>& arguments) {
    std::string out;
    out.reserve(format.size());
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '%' && i + 1 < format.size()) {
            const char kind = format[i + 1];
            if (kind == 's' || kind == 'd') {
                if (next < arguments.size()) {
                    out += arguments[next];
                }
                // The counter advances even when no argument is left, so the format "%s of %d"
                // with {"3"} gives "3 of ".
                ++next;
                ++i;
                continue;
            }
            if (kind == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace qlx
