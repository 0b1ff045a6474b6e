/*
 * Drives PublishDefinitions through a fixture that builds program, temporary and destination
 * folders in a scratch root. The fixture copies the checked-in table and printer file next to
 * shell scripts that carry the compiler's and converter's names, and it fills a
 * PublishEnvironment. Each test installs scripts with InstallTools, runs one variant and then
 * checks the destination files, the argument lists the scripts recorded, read-only handling and
 * the install observer. Send and SavePrinterFile receive an empty destination and get a temporary
 * printer file back. Short standalone tests pin PrinterFileName, ParseCodeByte and the per-variant
 * messages.
 */
#include "update/PublishDefinitions.h"
#include "support/ScratchFolder.h"
#include "update/CodeByte.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

namespace qlx {
namespace {

using testing::ReadText;
using testing::ScratchFolder;
using testing::WriteScript;
using testing::WriteText;

namespace fs = std::filesystem;

// std::getline splits on newlines and yields no empty last element after a trailing newline, so
// "a\nb\n" gives two lines.
std::vector<std::string> ReadLines(const std::string& path) {
    std::istringstream in(ReadText(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool IsReadOnlyFile(const std::string& path) {
    // Looks only at the owner's write bit; the group and others bits are not checked.
    return (fs::status(path).permissions() & fs::perms::owner_write) == fs::perms::none;
}

void MakeReadOnly(const std::string& path) {
    // Replaces every permission bit, so write and execute bits are cleared for all users and read
    // stays for all.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// The tools stand in for the real ones: the compiler writes a whole table (a checked-in
// one) and the converter its printer file, as the outputs are read before they are
// installed; both record their arguments one per line.
const std::string kGoodCompiler = "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/pc.args\"\n"
                                  "cp \"$(dirname \"$0\")/table.fixture\" \"$4\"\n";
// $2 is the printer-file path the converter receives as its second argument, just as $4 is the
// table path that is the compiler's fourth argument.
const std::string kGoodConverter = "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/cv.args\"\n"
                                   "cp \"$(dirname \"$0\")/printer.fixture\" \"$2\"\n";

// QLX_TEST_DATA overrides the data root. Without it the path is relative, so the tests must run
// from the folder that contains tests/data.
std::string DriverData(const std::string& name) {
    const char* root = std::getenv("QLX_TEST_DATA");
    return std::string(root != nullptr ? root : "tests/data") + "/driver/" + name;
}
// What the stand-in tools write.
const std::string& TableBytes() {
    // The function-local static reads the file once on first use; later calls return that same
    // string.
    static const std::string bytes = ReadText(DriverData("presets-qlx530e.mdt"));
    return bytes;
}
const std::string& PrinterBytes() {
    static const std::string bytes = ReadText(DriverData("presets-qlx530e-pdt.bin"));
    return bytes;
}

class PublishTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp stops the test, so nothing below runs without a scratch root.
        ASSERT_FALSE(root.path().empty());
        fs::create_directories(programs);
        fs::create_directories(temp);
        // owner_all replaces the whole mode with 0700. A temporary folder with any group or others
        // bits is refused, as the safety tests show.
        fs::permissions(temp, fs::perms::owner_all); // private, or nothing runs
        fs::create_directories(destination);
        // The scripts find these files through dirname "$0". copy_file throws if the target
        // already exists, which cannot happen in a fresh scratch root.
        fs::copy_file(DriverData("presets-qlx530e.mdt"), programs + "/table.fixture");
        fs::copy_file(DriverData("presets-qlx530e-pdt.bin"), programs + "/printer.fixture");
        environment.programFolder = programs;
        environment.tempFolder = temp;
        environment.modelCode = "qlx530e";
        environment.header.bySeriesCode = "0x12";
        environment.header.byModelCode = "0x34";
        // Counts how many times PublishDefinitions calls back while it waits on a tool.
        environment.whileWaiting = [this] { ++waits; };
    }

    // A nullopt leaves that tool absent, which the failure cases use to model a missing program.
    void InstallTools(const std::optional<std::string>& compiler,
                      const std::optional<std::string>& converter) {
        // Upper-case R as the main dialog spells it; the editor's variants ask for "qlx5sr".
        if (compiler) {
            WriteScript(programs + "/qlx5sRpc", *compiler);
        }
        if (converter) {
            WriteScript(programs + "/qlx5sRcv", *converter);
        }
    }

    // The writer writes fixed text to whatever path it is handed and always reports success.
    SourceWriter Writer(const std::string& text = "[Version]\r\n") const {
        return [text](const std::string& path) {
            WriteText(path, text);
            return true;
        };
    }

    std::string Destination(const std::string& name) const { return destination + "/" + name; }

    void PutOldDestinationFiles() {
        // The printer file's name follows PrinterFileName: model "0x34" and then series "0x12"
        // give pdt3412.bin.
        for (const char* name : {"qlx530eed.txt", "qlx530eed.mdt", "pdt3412.bin"}) {
            WriteText(Destination(name), "old");
        }
    }

    ScratchFolder root;
    std::string programs = root / "bin";
    // The trailing slash lets expected paths be built by plain concatenation, as in temp +
    // "log.txt".
    std::string temp = root / "tmp/";
    std::string destination = root / "dest";
    PublishEnvironment environment;
    int waits = 0;
};

TEST_F(PublishTest, InstallsThreeFilesAndHandsTheToolsTheirArguments) {
    InstallTools(kGoodCompiler, kGoodConverter);
    const PublishOutcome outcome =
        PublishDefinitions(environment, PublishVariant::Add, Writer("source text"), destination);
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(ReadText(Destination("qlx530eed.txt")), "source text");
    EXPECT_EQ(ReadText(Destination("qlx530eed.mdt")), TableBytes());
    EXPECT_EQ(ReadText(Destination("pdt3412.bin")), PrinterBytes());

    // The compiler's log, source and table all sit in the temporary folder; the source and table
    // names are the model code plus "ed".
    const std::vector<std::string> compilerArgs = {"/S", "/L=" + temp + "log.txt",
                                                   temp + "qlx530eed.txt", temp + "qlx530eed.mdt"};
    EXPECT_EQ(ReadLines(programs + "/pc.args"), compilerArgs);
    // The editor's variants hand on the lower-case family's library name.
    const std::vector<std::string> converterArgs = {temp + "qlx530eed.mdt", temp + "pdt3412.bin",
                                                    "qlx5sri3.so", "\x12", "\x34"};
    // The last two arguments are single raw bytes parsed from the header's series and model texts,
    // not the texts themselves.
    EXPECT_EQ(ReadLines(programs + "/cv.args"), converterArgs);
}

TEST_F(PublishTest, MainDialogVariantsNameTheirOwnFamilysLibrary) {
    InstallTools(kGoodCompiler, kGoodConverter);
    ASSERT_TRUE(PublishDefinitions(environment, PublishVariant::Export, Writer(), destination).ok);
    // Index 2 is the library name; Export uses the upper-case family code.
    EXPECT_EQ(ReadLines(programs + "/cv.args").at(2), "qlx5sRi3.so");
}

TEST_F(PublishTest, CallsTheWaitCallbackWhileAToolRuns) {
    // The delay keeps the compiler running long enough for the wait callback to be called at least
    // once.
    InstallTools("sleep 0.2\n" + kGoodCompiler, kGoodConverter);
    ASSERT_TRUE(PublishDefinitions(environment, PublishVariant::Add, Writer(), destination).ok);
    EXPECT_GT(waits, 0);
}

struct FailureCase {
    const char* name;
    std::optional<std::string> compiler;
    std::optional<std::string> converter;
    std::string header_series = "0x12";
    bool writerWritesNothing = false;
    // When set, the compiler script exists but lacks its execute bit, so starting it fails.
    bool compilerNotExecutable = false;
};

class PublishFailureTest : public PublishTest, public ::testing::WithParamInterface<FailureCase> {};

// Whatever went wrong before the copies, the destination keeps its files, and nothing stale
// from an earlier run in the temporary folder is taken for a result.
TEST_P(PublishFailureTest, LeavesTheDestinationUntouched) {
    const FailureCase& c = GetParam();
    InstallTools(c.compiler, c.converter);
    if (c.compilerNotExecutable) {
        // The script is rewritten with a shebang and then limited to owner read and write (0600),
        // so it is a valid script that still cannot be executed.
        WriteText(programs + "/qlx5sRpc", "#!/bin/sh\n" + kGoodCompiler);
        fs::permissions(programs + "/qlx5sRpc", fs::perms::owner_read | fs::perms::owner_write);
    }
    environment.header.bySeriesCode = c.header_series;
    PutOldDestinationFiles();
    // The stale files carry the exact names the tools would produce. The failing run must not
    // install them, and pdt3400.bin, whose name differs, must never reach the destination either.
    WriteText(temp + "qlx530eed.mdt", "stale table");
    WriteText(temp + "pdt3412.bin", "stale printer file");
    WriteText(temp + "pdt3400.bin", "stale printer file");
    // A writer that returns false means the source could not be written.
    const SourceWriter writer =
        c.writerWritesNothing ? SourceWriter([](const std::string&) { return false; }) : Writer();

    EXPECT_FALSE(PublishDefinitions(environment, PublishVariant::Add, writer, destination).ok);
    for (const char* name : {"qlx530eed.txt", "qlx530eed.mdt", "pdt3412.bin"}) {
        EXPECT_EQ(ReadText(Destination(name)), "old") << name;
    }
    // Checks that the stale pdt3400.bin from the temporary folder was not copied into the
    // destination.
    EXPECT_FALSE(fs::exists(Destination("pdt3400.bin")));
}

// The name lambda turns each case's name into the test's name suffix.
INSTANTIATE_TEST_SUITE_P(
    Tools, PublishFailureTest,
    ::testing::Values(FailureCase{"CompilerMissing", std::nullopt, kGoodConverter},
                      FailureCase{"CompilerCannotStart", std::nullopt, kGoodConverter, "0x12",
                                  false, true},
                      FailureCase{"CompilerProducesNothing", "exit 1\n", kGoodConverter},
                      FailureCase{"ConverterMissing", kGoodCompiler, std::nullopt},
                      FailureCase{"ConverterProducesNothing", kGoodCompiler, "exit 0\n"},
                      // A zero byte cannot be passed as an argument: the run fails.
                      FailureCase{"ZeroSeriesByte", kGoodCompiler, kGoodConverter, "0x00"},
                      FailureCase{"SourceNotWritten", kGoodCompiler, kGoodConverter, "0x12", true}),
    [](const auto& info) { return std::string(info.param.name); });

// "0x100" parses to its low byte, 0x00. A zero byte cannot be passed as an argument, so the
// converter never starts and cv.args is never written.
TEST_F(PublishTest, ZeroModelByteNeverStartsTheConverter) {
    InstallTools(kGoodCompiler, kGoodConverter);
    environment.header.byModelCode = "0x100";
    EXPECT_FALSE(PublishDefinitions(environment, PublishVariant::Add, Writer(), destination).ok);
    EXPECT_FALSE(fs::exists(programs + "/cv.args"));
}

struct ReadOnlyCase {
    PublishVariant variant;
    bool clears;
};

class ReadOnlyDestinationTest : public PublishTest,
                                public ::testing::WithParamInterface<ReadOnlyCase> {};

// Every file is read-only before the run. Only Export leaves read-only files as they are; every
// other variant clears the flag and replaces the files.
TEST_P(ReadOnlyDestinationTest, ClearsReadOnlyOnlyWhereTheVariantSaysSo) {
    InstallTools(kGoodCompiler, kGoodConverter);
    PutOldDestinationFiles();
    for (const char* name : {"qlx530eed.txt", "qlx530eed.mdt", "pdt3412.bin"}) {
        MakeReadOnly(Destination(name));
    }
    const PublishOutcome outcome =
        PublishDefinitions(environment, GetParam().variant, Writer("new"), destination);
    if (GetParam().clears) {
        EXPECT_TRUE(outcome.ok);
        EXPECT_EQ(ReadText(Destination("qlx530eed.txt")), "new");
        EXPECT_EQ(ReadText(Destination("pdt3412.bin")), PrinterBytes());
    } else {
        // Export fails at the first copy and replaces nothing.
        EXPECT_FALSE(outcome.ok);
        for (const char* name : {"qlx530eed.txt", "qlx530eed.mdt", "pdt3412.bin"}) {
            EXPECT_EQ(ReadText(Destination(name)), "old") << name;
            EXPECT_TRUE(IsReadOnlyFile(Destination(name))) << name;
        }
    }
}

// Export is the only variant listed with clears = false.
INSTANTIATE_TEST_SUITE_P(Variants, ReadOnlyDestinationTest,
                         ::testing::Values(ReadOnlyCase{PublishVariant::Export, false},
                                           ReadOnlyCase{PublishVariant::Delete, true},
                                           ReadOnlyCase{PublishVariant::Import, true},
                                           ReadOnlyCase{PublishVariant::Replace, true},
                                           ReadOnlyCase{PublishVariant::Add, true}));

// The copies run in the order source, table, printer file. A read-only table makes the second copy
// fail after the source has already been replaced.
TEST_F(PublishTest, ExportStopsAtTheFirstFailingCopy) {
    InstallTools(kGoodCompiler, kGoodConverter);
    PutOldDestinationFiles();
    MakeReadOnly(Destination("qlx530eed.mdt"));
    EXPECT_FALSE(
        PublishDefinitions(environment, PublishVariant::Export, Writer("new"), destination).ok);
    EXPECT_EQ(ReadText(Destination("qlx530eed.txt")), "new"); // copied before the failure
    EXPECT_EQ(ReadText(Destination("qlx530eed.mdt")), "old");
    EXPECT_EQ(ReadText(Destination("pdt3412.bin")), "old"); // never reached
}

TEST_F(PublishTest, UnwritableDestinationFolderFails) {
    InstallTools(kGoodCompiler, kGoodConverter);
    // A plain file stands where a parent folder is needed, so the folder plainfile/sub can never
    // be created.
    WriteText(root / "plainfile", "x");
    for (PublishVariant variant : {PublishVariant::Export, PublishVariant::Add}) {
        EXPECT_FALSE(PublishDefinitions(environment, variant, Writer(), root / "plainfile/sub").ok);
    }
}

// The programs' observer hears of every install into the driver folder, once, inside the run
// (the run's wait callback in hand), and of nothing else: not of Export's folder, the printer
// file hand-on or a failed install.
TEST_F(PublishTest, TellsTheInstallObserverOfDriverFolderInstallsOnly) {
    InstallTools(kGoodCompiler, kGoodConverter);
    std::vector<PublishVariant> heard;
    SetInstallObserver([&](const PublishEnvironment& env, PublishVariant variant) {
        EXPECT_EQ(env.modelCode, "qlx530e");
        EXPECT_TRUE(env.whileWaiting);
        heard.push_back(variant);
    });
    for (PublishVariant variant :
         {PublishVariant::Add, PublishVariant::Replace, PublishVariant::Delete,
          PublishVariant::Import, PublishVariant::Export, PublishVariant::Send,
          PublishVariant::SavePrinterFile}) {
        // The hand-on variants copy nothing, so they get an empty destination.
        const bool copies =
            variant != PublishVariant::Send && variant != PublishVariant::SavePrinterFile;
        EXPECT_TRUE(
            PublishDefinitions(environment, variant, Writer(), copies ? destination : "").ok);
    }
    WriteText(root / "plainfile", "x");
    // This install fails, so the observer must not hear of it.
    EXPECT_FALSE(
        PublishDefinitions(environment, PublishVariant::Add, Writer(), root / "plainfile/sub").ok);
    SetInstallObserver({});
    EXPECT_EQ(heard, (std::vector<PublishVariant>{PublishVariant::Add, PublishVariant::Replace,
                                                  PublishVariant::Delete, PublishVariant::Import}));
}

TEST_F(PublishTest, ImportMakesTheCopiedReadOnlySourceWritable) {
    InstallTools(kGoodCompiler, kGoodConverter);
    const std::string chosen = root / "chosen.txt";
    WriteText(chosen, "imported");
    MakeReadOnly(chosen);
    // The chosen file is read-only, so the copy in the temporary folder can arrive read-only as
    // well. The test checks that the installed source still ends up writable.
    const SourceWriter copyChosen = [&](const std::string& path) {
        fs::copy_file(chosen, path, fs::copy_options::overwrite_existing);
        return true;
    };
    ASSERT_TRUE(
        PublishDefinitions(environment, PublishVariant::Import, copyChosen, destination).ok);
    EXPECT_EQ(ReadText(Destination("qlx530eed.txt")), "imported");
    EXPECT_FALSE(IsReadOnlyFile(Destination("qlx530eed.txt")));
}

class HandOnTest : public PublishTest, public ::testing::WithParamInterface<PublishVariant> {};

// The hand-on variants remove the temporary source and table, keep only the printer file at temp
// plus PrinterFileName, and leave the destination folder empty.
TEST_P(HandOnTest, DeletesSourceAndTableAndHandsThePrinterFileOn) {
    InstallTools(kGoodCompiler, kGoodConverter);
    const PublishOutcome outcome = PublishDefinitions(environment, GetParam(), Writer(), "");
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.temporaryPrinterFile, temp + "pdt3412.bin");
    EXPECT_EQ(ReadText(outcome.temporaryPrinterFile), PrinterBytes());
    EXPECT_FALSE(fs::exists(temp + "qlx530eed.txt"));
    EXPECT_FALSE(fs::exists(temp + "qlx530eed.mdt"));
    EXPECT_TRUE(fs::is_empty(destination));
}

TEST_P(HandOnTest, FailsWithoutAPrinterFileAndStillCleansUp) {
    // The converter exits successfully but writes nothing. The stale file under the expected name
    // must not be taken as its output, and it is removed along with the other temporaries.
    InstallTools(kGoodCompiler, "exit 0\n");
    WriteText(temp + "pdt3412.bin", "stale printer file");
    const PublishOutcome outcome = PublishDefinitions(environment, GetParam(), Writer(), "");
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.temporaryPrinterFile.empty());
    EXPECT_FALSE(fs::exists(temp + "qlx530eed.txt"));
    EXPECT_FALSE(fs::exists(temp + "qlx530eed.mdt"));
    EXPECT_FALSE(fs::exists(temp + "pdt3412.bin"));
}

INSTANTIATE_TEST_SUITE_P(Variants, HandOnTest,
                         ::testing::Values(PublishVariant::Send, PublishVariant::SavePrinterFile));

// Worked example: series "5" and model "0x4" give "x4" from the model followed by "5" from the
// series, which is pdtx45.bin. Empty texts contribute nothing.
TEST(PrinterFileNameTest, TakesTheLastTwoCharactersOfModelThenSeries) {
    struct Case {
        const char* series;
        const char* model;
        const char* expected;
    };
    for (const Case& c : {Case{"0x12", "0x34", "pdt3412.bin"}, Case{"0x35", "0x44", "pdt4435.bin"},
                          Case{"5", "0x4", "pdtx45.bin"}, Case{"", "", "pdt.bin"}}) {
        MdtHeader header;
        header.bySeriesCode = c.series;
        header.byModelCode = c.model;
        EXPECT_EQ(PrinterFileName(header), c.expected) << c.series << " " << c.model;
    }
}

// Only the low byte is kept, so "0X1234" gives 0x34 and an over-long "0xFFFFFFFFFF41" still gives
// 0x41. Parsing stops at the first non-hex character ("12zz" gives 0x12). "0x", "" and "-1" give
// 0.
TEST(CodeByteTest, ReadsTheLowByteOfAHexText) {
    struct Case {
        const char* text;
        uint8_t expected;
    };
    for (const Case& c : {Case{"0x12", 0x12}, Case{"0X1234", 0x34}, Case{"ff", 0xff},
                          Case{"34", 0x34}, Case{"12zz", 0x12}, Case{"0x", 0}, Case{"", 0},
                          Case{"-1", 0}, Case{"0xFFFFFFFFFF41", 0x41}}) {
        EXPECT_EQ(ParseCodeByte(c.text), c.expected) << c.text;
    }
}

// Replace, one of the editor's variants, uses the lower-case family code; Send uses the upper-case
// one.
TEST(PublishMessagesTest, EachVariantHasItsMessages) {
    EXPECT_EQ(PublishVariantInfo(PublishVariant::Export).messages.success, 1004);
    EXPECT_EQ(PublishVariantInfo(PublishVariant::Export).messages.failure, 1103);
    EXPECT_EQ(PublishVariantInfo(PublishVariant::Import).messages.success, 1005);
    EXPECT_EQ(PublishVariantInfo(PublishVariant::Import).messages.successSecond, 1006);
    EXPECT_EQ(PublishVariantInfo(PublishVariant::Import).messages.failure, 1104);
    for (PublishVariant v :
         {PublishVariant::Delete, PublishVariant::Replace, PublishVariant::Add}) {
        EXPECT_EQ(PublishVariantInfo(v).messages.failure, 1102);
        EXPECT_EQ(PublishVariantInfo(v).messages.success, 0);
    }
    EXPECT_EQ(PublishVariantInfo(PublishVariant::Replace).familyCode, "qlx5sr");
    EXPECT_EQ(PublishVariantInfo(PublishVariant::Send).familyCode, "qlx5sR");
}

} // namespace
} // namespace qlx
