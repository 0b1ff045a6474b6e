/*
 * Indexes an INI text's section headers once and leaves key lines to be parsed on each lookup. The
 * constructors give the text a heap owner, and Parse records each section as views into it: its
 * name, a case-blind hash and its body up to the next header. FindSection scans in file order for
 * up to 32 sections and above that builds a hash table at first use. LineNumber and FindSection
 * fill their caches lazily through mutable members.
 */
#include "papers/IniDocument.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace qlx {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// A name hash's first slot in a table of `size` (a power of two) slots: the hash's bits mixed
// by a multiplication, its top bits taken, so that names differing in one character spread.
std::size_t HomeSlot(uint32_t hash, std::size_t size) {
    return static_cast<std::size_t>((uint64_t{hash} * 0x9E3779B97F4A7C15ull) >> 32) & (size - 1);
}

} // namespace

IniDocument::IniDocument(std::string text) {
    // Held behind a pointer so the characters stay put when the document moves; a short string
    // moved directly could carry its characters inside the object and leave text_ dangling.
    auto owned = std::make_shared<const std::string>(std::move(text));
    text_ = *owned;
    owner_ = std::move(owned);
    Parse();
}

// text_ is taken before ownership passes to owner_; handing the pointer over keeps the same
// buffer, so the view stays valid.
IniDocument::IniDocument(platform::FileBytes bytes) : text_(bytes.view()) {
    owner_ = std::shared_ptr<const char[]>(std::move(bytes.data));
    Parse();
}

// Finds the section lines: a '[' with only blanks before it on its line. Values rarely hold
// '[', so the search jumps from one header to the next.
void IniDocument::Parse() {
    const char* const begin = text_.data();
    const char* const finish = begin + text_.size();
    // Checked once for the whole text, so every section gets the same flag.
    const bool hasZeroByte = std::memchr(begin, '\0', text_.size()) != nullptr;
    const char* pos = begin;
    while (pos < finish) {
        const char* bracket =
            static_cast<const char*>(std::memchr(pos, '[', static_cast<std::size_t>(finish - pos)));
        if (bracket == nullptr) {
            break;
        }
        const char* lineStart = bracket;
        while (lineStart > begin && IsBlank(lineStart[-1])) {
            --lineStart;
        }
        pos = bracket + 1;
        // A '[' after other characters on its line, as in "k=[x]", is not a header and is skipped.
        if (lineStart != begin && lineStart[-1] != '\n') {
            continue;
        }
        const char* lineEnd = static_cast<const char*>(
            std::memchr(bracket, '\n', static_cast<std::size_t>(finish - bracket)));
        // A header on the last line without a '\n' gets an empty body.
        const char* bodyStart = lineEnd != nullptr ? lineEnd + 1 : finish;
        if (lineEnd == nullptr) {
            lineEnd = finish;
        }
        // The name ends at ']', or at the line end (CR, a zero byte) when there is none.
        std::string_view name(bracket + 1, static_cast<std::size_t>(lineEnd - bracket - 1));
        const auto nameEnd = std::find_if(
            name.begin(), name.end(), [](char c) { return c == ']' || c == '\r' || c == '\0'; });
        name = name.substr(0, static_cast<std::size_t>(nameEnd - name.begin()));
        // "[ Paper1 ]" and "[Paper1" both give the name "Paper1".
        name = Trim(name);
        if (!sections_.empty()) {
            Section& previous = sections_.back();
            // The previous body ends where this header's line starts, blanks included: in
            // "[A]\nk=v\n  [B]" the body of A is "k=v\n".
            previous.body = std::string_view(
                previous.body.data(), static_cast<std::size_t>(lineStart - previous.body.data()));
        }
        Section section;
        section.name = name;
        section.nameHash = HashIgnoringCase(name);
        section.hasZeroByte = hasZeroByte;
        section.body = std::string_view(bodyStart, static_cast<std::size_t>(finish - bodyStart));
        sections_.push_back(section);
        // The search resumes after the header line, so a '[' later on that line starts nothing.
        pos = bodyStart;
    }
}

int IniDocument::LineNumber(const char* position) const {
    // Returns 0 for a default-built document or a position outside the text; the text's end itself
    // is allowed.
    if (!owner_ || position < text_.data() || position > text_.data() + text_.size()) {
        return 0;
    }
    if (!newlines_) {
        auto offsets = std::make_shared<std::vector<std::size_t>>();
        const char* const begin = text_.data();
        const char* const end = begin + text_.size();
        for (const char* at = begin;;) {
            at =
                static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            if (at == nullptr) {
                break;
            }
            offsets->push_back(static_cast<std::size_t>(at - begin));
            ++at;
        }
        newlines_ = std::move(offsets);
    }
    const auto offset = static_cast<std::size_t>(position - text_.data());
    const auto before = std::lower_bound(newlines_->begin(), newlines_->end(), offset);
    return 1 + static_cast<int>(before - newlines_->begin());
}

void IniDocument::ReadEntries(const Section& section, std::vector<Entry>& entries) {
    // Cleared first, so a caller can reuse one vector across sections.
    entries.clear();
    WalkEntries(section, [&entries](const Entry& entry) {
        entries.push_back(entry);
        return true;
    });
}

std::vector<IniDocument::Entry> IniDocument::Entries(const Section& section) {
    std::vector<Entry> entries;
    ReadEntries(section, entries);
    return entries;
}

const IniDocument::Section* IniDocument::FindSection(std::string_view name) const {
    const uint32_t hash = HashIgnoringCase(name);
    constexpr std::size_t kScanLimit = 32;
    // Up to 32 sections, a linear scan in file order is cheap and returns the first match
    // directly.
    if (sections_.size() <= kScanLimit) {
        for (const Section& section : sections_) {
            if (section.nameHash == hash && EqualIgnoringCase(section.name, name)) {
                return &section;
            }
        }
        return nullptr;
    }
    if (!byHash_) {
        // Open addressing over a power of two at least twice the sections, filled in file
        // order: of two equal names the earlier sits earlier on their common probe path, so
        // the first match found is the first such section.
        std::size_t size = 64;
        // Load stays at most one half, so every probe path meets an empty slot; 100 sections give
        // 256 slots.
        while (size < 2 * sections_.size()) {
            size *= 2;
        }
        auto slots = std::make_shared<std::vector<uint32_t>>(size, 0u);
        for (std::size_t i = 0; i < sections_.size(); ++i) {
            std::size_t slot = HomeSlot(sections_[i].nameHash, size);
            while ((*slots)[slot] != 0) {
                slot = (slot + 1) & (size - 1);
            }
            (*slots)[slot] = static_cast<uint32_t>(i + 1);
        }
        byHash_ = std::move(slots);
    }
    const std::vector<uint32_t>& slots = *byHash_;
    const std::size_t mask = slots.size() - 1;
    // Probing wraps through the mask and stops at the first empty slot; the hash is compared
    // before the names.
    for (std::size_t slot = HomeSlot(hash, slots.size()); slots[slot] != 0;
         slot = (slot + 1) & mask) {
        const Section& section = sections_[slots[slot] - 1];
        if (section.nameHash == hash && EqualIgnoringCase(section.name, name)) {
            return &section;
        }
    }
    return nullptr;
}

std::optional<IniDocument::Entry> IniDocument::FindEntry(const Section& section,
                                                         std::string_view key) {
    std::optional<Entry> found;
    WalkEntries(section, [&](const Entry& entry) {
        // Keys arrive trimmed from ParseLine; returning false ends the walk at the first match, so
        // later duplicates are never read.
        if (EqualIgnoringCase(entry.key(), key)) {
            found = entry;
            return false;
        }
        return true;
    });
    return found;
}

std::optional<std::string_view> IniDocument::Value(std::string_view section,
                                                   std::string_view key) const {
    const Section* found = FindSection(section);
    if (found == nullptr) {
        return std::nullopt;
    }
    const auto entry = FindEntry(*found, key);
    if (!entry) {
        return std::nullopt;
    }
    // An empty value comes back as an empty view, distinct from nothing; the view points into this
    // document's text.
    return entry->value();
}

} // namespace qlx
