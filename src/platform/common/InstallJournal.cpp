/*
 * Writes and reads the install journal: Text lists each move as a tab-separated line and closes
 * the list with an end line, and Read returns the moves only when that end line is present and
 * each move stays inside the given folder with a staged name derived from its target.
 */
#include "platform/common/InstallJournal.h"

#include <string_view>

namespace qlx::platform::journal {

namespace {
constexpr std::string_view kEnd = "end\n";
} // namespace

std::string Text(const std::vector<Move>& moves) {
    std::string text;
    for (const Move& move : moves) {
        text.append(move.staged).append(1, '\t').append(move.target).append(1, '\n');
    }
    text += kEnd;
    return text;
}

std::vector<Move> Read(const std::string& text, const std::string& folder,
                       std::string (*folderOf)(const std::string&),
                       std::string (*nameOf)(const std::string&)) {
    std::vector<Move> moves;
    // A journal without the end line was cut off while it was being written, so none of its moves
    // is used.
    if (!std::string_view(text).ends_with(kEnd)) {
        return moves;
    }
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(begin, end - begin);
        begin = end + 1;
        const std::size_t tab = line.find('\t');
        // Lines without a tab, such as the closing end line, name no move.
        if (tab == std::string::npos) {
            continue;
        }
        Move move{line.substr(0, tab), line.substr(tab + 1)};
        // For the target "/d/a.ppd" the staged name must begin with ".a.ppd.tmp", so ".a.ppd.tmp1"
        // passes and any other file of the folder is left alone.
        std::string expected(1, '.');
        expected += nameOf(move.target);
        expected += ".tmp";
        if (folderOf(move.staged) == folder && folderOf(move.target) == folder &&
            nameOf(move.staged).rfind(expected, 0) == 0) {
            moves.push_back(std::move(move));
        }
    }
    return moves;
}

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        // Only A to Z fold to lower case; bytes above 127 compare as they are.
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<unsigned char>(x - 'A' + 'a');
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<unsigned char>(y - 'A' + 'a');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

} // namespace qlx::platform::journal
