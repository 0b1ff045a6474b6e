// The model table against the files built from it: every row's preset and user sources in
// the demo driver folder carry the row's device name, bytes and profile, its printer file is
// there, and the demo printers file has a queue for it; every preset source in the source
// tree has a row.
#include "app/ModelProfile.h"
#include "app/PrinterModel.h"
#include "papers/IniDocument.h"
#include "papers/MdtSource.h"
#include "update/CodeByte.h"
#include "update/PublishDefinitions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qlx {
namespace {

// An unset QLX_DEMO_DIR gives an empty path, so the tests then look for the demo files relative to
// the working directory.
std::filesystem::path DemoFolder() {
    const char* demo = std::getenv("QLX_DEMO_DIR");
    return demo != nullptr ? std::filesystem::path(demo) : std::filesystem::path();
}

TEST(ModelTableTest, DemoSourcesAgreeWithEachRow) {
    ASSERT_FALSE(PrinterModels().empty());
    const std::filesystem::path driver = DemoFolder() / "driver" / "3";
    for (const PrinterModelRow& row : PrinterModels()) {
        const std::string code(row.modelCode);
        SCOPED_TRACE(code);
        // If two rows shared a driver name, mapping it back could not give each row its own code,
        // so this check fails for at least one of them.
        EXPECT_EQ(ModelCodeForDriver(std::string(row.driverName)), code) << "driver names unique";
        EXPECT_TRUE(HasProfileForResolution(row.resolutionDpi));
        const ModelProfile profile = ModelProfileFor(code);
        EXPECT_EQ(profile.nResolutionDpi, row.resolutionDpi);
        // The stems "ad" and "ed" name the preset and user sources; for example, code qlx530e
        // gives qlx530ead.txt and qlx530eed.txt.
        for (const char* kind : {"ad", "ed"}) {
            const std::string stem = code + kind;
            IniDocument document;
            ASSERT_TRUE(ReadSourceDocument((driver / (stem + ".txt")).string(), document)) << kind;
            MdtHeader header;
            std::string problem;
            ASSERT_TRUE(ReadHeader(document, header, &problem)) << kind << ": " << problem;
            EXPECT_EQ(header.dmDeviceName, row.driverName) << kind;
            EXPECT_EQ(ParseCodeByte(header.bySeriesCode), row.seriesByte) << kind;
            EXPECT_EQ(ParseCodeByte(header.byModelCode), row.modelByte) << kind;
            EXPECT_EQ(header.wResolutions, std::to_string(row.resolutionDpi)) << kind;
            EXPECT_EQ(header.dwHeadPinNum, std::to_string(profile.nHeadDots)) << kind;
            EXPECT_EQ(header.OutputFileName, stem + ".mdt") << kind;
            // PrinterFileName derives the name from the header's codes, so the matching printer
            // file must already sit in the demo driver folder.
            EXPECT_TRUE(std::filesystem::exists(driver / PrinterFileName(header))) << kind;
        }
    }
}

TEST(ModelTableTest, DemoPrintersFileHasAQueueForEachModel) {
    std::ifstream file(DemoFolder() / "printers.ini", std::ios::binary);
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    for (const PrinterModelRow& row : PrinterModels()) {
        // A queue is matched as "=", then the driver name, then a comma, so a driver name that is
        // only a prefix of another does not count.
        std::string queue = "=";
        queue.append(row.driverName).append(",");
        EXPECT_NE(text.str().find(queue), std::string::npos) << row.driverName;
    }
}

TEST(ModelTableTest, EveryPresetSourceHasARow) {
    int presets = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QLX_PRESETS_DIR)) {
        const std::string name = entry.path().filename().string();
        // Only names ending in ad.txt with a non-empty stem count as presets, and the stem is the
        // name less its last 6 characters.
        if (name.size() > 6 && name.ends_with("ad.txt")) {
            ++presets;
            EXPECT_NE(FindPrinterModel(name.substr(0, name.size() - 6)), nullptr) << name;
        }
    }
    // Equal counts mean the table has exactly as many rows as there are preset sources.
    EXPECT_EQ(presets, static_cast<int>(PrinterModels().size()));
}

} // namespace
} // namespace qlx
