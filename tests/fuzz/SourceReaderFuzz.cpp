// The source reader on any bytes, and the write/read round trip: whatever loads, written and
// read again, gives the same papers and header (their text is a fixed point of the writer).
#include "papers/MdtSource.h"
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
