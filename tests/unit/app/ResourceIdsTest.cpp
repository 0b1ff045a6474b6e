// Every number app/ResourceIds.h names exists in the resource library's sources: a wrong
// number would otherwise be a silent null widget, an empty text or a blank picture. The test
// reads the header itself, so a new line there is checked without touching this file.
#include "app/MenuDefinition.h"
#include "app/StringTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace qlx {
namespace {

namespace fs = std::filesystem;

// Root of the resource sources, taken from a macro defined at build time.
const fs::path kResources = QLX_RESOURCES_DIR;

// Reads the whole file in binary; a file that cannot be opened yields an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// line is the 1-based header line, used only in failure messages.
struct NamedNumber {
    std::string group; // the namespace inside qlx::resource
    std::string name;
    int number = 0;
    int line = 0;
};

// The header's entries, in order. Fails the test on a line it cannot read, so that a new
// form of entry cannot slip past the checks.
std::vector<NamedNumber> ReadHeader() {
    // Lines before "namespace qlx::resource {" are skipped and its closing line ends the scan, so
    // nothing after it is read.
    std::istringstream lines(ReadText(QLX_RESOURCE_IDS_HEADER));
    const std::regex open(R"(^namespace (\w+) \{$)");
    const std::regex close(R"(^\} // namespace (\w+)$)");
    // The right side is either a literal integer, possibly negative, or a reference such as
    // group::kName to an earlier entry; an optional trailing // comment is allowed.
    const std::regex entry(R"(^constexpr int (k\w+) = (?:(-?\d+)|(\w+)::(k\w+));(\s*//.*)?$)");
    std::vector<NamedNumber> entries;
    // Filled in header order, so a reference resolves only to an entry defined above it.
    std::map<std::string, int> known; // "group::name" -> number
    std::string group;
    bool inside = false;
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line == "namespace qlx::resource {") {
            inside = true;
            continue;
        }
        if (line == "} // namespace qlx::resource") {
            break;
        }
        std::smatch m;
        if (!inside || line.empty() || line.starts_with("//")) {
            continue;
        }
        if (std::regex_match(line, m, open)) {
            // Only one group level is allowed inside qlx::resource; a second open before a close
            // fails.
            EXPECT_TRUE(group.empty()) << "line " << number << ": nested namespace";
            group = m[1];
        } else if (std::regex_match(line, m, close)) {
            EXPECT_EQ(m[1], group) << "line " << number;
            group.clear();
        } else if (std::regex_match(line, m, entry)) {
            NamedNumber named{group, m[1], 0, number};
            if (m[2].matched) {
                named.number = std::stoi(m[2]);
            } else {
                const auto it = known.find(std::string(m[3]) + "::" + std::string(m[4]));
                EXPECT_NE(it, known.end()) << "line " << number << ": unknown " << m[3];
                // An unresolved reference fails above and records 0, so parsing can continue.
                named.number = it != known.end() ? it->second : 0;
            }
            EXPECT_FALSE(group.empty()) << "line " << number << ": outside a namespace";
            // An entry outside any group is stored under "::name" after failing above.
            known[group + "::" + named.name] = named.number;
            entries.push_back(named);
        } else {
            ADD_FAILURE() << "line " << number << " not understood: " << line;
        }
    }
    return entries;
}

TEST(ResourceIdsTest, EveryNamedNumberExistsInTheResourceLibrary) {
    StringTable strings;
    std::vector<StringTable::Problem> problems;
    // Every file in the strings directory is parsed into one table; parse problems are not checked
    // here.
    for (const auto& file : fs::directory_iterator(kResources / "strings")) {
        strings.Parse(ReadText(file.path()), problems);
    }
    std::set<int> commands;
    for (const auto& file : fs::directory_iterator(kResources / "menus")) {
        MenuDefinition menu;
        // Every menu file must parse; the command set gathers item commands from all menus.
        ASSERT_TRUE(MenuDefinition::Parse(ReadText(file.path()), menu)) << file.path();
        for (const MenuDefinition::Item& item : menu.items) {
            commands.insert(item.command);
        }
    }

    const std::vector<NamedNumber> entries = ReadHeader();
    // Guards against a header read that finds almost nothing, such as an empty text from a wrong
    // path.
    ASSERT_GT(entries.size(), 50u);
    // A number may repeat across groups but not within one.
    std::map<std::string, std::map<int, std::string>> seen; // per group: number -> name
    std::map<std::string, int> templates;                   // controls group -> its dialog
    for (const NamedNumber& e : entries) {
        SCOPED_TRACE(e.group + "::" + e.name + " = " + std::to_string(e.number) + " (line " +
                     std::to_string(e.line) + ")");
        // On a duplicate, emplace returns the existing element, so other->second names the entry
        // that first took the number.
        const auto [other, fresh] = seen[e.group].emplace(e.number, e.name);
        EXPECT_TRUE(fresh) << "the same number as " << other->second;
        const std::string n = std::to_string(e.number);
        // Each file-backed group maps a number to a file, e.g. dialog 200 must exist as
        // dialogs/200.ui.
        if (e.group == "dialog") {
            EXPECT_TRUE(fs::exists(kResources / "dialogs" / (n + ".ui")));
        } else if (e.group == "icon") {
            EXPECT_TRUE(fs::exists(kResources / "icons" / (n + ".png")));
        } else if (e.group == "bitmap") {
            EXPECT_TRUE(fs::exists(kResources / "bitmaps" / (n + ".png")));
        } else if (e.group == "menu") {
            EXPECT_TRUE(fs::exists(kResources / "menus" / (n + ".txt")));
        } else if (e.group == "command") {
            EXPECT_TRUE(commands.contains(e.number)) << "no menu item has this command";
        } else if (e.group == "string") {
            EXPECT_TRUE(strings.Contains(e.number));
        } else if (e.group.ends_with("_controls")) {
            if (e.name == "kTemplate") {
                templates[e.group] = e.number;
                // Skipping here means kTemplate is not itself looked up as a control; it is still
                // checked for duplicates above.
                continue;
            }
            ASSERT_TRUE(templates.contains(e.group)) << "kTemplate must come first";
            const fs::path ui =
                kResources / "dialogs" / (std::to_string(templates[e.group]) + ".ui");
            const std::string objectName = "name=\"c" + n + "\"";
            EXPECT_NE(ReadText(ui).find(objectName), std::string::npos) << ui;
        } else {
            // A group with none of the known names or suffixes fails, so a new kind of namespace
            // needs a rule here.
            ADD_FAILURE() << "a namespace of no known kind";
        }
    }
}

} // namespace
} // namespace qlx
