// The Windows build of the capabilities extension, loaded by driver-host.exe from a driver
// folder that the real compiler and the driver update filled: the tables come from qlx5sRpc.exe
// run on the model's preset source, the user's papers from a publication through the win32
// process runner and install. The spooler is a printers file (QLX_PRINTERS), since the test
// machine's spooler has no printer of ours. A load that fails makes DllMain refuse the DLL.

#include "papers/MdtSource.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "support/ExtensionPapers.h"
#include "support/ScratchFolder.h"
#include "update/PublishDefinitions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace qlx {
namespace {

namespace fs = std::filesystem;
using testing::ReadText;
using testing::ScratchFolder;
using testing::UserPapers;
using testing::WriteText;

constexpr long long kNotAnswered = 0xFFFFFFFFLL;

// The build of this word size, as the printer driver's installation names it.
struct Build {
    const char* extension;
    const char* mdtLibrary;
    const char* model;
    const char* presetTable;
};
#if defined(_WIN64)
const Build kBuild{"QLX530EF.dll", "qlx5sri6.dll", "qlx530e", "QLX530Ead.mdt"};
#else
const Build kBuild{"QLX520EWF.dll", "qlx5sri3.dll", "qlx520ew", "QLX520EWad.mdt"};
#endif

std::string EnvOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : fallback;
}

std::string BinDir() {
    return EnvOr("QLX_BIN_DIR", "bin");
}

// The host's answer is one flat JSON object with a list of flat entries; the tests read
// numbers and flags by key, in order of appearance.
std::vector<long long> NumbersOf(const std::string& json, const std::string& key) {
    std::vector<long long> numbers;
    const std::string pattern = "\"" + key + "\":";
    for (size_t at = json.find(pattern); at != std::string::npos; at = json.find(pattern, at + 1)) {
        const std::string rest = json.substr(at + pattern.size());
        if (rest.rfind("true", 0) == 0 || rest.rfind("false", 0) == 0)
            numbers.push_back(rest[0] == 't' ? 1 : 0);
        else
            numbers.push_back(std::strtoll(rest.c_str(), nullptr, 10));
    }
    return numbers;
}

long long One(const std::string& json, const std::string& key) {
    const std::vector<long long> numbers = NumbersOf(json, key);
    return numbers.size() == 1 ? numbers[0] : -1;
}

// Sets an environment variable of this process (and so of the programs it starts) for a scope.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        _putenv_s(name_, value.c_str());
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable() { _putenv_s(name_, ""); }

private:
    const char* name_;
};

class Sandbox {
public:
    Sandbox() {
        fs::create_directories(driverFolder);
        const std::string presets = EnvOr("QLX_PRESETS_DIR", "driver/presets");
        const std::string model = kBuild.model;
        fs::copy_file(BinDir() + "/" + kBuild.mdtLibrary, Driver(kBuild.mdtLibrary));
        fs::copy_file(BinDir() + "/" + kBuild.extension, Driver(kBuild.extension));
        fs::copy_file(presets + "/" + model + "ad.txt", Driver(model + "ad.txt"));
        fs::copy_file(presets + "/" + model + "ed.txt", Driver(model + "ed.txt"));
        WriteText(printers, "[Spooler]\r\nDriverDirectory=driver\r\n[Printers]\r\n"
                            "Labels=Quellix,USB001\r\n");
    }

    // The preset table by the compiler, then the user's papers published by the driver update.
    bool Fill() {
        const std::string model = kBuild.model;
        const platform::ProcessResult compiled =
            platform::RunProcess({BinDir() + "/qlx5sRpc.exe", "/S", "/L=" + (root / "log.txt"),
                                  Driver(model + "ad.txt"), Driver(kBuild.presetTable)});
        EXPECT_TRUE(compiled.started && compiled.exitCode == 0)
            << "started " << compiled.started << ", exit code " << compiled.exitCode << ": "
            << ReadText(root / "log.txt");
        const SourceFile presetSource = LoadSourceFile(Driver(model + "ad.txt"), true);
        const SourceFile userSource = LoadSourceFile(Driver(model + "ed.txt"), false);
        EXPECT_TRUE(presetSource.headerOk && userSource.headerOk);
        presets = presetSource.papers.size();

        fs::create_directories(temp);
        PublishEnvironment environment;
        environment.programFolder = BinDir();
        environment.tempFolder = temp;
        environment.modelCode = model;
        environment.header = userSource.header;
        const auto write = [&](const std::string& path) {
            return WriteSourceFile(path, userSource.header, UserPapers());
        };
        const PublishOutcome outcome =
            PublishDefinitions(environment, PublishVariant::Add, write, driverFolder);
        EXPECT_TRUE(outcome.ok);
        return compiled.exitCode == 0 && outcome.ok && presets > 0;
    }

    std::string Driver(const std::string& name) const { return driverFolder + "/" + name; }

    // driver-host.exe's answer to one question (its JSON text), the host's exit code in `status`.
    std::string Ask(const std::vector<std::string>& args, int& status, bool printersFile = true) {
        const ScopedVariable spooler("QLX_PRINTERS", printersFile ? printers : std::string());
        std::vector<std::string> argv = {BinDir() + "/driver-host.exe", "--out", root / "answer",
                                         Driver(kBuild.extension)};
        argv.insert(argv.end(), args.begin(), args.end());
        const platform::ProcessResult result = platform::RunProcess(argv);
        status = result.started ? result.exitCode : -1;
        return ReadText(root / "answer");
    }

    // The answer of a host that loaded the extension; never an MDT library kept loaded, never a
    // byte written past the entries.
    std::string Ask(const std::vector<std::string>& args) {
        int status = -1;
        const std::string answer = Ask(args, status);
        EXPECT_EQ(status, 0) << answer;
        EXPECT_EQ(One(answer, "mdtMapped"), 0) << answer;
        EXPECT_EQ(One(answer, "overrun"), 0) << answer;
        return answer;
    }

    ScratchFolder root;
    std::string driverFolder = root / "driver/3";
    std::string temp = root / "tmp/";
    std::string printers = root / "printers.ini";
    size_t presets = 0;
};

class CapabilityExtensionWineTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(box.Fill()); }
    Sandbox box;
};

TEST_F(CapabilityExtensionWineTest, PapersAreThePresetsThenTheUserPapers) {
    const std::string answer = box.Ask({"257", "--devmode"});
    EXPECT_EQ(One(answer, "result"), static_cast<long long>(box.presets + 2));
    const std::vector<long long> sizes = NumbersOf(answer, "paperSize");
    ASSERT_EQ(sizes.size(), box.presets + 2) << answer;
    EXPECT_EQ(sizes[sizes.size() - 2], 513);
    EXPECT_EQ(sizes[sizes.size() - 1], 514);
    // The black-mark paper's clip values reach the printable-area answer.
    const std::string areas = box.Ask({"279", "--devmode"});
    EXPECT_EQ(NumbersOf(areas, "flags").back(), 0x1600) << areas;
    EXPECT_NE(areas.find("\"clip\":[4,6,8,10]"), std::string::npos) << areas;
}

TEST_F(CapabilityExtensionWineTest, NullBufferGetsTheCountOnly) {
    const struct {
        const char* code;
        size_t count;
    } cases[] = {{"257", box.presets + 2}, {"270", 2}, {"279", box.presets + 2}};
    for (const auto& c : cases) {
        const std::string answer = box.Ask({c.code, "--devmode", "--no-buffer"});
        EXPECT_EQ(One(answer, "result"), static_cast<long long>(c.count)) << c.code;
    }
}

TEST_F(CapabilityExtensionWineTest, ModelValuesWithAndWithoutDevMode) {
    const struct {
        const char* code;
        long long without;
        long long with;
    } cases[] = {{"269", 0x309120E3, 0x309120E3},    {"271", kNotAnswered, 2},
                 {"276", kNotAnswered, 1},           {"280", kNotAnswered, 3},
                 {"274", kNotAnswered, 0},           {"275", kNotAnswered, 0},
                 {"281", kNotAnswered, kNotAnswered}};
    for (const auto& c : cases) {
        EXPECT_EQ(One(box.Ask({c.code}), "result"), c.without) << c.code;
        EXPECT_EQ(One(box.Ask({c.code, "--devmode"}), "result"), c.with) << c.code;
    }
    EXPECT_EQ(One(box.Ask({"278"}), "result"), One(box.Ask({"278", "--devmode"}), "result"));
}

// A load that fails: DllMain returns FALSE, so the driver's LoadLibrary fails and nothing of
// the extension or the MDT library stays in the process.
struct Failure {
    const char* name;
    void (*spoil)(Sandbox& box);
    bool printersFile;
};

const Failure kFailures[] = {
    {"MissingMdtLibrary", [](Sandbox& box) { fs::remove(box.Driver(kBuild.mdtLibrary)); }, true},
    {"MissingTable", [](Sandbox& box) { fs::remove(box.Driver(kBuild.presetTable)); }, true},
    {"TruncatedTable",
     [](Sandbox& box) {
         const std::string table = box.Driver(kBuild.presetTable);
         fs::resize_file(table, fs::file_size(table) - 100);
     },
     true},
    {"NoSpooler", [](Sandbox&) {}, false},
};

class FailedLoadWineTest : public ::testing::TestWithParam<Failure> {};

TEST_P(FailedLoadWineTest, TheExtensionRefusesToLoad) {
    Sandbox box;
    ASSERT_TRUE(box.Fill());
    GetParam().spoil(box);
    int status = -1;
    const std::string answer = box.Ask({"278", "--devmode"}, status, GetParam().printersFile);
    EXPECT_EQ(status, 2) << answer;
    EXPECT_EQ(One(answer, "loaded"), 0) << answer;
    EXPECT_EQ(One(answer, "mdtMapped"), 0) << answer;
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedLoadWineTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<Failure>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace qlx
