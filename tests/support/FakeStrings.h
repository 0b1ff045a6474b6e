#pragma once

#include "app/Messages.h"

#include <map>
#include <string>
#include <utility>

namespace qlx::testing {

// The resource library's strings for the core's tests: the texts a test sets by number, and
// for every other number `prefix` followed by the number (nothing when `prefix` is empty), so
// that a test sees which strings a message was built from and how.
class FakeStrings : public StringSource {
public:
    FakeStrings() = default;
    FakeStrings(std::map<int, std::string> known, std::string fallbackPrefix)
        : texts(std::move(known)), prefix(std::move(fallbackPrefix)) {}

    std::string String(int id) const override {
        if (const auto it = texts.find(id); it != texts.end()) {
            return it->second;
        }
        if (prefix.empty()) {
            return {};
        }
        std::string text = prefix; // not prefix + ...: GCC 12 warns wrongly on that at -O3
        text += std::to_string(id);
        return text;
    }

    std::map<int, std::string> texts;
    std::string prefix;
};

// The editor's checks: "S<id>", and the field-label format 1108 with its "%s".
inline FakeStrings EditorStrings() {
    return FakeStrings({{1108, "S1108:%s"}}, "S");
}

// The main window's messages, readable in the tests' expectations.
inline FakeStrings MainWindowStrings() {
    return FakeStrings({{501, "New label"},
                        {1001, "Delete \"%s\"?"},
                        {1006, "Installed."},
                        {1101, "Files missing."},
                        {1102, "Copy failed."},
                        {1109, "Too many papers."},
                        {1145, "One section of %s unread:\n%s\nSaving will drop it; backup %s."},
                        {1146, "%s sections of %s unread:\n%s\nSaving will drop them; backup %s."}},
                       "");
}

// Every string as "string <id>".
inline FakeStrings NumberedStrings() {
    return FakeStrings({}, "string ");
}

} // namespace qlx::testing
