/*
 * Writes one log line per message: the icon's name, then the caption and the text, each escaped so
 * that neither can break the tab-separated, one-line layout.
 */
#include "app/MessageLogLine.h"

namespace qlx {

namespace {

std::string Escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        // Carriage returns are dropped, so a CR LF pair is written as the two characters backslash
        // and n.
        case '\r':
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

const char* MessageIconName(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error:
        return "error";
    case MessageIcon::Information:
        return "information";
    case MessageIcon::Question:
        return "question";
    }
    // Reached only by a value outside the three enumerators, which is then logged as an error.
    return "error";
}

std::string MessageLogLine(MessageIcon icon, const std::string& caption, const std::string& text) {
    return std::string(MessageIconName(icon)) + '\t' + Escaped(caption) + '\t' + Escaped(text) +
           '\n';
}

} // namespace qlx
