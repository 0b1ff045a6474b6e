// Both builds of the capabilities extension, loaded by the driver host of their word size
// from a copy of the demo driver folder into which the driver update published two user
// papers. The 32-bit host runs directly where the kernel can, else under qemu-i386; which
// one is decided by trying.

#include "papers/MdtSource.h"
#include "papers/TextCodec.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "support/ExtensionPapers.h"
#include "support/ScratchFolder.h"
#include "update/PublishDefinitions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

namespace qlx {
namespace {

namespace fs = std::filesystem;
using testing::ReadText;
using testing::ScratchFolder;
using testing::UserPapers;
using testing::WriteText;

// This is the result value the tests count as "not answered". It is kept as a qint64 to match what
// Result returns.
constexpr qint64 kNotAnswered = 0xFFFFFFFFLL;

// Describes one build of the extension. `bits` sets the word size the probe must report and picks
// the MDT library that the MissingMdtLibrary failure removes.
struct Build {
    const char* name;
    const char* host;
    const char* extension;
    const char* model;       // model code
    const char* presetTable; // the table the build asks for
    int bits;
};

const Build kWide{"QLX530EF", "driver-host", "QLX530EF.so", "qlx530e", "QLX530Ead.mdt", 64};
const Build kNarrow{"QLX520EWF", "driver-host32", "QLX520EWF.so", "qlx520ew", "QLX520EWad.mdt", 32};

// When QLX_BIN_DIR is unset, programs are looked up under a relative "bin" folder.
std::string BinDir() {
    const char* bin = std::getenv("QLX_BIN_DIR");
    return bin != nullptr ? bin : "bin";
}

// Runs argv with its output into `out`; the exit status, or -1 when it did not run.
int RunProgram(const std::vector<std::string>& argv, const std::string& out) {
    // The sh script takes the output path as $1, shifts it away and execs the rest, with stdout
    // and stderr both going to that one file.
    std::vector<std::string> shell = {"/bin/sh", "-c", "o=$1; shift; exec \"$@\" >\"$o\" 2>&1",
                                      "sh", out};
    shell.insert(shell.end(), argv.begin(), argv.end());
    const platform::ProcessResult result = platform::RunProcess(shell);
    return result.started ? result.exitCode : -1;
}

// How the host of `build` is started here: directly, or through qemu-i386 when this kernel
// does not run 32-bit programs. Nothing when neither works.
std::optional<std::vector<std::string>> Launcher(const Build& build) {
    // The results are cached per host name for the whole test process, including a failed probe,
    // so each host is probed at most once.
    static std::map<std::string, std::optional<std::vector<std::string>>> known;
    const auto it = known.find(build.host);
    if (it != known.end())
        return it->second;
    ScratchFolder scratch;
    const std::string host = BinDir() + "/" + build.host;
    // The probe must run and also report the build's word size, e.g. "bits":32 for driver-host32;
    // a host that runs but reports another size is not accepted.
    const std::string expected = "\"bits\":" + std::to_string(build.bits);
    std::optional<std::vector<std::string>> found;
    // A direct start is tried first; qemu-i386 through env is tried only when that fails, for
    // either host.
    for (const std::vector<std::string>& prefix :
         {std::vector<std::string>{}, std::vector<std::string>{"env", "qemu-i386"}}) {
        std::vector<std::string> argv = prefix;
        argv.push_back(host);
        argv.push_back("--probe");
        if (RunProgram(argv, scratch / "probe") == 0 &&
            ReadText(scratch / "probe").find(expected) != std::string::npos) {
            found = prefix;
            break;
        }
    }
    known[build.host] = found;
    return found;
}

int Number(const std::string& text) {
    // With base 0, strtol reads "0x46" as hex and plain digits as decimal; it stops at the first
    // character that is not part of the number, and text with no number gives 0.
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 0));
}

// A copy of the demo driver folder with the two user papers published into it, a printers
// file naming it, and the host of one build to ask.
class Sandbox {
public:
    // False (with the test skipped) when the build's host cannot run here.
    bool Prepare(const Build& which) {
        build = which;
        const char* demo = std::getenv("QLX_DEMO_DIR");
        // A missing QLX_DEMO_DIR counts as a failure, while a host that cannot run only makes
        // Prepare return false, which lets the caller skip the test.
        EXPECT_NE(demo, nullptr);
        launcher = Launcher(build);
        if (demo == nullptr || !launcher)
            return false;
        fs::create_directories(driverFolder);
        fs::create_directories(temp);
        // Publications run only in a folder nobody else may enter.
        fs::permissions(temp, fs::perms::owner_all, fs::perm_options::replace);
        // Only the files directly in the demo's driver/3 folder are copied, one by one, into the
        // sandbox.
        for (const auto& entry : fs::directory_iterator(std::string(demo) + "/driver/3"))
            fs::copy_file(entry.path(), driverFolder / entry.path().filename());
        // The printers file names the sandbox's driver folder and one printer, Labels, for the
        // host to find through QLX_PRINTERS.
        WriteText(printers,
                  "[Spooler]\nDriverDirectory=driver\n[Printers]\nLabels=Quellix,USB001\n");

        // The header comes from the preset source, and `papers` is the presets followed by the
        // user papers. Their order is the order the extension's entries are compared in.
        const SourceFile presets = LoadSourceFile(Driver(Model() + "ad.txt"), true);
        const SourceFile user = LoadSourceFile(Driver(Model() + "ed.txt"), false);
        EXPECT_TRUE(presets.headerOk && user.headerOk);
        header = presets.header;
        papers = presets.papers;
        EXPECT_FALSE(papers.empty());
        for (const PaperDef& paper : UserPapers())
            papers.push_back(paper);

        PublishEnvironment environment;
        environment.programFolder = BinDir();
        environment.tempFolder = temp;
        environment.modelCode = Model();
        environment.header = user.header;
        // The publication's writer writes the user source header together with the two user papers
        // into whatever path the publication hands it.
        const auto write = [&](const std::string& path) {
            return WriteSourceFile(path, user.header, UserPapers());
        };
        const bool published =
            PublishDefinitions(environment, PublishVariant::Add, write, driverFolder.string()).ok;
        EXPECT_TRUE(published);
        // Prepare succeeds only when the publication worked and the preset table had papers.
        return published && !papers.empty();
    }

    std::string Model() const { return build.model; }
    std::string Driver(const std::string& name) const { return (driverFolder / name).string(); }
    int ResolutionX() const { return Number(header.wResolutions); }
    int ResolutionY() const {
        // The Y resolution follows the first ',', 'x' or space; "300,600" gives X 300 and Y 600,
        // and a single value serves for both.
        const size_t comma = header.wResolutions.find_first_of(",x ");
        return comma == std::string::npos ? ResolutionX()
                                          : Number(header.wResolutions.substr(comma + 1));
    }

    // The host's answer to one question; with `printersFile` false the spooler is unset.
    QJsonObject Ask(const std::vector<std::string>& args, bool printersFile = true) {
        std::vector<std::string> argv = {"env"};
        // Without the printers file, env -u removes QLX_PRINTERS entirely rather than setting it
        // empty.
        if (printersFile)
            argv.push_back("QLX_PRINTERS=" + printers);
        else
            argv.insert(argv.end(), {"-u", "QLX_PRINTERS"});
        // The launcher is dereferenced without a check, so Ask relies on Prepare having succeeded;
        // the argv is then the launcher prefix, the host, the extension file and the question's
        // arguments.
        argv.insert(argv.end(), launcher->begin(), launcher->end());
        argv.push_back(BinDir() + "/" + build.host);
        argv.push_back(Driver(build.extension));
        argv.insert(argv.end(), args.begin(), args.end());
        // Because stderr goes into the same file, any message the host writes there would also
        // make the JSON parse below fail.
        const int status = RunProgram(argv, root / "answer.json");
        const std::string text = ReadText(root / "answer.json");
        EXPECT_EQ(status, 0) << text;
        QJsonParseError error{};
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
        const QJsonObject answer = document.object();
        // Whatever the answer, the MDT library is never kept loaded, and nothing is written
        // past the entries.
        EXPECT_FALSE(answer["mdtMapped"].toBool(true)) << text;
        EXPECT_FALSE(answer["overrun"].toBool(true)) << text;
        return answer;
    }

    Build build{};
    ScratchFolder root;
    // These paths are built from root, which is why they are declared after it.
    fs::path driverFolder = fs::path(root / "driver/3");
    std::string temp = root / "tmp/";
    std::string printers = root / "printers.ini";
    std::optional<std::vector<std::string>> launcher;
    MdtHeader header;
    std::vector<PaperDef> papers; // presets, then the user's papers
};

qint64 Result(const QJsonObject& answer) {
    // A missing result reads as -1; the double holds 0xFFFFFFFF exactly, so it converts to
    // kNotAnswered unchanged.
    return static_cast<qint64>(answer["result"].toDouble(-1));
}

class CapabilityExtensionTest : public ::testing::TestWithParam<Build> {
protected:
    void SetUp() override {
        // The test is skipped only when Prepare failed without any failed expectation, that is,
        // when the host cannot run; any other failure fails the setup at the next line.
        if (!box.Prepare(GetParam()) && !HasFailure())
            GTEST_SKIP() << GetParam().host << " runs neither directly nor under qemu-i386";
        ASSERT_FALSE(HasFailure());
    }

    QJsonObject Ask(const std::vector<std::string>& args) { return box.Ask(args); }

    Sandbox box;
    // This reference is bound to box.papers after box is constructed, because box is declared
    // first.
    std::vector<PaperDef>& papers = box.papers;
};

TEST_P(CapabilityExtensionTest, PapersAreThePresetsThenTheUserPapersAsConverted) {
    const QJsonObject answer = Ask({"257", "--devmode"});
    ASSERT_EQ(Result(answer), static_cast<qint64>(papers.size()));
    const QJsonArray entries = answer["entries"].toArray();
    ASSERT_EQ(entries.size(), static_cast<qsizetype>(papers.size()));
    // These header defaults stand in for a paper's width and length in dots whenever the paper's
    // own value is 0.
    const int defaultWidth = Number(box.header.dwHeadPinNum);
    const int defaultLength = Number(box.header.nDefaultPaperLengthRes);
    for (size_t i = 0; i < papers.size(); ++i) {
        const PaperDef& p = papers[i];
        const QJsonObject e = entries[static_cast<qsizetype>(i)].toObject();
        SCOPED_TRACE("paper " + std::to_string(i));
        const int lengthDots = p.nPaperLengthRes != 0 ? p.nPaperLengthRes : defaultLength;
        // Without its own printable length, a paper loses its top offset twice. For example, 1000
        // dots with an offset of 12 give 976.
        const int printableLengthDots = p.nImageAreaLengthRes != 0
                                            ? p.nImageAreaLengthRes
                                            : lengthDots - 2 * p.nPhysicalOffsetY;
        EXPECT_EQ(e["paperSize"].toInt(), p.nPaperSize);
        EXPECT_EQ(e["nameMm"].toString().toStdString(), *TextCodec::ToUtf8(p.szPaperName_mm));
        EXPECT_EQ(e["nameInch"].toString().toStdString(), *TextCodec::ToUtf8(p.szPaperName_inch));
        EXPECT_EQ(e["widthDots"].toInt(), p.nPaperWidthRes != 0 ? p.nPaperWidthRes : defaultWidth);
        EXPECT_EQ(e["width"].toInt(), p.nPaperWidth);
        EXPECT_EQ(e["leftOffsetDots"].toInt(), p.nPhysicalOffsetX);
        EXPECT_EQ(e["printableWidthDots"].toInt(), p.nImageAreaWidthRes);
        EXPECT_EQ(e["printableWidth"].toInt(), p.nImageAreaWidth);
        EXPECT_EQ(e["lengthDots"].toInt(), lengthDots);
        EXPECT_EQ(e["length"].toInt(), p.nPaperLength);
        EXPECT_EQ(e["topOffsetDots"].toInt(), p.nPhysicalOffsetY);
        EXPECT_EQ(e["printableLengthDots"].toInt(), printableLengthDots);
        // The fallback turns dots into tenths of a millimetre with 254 per inch. For example, 976
        // dots at 300 dpi give 976 × 254 / 300 = 826 after integer division.
        EXPECT_EQ(e["printableLength"].toInt(),
                  p.nImageAreaLength != 0 ? p.nImageAreaLength
                                          : printableLengthDots * 254 / box.ResolutionY());
        // Every paper of kind 74 or 75 (black-mark tape is 75) is in group C.
        EXPECT_EQ(e["kindFlags"].toInt(), p.nType == 74 ? 0 : 16);
        EXPECT_EQ(e["byte128"].toInt(), p.nPaperSize);
        EXPECT_EQ(e["byte130"].toInt(), 1);
        EXPECT_EQ(e["byte10"].toInt(), 0);
        EXPECT_TRUE(e["tailUntouched"].toBool());
    }
    // The user's papers come last, in their order.
    EXPECT_EQ(entries[entries.size() - 2].toObject()["paperSize"].toInt(), 513);
    EXPECT_EQ(entries[entries.size() - 1].toObject()["paperSize"].toInt(), 514);

    // The 279 answer also has one entry per paper. Its last entry, a user paper, carries flags and
    // a clip box, while the first preset carries no flags.
    const QJsonObject areas = Ask({"279", "--devmode"});
    ASSERT_EQ(Result(areas), static_cast<qint64>(papers.size()));
    const QJsonObject mark = areas["entries"].toArray().last().toObject();
    EXPECT_EQ(mark["flags"].toInt(), 0x1600);
    EXPECT_EQ(mark["clip"].toArray(), (QJsonArray{4, 6, 8, 10}));
    EXPECT_EQ(areas["entries"].toArray().first().toObject()["flags"].toInt(), 0);
}

TEST_P(CapabilityExtensionTest, NullBufferGetsTheCountOnly) {
    for (const auto& [code, count] : {std::pair{"257", papers.size()}, std::pair{"270", size_t{2}},
                                      std::pair{"279", papers.size()}}) {
        // With --no-buffer only the count comes back: one per paper for 257 and 279, two for 270.
        // The buffer flag must come back false.
        const QJsonObject answer = Ask({code, "--devmode", "--no-buffer"});
        EXPECT_EQ(Result(answer), static_cast<qint64>(count)) << code;
        EXPECT_FALSE(answer["buffer"].toBool(true));
    }
}

TEST_P(CapabilityExtensionTest, DoubledResolutionsAndTheFarSideShapeTheDots) {
    const QJsonObject plain = Ask({"257", "--devmode"})["entries"].toArray().last().toObject();
    const std::string x2 = std::to_string(2 * box.ResolutionX());
    const std::string y2 = std::to_string(2 * box.ResolutionY());

    // Doubling the first resolution doubles only the horizontal dot values; the vertical ones and
    // the width field stay the same.
    const QJsonObject wide = Ask({"257", "--quality", x2})["entries"].toArray().last().toObject();
    for (const char* key : {"widthDots", "leftOffsetDots", "printableWidthDots"})
        EXPECT_EQ(wide[key].toInt(), 2 * plain[key].toInt()) << key;
    for (const char* key : {"lengthDots", "topOffsetDots", "printableLengthDots", "width"})
        EXPECT_EQ(wide[key].toInt(), plain[key].toInt()) << key;

    // Doubling the Y resolution doubles only the vertical dot values; the length field stays the
    // same.
    const QJsonObject tall = Ask({"257", "--yres", y2})["entries"].toArray().last().toObject();
    for (const char* key : {"lengthDots", "topOffsetDots", "printableLengthDots"})
        EXPECT_EQ(tall[key].toInt(), 2 * plain[key].toInt()) << key;
    for (const char* key : {"widthDots", "leftOffsetDots", "length"})
        EXPECT_EQ(tall[key].toInt(), plain[key].toInt()) << key;

    const QJsonObject far = Ask({"257", "--far-side"})["entries"].toArray().last().toObject();
    // From the far side, an offset is measured from the opposite edge. For example, a width of 720
    // dots with a left offset of 10 and 690 printable dots gives a far-side left offset of 720 −
    // 10 − 690 = 20.
    EXPECT_EQ(far["leftOffsetDots"].toInt(), plain["widthDots"].toInt() -
                                                 plain["leftOffsetDots"].toInt() -
                                                 plain["printableWidthDots"].toInt());
    EXPECT_EQ(far["topOffsetDots"].toInt(), plain["lengthDots"].toInt() -
                                                plain["topOffsetDots"].toInt() -
                                                plain["printableLengthDots"].toInt());

    // Against the plain clip {4, 6, 8, 10}, the doubled first resolution doubles the first and
    // third values, and the doubled Y resolution doubles the second and fourth.
    EXPECT_EQ(
        Ask({"279", "--quality", x2})["entries"].toArray().last().toObject()["clip"].toArray(),
        (QJsonArray{8, 6, 16, 10}));
    EXPECT_EQ(Ask({"279", "--yres", y2})["entries"].toArray().last().toObject()["clip"].toArray(),
              (QJsonArray{4, 12, 8, 20}));
    // Seen from the far side: right, bottom, left, top.
    EXPECT_EQ(Ask({"279", "--far-side"})["entries"].toArray().last().toObject()["clip"].toArray(),
              (QJsonArray{8, 10, 4, 6}));

    // 270 always returns two choices. The length in dots expected for the second one depends on
    // the build.
    const QJsonArray choices = Ask({"270", "--yres", y2})["entries"].toArray();
    ASSERT_EQ(choices.size(), 2);
    EXPECT_EQ(choices[1].toObject()["lengthDots"].toInt(), GetParam().bits == 64 ? 3000 : 2030);
    EXPECT_EQ(choices[1].toObject()["nameInch"].toString(), "5 \"");
}

TEST_P(CapabilityExtensionTest, ModelValuesWithAndWithoutDevMode) {
    // The series code fills the low byte and the model code the next byte; series 0x35 with model
    // 0x46 gives 0x4635.
    const qint64 modelCode =
        Number(box.header.bySeriesCode) | (Number(box.header.byModelCode) << 8);
    const struct {
        const char* code;
        qint64 without;
        qint64 with;
    } cases[] = {{"278", modelCode, modelCode},
                 {"269", 0x309120E3, 0x309120E3},
                 {"271", kNotAnswered, 2},
                 {"276", kNotAnswered, 1},
                 {"280", kNotAnswered, 3},
                 {"274", kNotAnswered, 0},
                 {"275", kNotAnswered, 0},
                 {"257", kNotAnswered, static_cast<qint64>(papers.size())},
                 {"281", kNotAnswered, kNotAnswered}};
    for (const auto& c : cases) {
        EXPECT_EQ(Result(Ask({c.code})), c.without) << c.code;
        EXPECT_EQ(Result(Ask({c.code, "--devmode"})), c.with) << c.code;
    }
}

TEST_P(CapabilityExtensionTest, ModelCodeComesFromTheModelRecord) {
    // A preset table of series 0x35, model 0x46, made by the real compiler.
    std::string source = ReadText(box.Driver(box.Model() + "ad.txt"));
    const size_t at = source.find("byModelCode=");
    ASSERT_NE(at, std::string::npos);
    // Only the value of the byModelCode line is replaced; the "\r" is kept so the line still ends
    // as the rest of the source does.
    source.replace(at, source.find('\n', at) - at, "byModelCode=0x46\r");
    const std::string edited = box.root / "edited.txt";
    WriteText(edited, source);
    // The edited source is compiled over the build's preset table in the sandbox, so the host
    // reads the new model record.
    ASSERT_EQ(RunProgram({BinDir() + "/qlx5sRpc", "/S", "/L=" + (box.root / "log.txt"), edited,
                          box.Driver(GetParam().presetTable)},
                         box.root / "compiler.out"),
              0);
    EXPECT_EQ(Result(Ask({"278"})), 0x4635);
    // The far side leaves the model code as it is.
    EXPECT_EQ(Result(Ask({"278", "--far-side"})), 0x4635);
}

INSTANTIATE_TEST_SUITE_P(Builds, CapabilityExtensionTest, ::testing::Values(kWide, kNarrow),
                         [](const ::testing::TestParamInfo<Build>& info) {
                             // Each instance is named after its build, e.g. QLX530EF.
                             return std::string(info.param.name);
                         });

// A load that fails leaves the extension answering nothing, and no MDT library behind.
struct Failure {
    const char* name;
    // `spoil` changes the sandbox's driver folder after it has been prepared. `printersFile` false
    // makes the host run with QLX_PRINTERS unset.
    void (*spoil)(const fs::path& driverFolder, const Build& build);
    bool printersFile;
};

const Failure kFailures[] = {
    {"MissingMdtLibrary",
     [](const fs::path& folder, const Build& build) {
         fs::remove(folder / (build.bits == 64 ? "qlx5sri6.so" : "qlx5sri3.so"));
     },
     true},
    {"MissingTable",
     [](const fs::path& folder, const Build& build) { fs::remove(folder / build.presetTable); },
     true},
    {"TruncatedTable",
     [](const fs::path& folder, const Build& build) {
         // The preset table loses its last 100 bytes.
         fs::resize_file(folder / build.presetTable,
                         fs::file_size(folder / build.presetTable) - 100);
     },
     true},
    {"TableWithoutPapers",
     [](const fs::path& folder, const Build& build) {
         // The user's header-only start table in place of the presets, and no user table.
         const std::string user = std::string(build.model) + "ed.mdt";
         // This spoil uses the ed.start copy, so it must run after the test has made that copy.
         fs::remove(folder / user);
         fs::copy_file(folder / (std::string(build.model) + "ed.start"), folder / build.presetTable,
                       fs::copy_options::overwrite_existing);
     },
     true},
    {"NoSpooler", [](const fs::path&, const Build&) {}, false},
};

class FailedLoadTest : public ::testing::TestWithParam<std::tuple<Build, Failure>> {};

TEST_P(FailedLoadTest, EveryCodeIsUnansweredAndNothingStaysLoaded) {
    const auto& [build, failure] = GetParam();
    Sandbox box;
    // Prepare failing without a failed expectation means only that the host cannot run, so the
    // test is skipped; any other cause fails the test.
    if (!box.Prepare(build)) {
        ASSERT_FALSE(HasFailure());
        GTEST_SKIP() << build.host << " runs neither directly nor under qemu-i386";
    }
    // The demo's header-only user table, kept aside before the publication replaced it.
    const char* demo = std::getenv("QLX_DEMO_DIR");
    // QLX_DEMO_DIR is not checked here because Prepare has already returned false when it was
    // unset.
    fs::copy_file(std::string(demo) + "/driver/3/" + box.Model() + "ed.mdt",
                  box.driverFolder / (box.Model() + "ed.start"));
    failure.spoil(box.driverFolder, build);
    // With any failure, every code goes unanswered even with --devmode.
    for (const char* code : {"257", "269", "270", "271", "274", "276", "278", "279", "280"}) {
        EXPECT_EQ(Result(box.Ask({code, "--devmode"}, failure.printersFile)), kNotAnswered) << code;
    }
    // 278 and 269, which a good load answers even without --devmode, also go unanswered.
    for (const char* code : {"278", "269"})
        EXPECT_EQ(Result(box.Ask({code}, failure.printersFile)), kNotAnswered) << code;
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedLoadTest,
                         ::testing::Combine(::testing::Values(kWide, kNarrow),
                                            ::testing::ValuesIn(kFailures)),
                         [](const ::testing::TestParamInfo<std::tuple<Build, Failure>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
} // namespace qlx
