/*
 * Tests the helpers behind exporting and importing a model's definition files. They cover checking
 * that a chosen import source names the model's user table, building the export file names and
 * finding which of them already exist, choosing where the file dialogs start, and deriving the
 * printer file name offered first. The import check is table driven. Each case writes one text
 * file into a scratch folder and compares the SourceCheck result, along with the table name the
 * check expected.
 */
#include "papers/DefinitionExchange.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace qlx {
namespace {

using testing::ScratchFolder;
using testing::WriteText;

using Check = DefinitionExchange::SourceCheck;

// One import case: a gtest label, the file text, and the result that text must give.
struct SourceCase {
    const char* name;
    const char* text;
    Check expected;
};

class ImportSourceCheckTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(ImportSourceCheckTest, AcceptsOnlyTheModelsUserTableInAnyCase) {
    ScratchFolder folder;
    WriteText(folder / "chosen.txt", GetParam().text);
    const auto check = DefinitionExchange::CheckImportSource(folder / "chosen.txt", "qlx530e");
    EXPECT_EQ(check.result, GetParam().expected);
    // Whatever the result, the check reports the table name it wanted, which is built from the
    // model name passed in.
    EXPECT_EQ(check.expected, "qlx530eed.mdt");
}

// Section names, key names and the value match in any case and with either line ending. A
// different table name, the key under another section, an empty value, or bytes that are not INI
// text each fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportSourceCheckTest,
    ::testing::Values(
        SourceCase{"Exact", "[Version]\r\nOutputFileName=qlx530eed.mdt\r\n", Check::Accepted},
        SourceCase{"Capitals", "[VERSION]\r\nOUTPUTFILENAME=QLX530EED.MDT\r\n", Check::Accepted},
        SourceCase{"LineFeedsOnly", "[Version]\nOutputFileName=Qlx530eEd.mdt\n", Check::Accepted},
        SourceCase{"OtherModel", "[Version]\r\nOutputFileName=qlx530ewed.mdt\r\n",
                   Check::OtherModel},
        SourceCase{"PresetTable", "[Version]\r\nOutputFileName=qlx530ead.mdt\r\n",
                   Check::OtherModel},
        SourceCase{"KeyInAnotherSection", "[Model]\r\nOutputFileName=qlx530eed.mdt\r\n",
                   Check::NoOutputName},
        SourceCase{"EmptyValue", "[Version]\r\nOutputFileName=\r\n", Check::NoOutputName},
        SourceCase{"NotAnIniFile",
                   "\x7F"
                   "ELF binary",
                   Check::NoOutputName}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file is reported as Unreadable, which is distinct from a readable file that lacks the
// key.
TEST(ImportSourceCheckTest, AFileThatCannotBeReadIsSaidSo) {
    ScratchFolder folder;
    EXPECT_EQ(DefinitionExchange::CheckImportSource(folder / "absent.txt", "qlx530e").result,
              Check::Unreadable);
}

TEST(DefinitionExchangeTest, ExistingExportFilesAreFoundWithoutRegardToCase) {
    ScratchFolder folder;
    const auto names = DefinitionExchange::ExportFileNames("qlx530e", "pdt4435.bin");
    // The names come in a fixed order: the text source, the table, then the extra file name passed
    // in.
    EXPECT_EQ(names[0], "qlx530eed.txt");
    EXPECT_EQ(names[1], "qlx530eed.mdt");
    EXPECT_EQ(names[2], "pdt4435.bin");
    EXPECT_TRUE(DefinitionExchange::ExistingFiles(folder.path(), names).empty());
    // The match ignores case, and the path returned is the spelling found on disk rather than the
    // spelling in the list.
    WriteText(folder / "PDT4435.BIN", "x");
    EXPECT_EQ(DefinitionExchange::ExistingFiles(folder.path(), names),
              std::vector<std::string>{folder / "PDT4435.BIN"});
}

TEST(DefinitionExchangeTest, DialogsStartInTheDocumentsFolderOnlyFromTheDriverFolder) {
    const std::string docs = "/home/u/Documents";
    // The documents folder is used only when the current folder equals the driver folder, ignoring
    // case and a trailing slash. A parent folder, or any folder paired with an empty driver
    // folder, is returned unchanged.
    EXPECT_EQ(DefinitionExchange::DialogStartFolder("/srv/drv/3", "/srv/drv/3", docs), docs);
    EXPECT_EQ(DefinitionExchange::DialogStartFolder("/SRV/drv/3/", "/srv/DRV/3", docs), docs);
    EXPECT_EQ(DefinitionExchange::DialogStartFolder("/srv/drv", "/srv/drv/3", docs), "/srv/drv");
    EXPECT_EQ(DefinitionExchange::DialogStartFolder("/tmp", "", docs), "/tmp");
}

TEST(DefinitionExchangeTest, InitialNameIsTheProgramsNameWithoutFolderAndExtension) {
    // Both slash and backslash separate folders, only the last extension is dropped, and a name
    // that starts with a dot keeps that dot.
    EXPECT_EQ(DefinitionExchange::InitialPrinterFileName("/opt/q/bin/qlx5srct"), "qlx5srct");
    EXPECT_EQ(DefinitionExchange::InitialPrinterFileName("C:\\Q\\QLX5SRCT.EXE"), "QLX5SRCT");
    EXPECT_EQ(DefinitionExchange::InitialPrinterFileName("/a.b/prog.x.y"), "prog.x");
    EXPECT_EQ(DefinitionExchange::InitialPrinterFileName("/a/.hidden"), ".hidden");
}

} // namespace
} // namespace qlx
