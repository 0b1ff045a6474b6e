#pragma once

// A copy of the demo driver folder with the real tools from QLX_BIN_DIR, the main window's
// model over it, and messages recorded instead of shown.

#include "mainwin/ExchangeCommands.h"
#include "mainwin/MediamgrModel.h"
#include "papers/MdtSource.h"
#include "support/FakeStrings.h"
#include "support/Papers.h"
#include "support/RecordingSink.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qlx::testing {

// Every text is its number, the details' followed by their arguments, so a test sees which
// message came and what it named.
class ExchangeStrings final : public StringSource {
public:
    std::string String(int id) const override {
        const bool detail = id >= ExchangeCommands::kStringFileNotWritten &&
                            id <= ExchangeCommands::kStringPrinterFileTooLarge;
        return "#" + std::to_string(id) + (detail ? " %s|%s|%s" : "");
    }
};

inline std::vector<PaperDef> SomeUserPapers(const std::string& prefix, int count) {
    std::vector<PaperDef> papers;
    for (int i = 0; i < count; ++i) {
        papers.push_back(MakePaper(prefix + " " + std::to_string(i), 513 + i));
    }
    return papers;
}

class DemoDriverCopy {
public:
    // `root`/driver/3 as a copy of the demo's driver folder, `root`/tmp/ beside it.
    explicit DemoDriverCopy(const std::string& root) : root_(root) {
        const char* demo = std::getenv("QLX_DEMO_DIR");
        const char* bin = std::getenv("QLX_BIN_DIR");
        if (demo == nullptr || bin == nullptr) {
            return;
        }
        std::filesystem::create_directories(DriverFolder());
        std::filesystem::create_directories(root_ + "/tmp");
        std::filesystem::copy(std::string(demo) + "/driver/3", DriverFolder());
        setup.modelCode = "qlx530e";
        setup.printerName = "Demo LT-5300E";
        setup.programFolder = bin;
        setup.driverFolder = DriverFolder();
        setup.tempFolder = root_ + "/tmp/";
        const SourceFile user = LoadSourceFile(Driver("qlx530eed.txt"), false);
        header = user.header;
        ok_ = user.headerOk;
    }
    bool ok() const { return ok_; }
    std::string DriverFolder() const { return root_ + "/driver/3"; }
    std::string Driver(const std::string& name) const { return DriverFolder() + "/" + name; }
    // Writes `papers` as the installed user source (not compiled).
    bool WriteUserSource(const std::vector<PaperDef>& papers) const {
        return WriteSourceFile(Driver("qlx530eed.txt"), header, papers);
    }

    MainWindowSetup setup;
    MdtHeader header;

private:
    std::string root_;
    bool ok_ = false;
};

// The main window's model and the exchange commands over a demo copy.
class ExchangeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(demo.ok()) << "QLX_DEMO_DIR and QLX_BIN_DIR"; }

    // Loads the window's list from the demo copy, as the window does when it opens.
    void Open() {
        ASSERT_TRUE(model->Initialise(demo.setup));
        messages.shown.clear();
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& message : messages.shown) {
            texts.push_back(message.text);
        }
        return texts;
    }
    std::vector<std::string> UserNames() const {
        std::vector<std::string> names;
        const PaperList& list = model->Papers();
        for (int i = 0; i < list.count; ++i) {
            if (list.slots[static_cast<std::size_t>(i)].bPreset == 0) {
                names.push_back(model->DisplayName(list.slots[static_cast<std::size_t>(i)]));
            }
        }
        return names;
    }

    ScratchFolder root;
    DemoDriverCopy demo{root.path()};
    ExchangeStrings strings;
    RecordingSink messages;
    std::unique_ptr<MediamgrModel> model = std::make_unique<MediamgrModel>(strings, messages);
    ExchangeCommands exchange{*model, strings, messages};
};

inline bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace qlx::testing
