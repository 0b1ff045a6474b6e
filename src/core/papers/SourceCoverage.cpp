/*
 * Lists the sections of a parsed source that loading does not keep as papers, each with its line
 * and a reason. UnreadSections first repeats the loader's walk over numbers 0, 1, 2, ... until one
 * is absent or fails, recording what each reached section gave. It then walks all sections in file
 * order and explains each one not loaded, using PaperNumber to tell paper-shaped names from the
 * rest.
 */
#include "papers/SourceCoverage.h"

#include "papers/MdtSource.h"
#include "papers/SourceKeys.h"

#include <map>

namespace qlx {
using namespace sourcekeys;
}

namespace qlx {

namespace {

// The number of a section named "Paper<digits>" (any case) that SectionName spells the
// same way, or -1.
int PaperNumber(std::string_view name) {
    // At most six digits may follow the prefix, so the number stays within 999999 and cannot
    // overflow int.
    constexpr std::string_view prefix = "paper";
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 6 ||
        !IniDocument::EqualIgnoringCase(name.substr(0, prefix.size()), prefix)) {
        return -1;
    }
    int number = 0;
    for (const char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9') {
            return -1;
        }
        number = number * 10 + (c - '0');
    }
    // Only names that SectionName spells back count: "paper12" gives 12, but "Paper7" and
    // "Paper007" give -1 because SectionName makes "Paper07".
    return IniDocument::EqualIgnoringCase(SectionName(number), name) ? number : -1;
}

} // namespace

std::vector<UnreadSection> UnreadSections(const IniDocument& document) {
    // Loading as the list does: what each number gave, up to the first absent or failed one.
    std::map<const IniDocument::Section*, std::string> reached; // "" when it loaded
    int stop = 0;
    bool stoppedByFailure = false;
    for (;; ++stop) {
        PaperDef paper;
        const PaperReadResult read = ReadPaperSection(document, stop, false, paper);
        if (read.status == PaperReadStatus::Absent) {
            break;
        }
        // The key is the section FindSection returns for the name, so a later section of the same
        // name is never marked reached and falls to the duplicate case below.
        const IniDocument::Section* section = document.FindSection(SectionName(stop));
        if (read.status == PaperReadStatus::Loaded) {
            reached[section] = "";
            continue;
        }
        reached[section] =
            read.problem + (read.status == PaperReadStatus::Failed ? "; loading stops here"
                                                                   : "; the paper is left out");
        // A failure ends loading; any other status that is not Loaded only drops this paper, and
        // the walk goes on to the next number.
        if (read.status == PaperReadStatus::Failed) {
            stoppedByFailure = true;
            break;
        }
    }
    const IniDocument::Section* version = document.FindSection("Version");
    const IniDocument::Section* model = document.FindSection("Model");

    std::vector<UnreadSection> unread;
    for (const IniDocument::Section& section : document.Sections()) {
        if (&section == version || &section == model) {
            continue;
        }
        const auto found = reached.find(&section);
        if (found != reached.end() && found->second.empty()) {
            continue;
        }
        UnreadSection entry;
        entry.name = std::string(section.name);
        entry.line = document.LineNumber(section);
        const IniDocument::Section* first = document.FindSection(section.name);
        const int number = PaperNumber(section.name);
        // Reasons are tried in order: the reader's own problem, duplicate, no paper name. Example:
        // with Paper00, Paper01 and Paper03, stop is 2 and Paper03 gets the gap reason naming
        // [Paper02].
        if (found != reached.end()) {
            entry.reason = found->second;
        } else if (first != &section) {
            entry.reason = "duplicate of the section at line " +
                           std::to_string(document.LineNumber(*first)) + "; only that one is read";
        } else if (number < 0) {
            entry.reason = "not a paper section the reader looks for";
        } else if (stoppedByFailure) {
            entry.reason = "after [" + SectionName(stop) + "], where loading stopped";
        } else {
            entry.reason = "after the gap at [" + SectionName(stop) +
                           "]: loading ends at the first missing number";
        }
        unread.push_back(std::move(entry));
    }
    return unread;
}

} // namespace qlx
