// The source reader on any bytes, and the write/read round trip: whatever loads, written and
// read again, gives the same papers and header (their text is a fixed point of the writer).
// The paper reader's one-pass scan of a section must find what the general reader finds.
#include "papers/MdtSource.h"
#include "papers/PaperValues.h"
#include "papers/SourceCoverage.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<qlx::PaperDef> ReadAll(const qlx::IniDocument& document, qlx::MdtHeader& header) {
    qlx::ReadHeader(document, header);
    std::vector<qlx::PaperDef> papers;
    for (int number = 0; number < 1000; ++number) {
        qlx::PaperDef paper;
        const auto read = qlx::ReadPaperSection(document, number, false, paper);
        if (read.status == qlx::PaperReadStatus::Absent ||
            read.status == qlx::PaperReadStatus::Failed) {
            break;
        }
        if (read.status == qlx::PaperReadStatus::Loaded) {
            papers.push_back(paper);
        }
    }
    return papers;
}

// Every section's paper values, found in one pass, against FindEntry's for each key.
void CheckPaperValues(const qlx::IniDocument& document) {
    for (const qlx::IniDocument::Section& section : document.Sections()) {
        qlx::PaperValues values{};
        qlx::FindPaperValues(section, values);
        for (std::size_t k = 0; k < qlx::sourcekeys::kPaperKeyCount; ++k) {
            const auto entry = qlx::IniDocument::FindEntry(section, qlx::sourcekeys::kPaperKeys[k]);
            const char* expected = entry ? entry->value().data() : nullptr;
            const std::size_t size = entry ? entry->value().size() : 0;
            if (values[k].data() != expected || values[k].size() != size) {
                std::abort();
            }
        }
    }
}

std::optional<std::string> Format(const qlx::MdtHeader& header,
                                  const std::vector<qlx::PaperDef>& papers) {
    std::vector<const qlx::PaperDef*> pointers;
    for (const auto& paper : papers) {
        pointers.push_back(&paper);
    }
    return qlx::FormatSourceText(header, pointers);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const qlx::IniDocument document(std::string(reinterpret_cast<const char*>(data), size));
    CheckPaperValues(document);
    qlx::MdtHeader header;
    const std::vector<qlx::PaperDef> papers = ReadAll(document, header);
    qlx::UnreadSections(document);
    const auto text = Format(header, papers);
    if (!text) {
        return 0;
    }
    const qlx::IniDocument again(*text);
    qlx::MdtHeader headerAgain;
    const std::vector<qlx::PaperDef> papersAgain = ReadAll(again, headerAgain);
    // Every paper written whole must load again, and nothing may change on the way.
    if (papersAgain.size() != papers.size()) {
        std::abort();
    }
    const auto textAgain = Format(headerAgain, papersAgain);
    if (!textAgain || *textAgain != *text) {
        std::abort();
    }
    return 0;
}
