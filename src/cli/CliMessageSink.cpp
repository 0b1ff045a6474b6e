/*
 * Turns core messages into one-line command-line reports. Questions are never printed; they get
 * the fixed answer given at construction.
 */
#include "cli/CliMessageSink.h"

#include <ostream>

namespace qlx {

CliMessageSink::CliMessageSink(std::string command, std::ostream& out, std::ostream& err,
                               bool answer)
    : prefix_("labelmedia " + std::move(command) + ": "), out_(out), err_(err), answer_(answer) {}

bool CliMessageSink::Show(MessageIcon icon, const std::string& text) {
    if (icon == MessageIcon::Question) {
        return answer_;
    }
    std::string line;
    // Paragraphs split at blank lines are joined by ": " and empty ones are skipped. "A\n\nB"
    // becomes "A: B", and "A\n\n\n\nB" also gives "A: B".
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t gap = text.find("\n\n", at);
        const std::string part = text.substr(at, gap == std::string::npos ? gap : gap - at);
        if (!part.empty()) {
            line += (line.empty() ? "" : ": ") + part;
        }
        at = gap == std::string::npos ? text.size() : gap + 2;
    }
    if (icon == MessageIcon::Error) {
        err_ << prefix_ << line << '\n';
    } else {
        out_ << prefix_ << line << '\n';
    }
    // Messages that are not questions always return false.
    return false;
}

} // namespace qlx
