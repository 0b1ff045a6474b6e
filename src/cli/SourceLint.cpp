/*
 * Judges and reports the result of loading one source file. Clean says whether the file was
 * readable, had a good header and loaded every section it tried, and the document overloads also
 * look for sections that went unread. Report writes path-prefixed lines in loading order, then
 * adds what only the whole text shows, then a count.
 */
#include "cli/SourceLint.h"

#include "cli/SourceWarnings.h"
#include "papers/SourceCoverage.h"
#include "papers/TextCodec.h"

namespace qlx {

bool SourceLint::Clean(const SourceFile& file) {
    if (!file.readable || !file.headerOk) {
        return false;
    }
    for (const SourceSectionResult& section : file.sections) {
        // A section that was left out also counts as not loaded, so one left-out paper makes the
        // file unclean.
        if (!section.loaded) {
            return false;
        }
    }
    return true;
}

bool SourceLint::Clean(const SourceFile& file, const IniDocument& document) {
    return Clean(file) && UnreadSections(document).empty();
}

std::string SourceLint::Report(const std::string& path, const SourceFile& file) {
    return Report(path, file, IniDocument());
}

std::string SourceLint::Report(const std::string& path, const SourceFile& file,
                               const IniDocument& document) {
    std::string out;
    const auto line = [&](const std::string& text) {
        out.append(path);
        out.append(": ");
        out.append(text);
        out.push_back('\n');
    };
    if (!file.readable) {
        line("error: " + file.error);
        return out;
    }
    line(file.headerOk ? "header: ok" : "error: header: " + file.headerProblem);
    // `paper` walks file.papers in step with the loaded sections. A name that TextCodec cannot
    // convert, or a loaded section with no paper behind it, prints as an empty name.
    std::size_t paper = 0;
    std::string stoppedAt;
    for (const SourceSectionResult& section : file.sections) {
        if (section.loaded) {
            const std::string name =
                paper < file.papers.size()
                    ? TextCodec::ToUtf8(file.papers[paper].szPaperName_mm).value_or("")
                    : "";
            ++paper;
            line("[" + section.section + "] loaded: " + name);
        } else if (section.leftOut) {
            line("error: " + section.problem + "; the paper is left out");
        } else {
            line("error: " + section.problem + "; loading stops here");
            // A failing section that is not left out ends loading, and the last such one is named
            // in the summary.
            stoppedAt = section.section;
        }
    }
    // Sections loading never reached: the next save drops them.
    std::size_t notReached = 0;
    for (const UnreadSection& unread : UnreadSections(document)) {
        bool reported = false;
        for (const SourceSectionResult& section : file.sections) {
            // Those that failed or were left out have their own line above.
            reported = reported || (!section.loaded && section.section == unread.name &&
                                    unread.reason.find("duplicate") == std::string::npos);
        }
        if (!reported) {
            ++notReached;
            line("error: [" + unread.name + "] (line " + std::to_string(unread.line) +
                 "): not loaded: " + unread.reason);
        }
    }
    for (const SourceWarning& warning : FindSourceWarnings(document)) {
        line("line " + std::to_string(warning.line) + ": warning: " + warning.text);
    }
    // The total adds the unreported unread sections to those tried. For example, 2 loaded of 3
    // tried, with 1 never reached, gives "2 of 4 sections loaded".
    std::string summary = std::to_string(file.papers.size()) + " of " +
                          std::to_string(file.sections.size() + notReached) + " sections loaded";
    if (!stoppedAt.empty()) {
        summary += ", stopped at [" + stoppedAt + "]";
    }
    line(summary);
    return out;
}

} // namespace qlx
