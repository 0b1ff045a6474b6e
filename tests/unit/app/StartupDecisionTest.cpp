/*
 * Tests the start-up path that turns a command line into a StartupDecision. SplitCommandLine and
 * ArgumentsFromArgv produce the argument list. ModelCodeForDriver maps a driver name to a model
 * code, FindPrinterDriver looks a queue name up in a spooler, and ChooseUnit picks inch or
 * millimetre. StartupDecision::Make combines all of them against a FakeSpooler, whose printer list
 * and failure switch each test sets. Most tests are tables, so every input sits next to its
 * expected tokens or result.
 */
#include "app/StartupDecision.h"
#include "app/CommandLine.h"
#include "app/PrinterModel.h"

#include <gtest/gtest.h>

namespace qlx {
namespace {

using Args = std::vector<std::string>;

// One row of the split table; name becomes the test's suffix through the generator lambda at the
// end of the instantiation, so names must be unique identifiers.
struct SplitCase {
    const char* name;
    const char* commandLine;
    Args expected;
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

// Compares whole vectors, so an extra token fails as surely as a missing one.
TEST_P(SplitCommandLineTest, SplitsAsTheScanDictates) {
    EXPECT_EQ(SplitCommandLine(GetParam().commandLine), GetParam().expected);
}

// The rows pin context-dependent behaviour: a quote opens a token after a space that ended an
// unquoted token, but after a closed quoted token later quotes stay as plain characters and the
// space still splits. An empty or blank token ends the list, so a blank quoted first name yields
// nothing at all.
INSTANTIATE_TEST_SUITE_P(
    Examples, SplitCommandLineTest,
    ::testing::Values(
        SplitCase{"QuotedNameThenInch", "\"Label Printer 2\" /i", {"Label Printer 2", "/i"}},
        SplitCase{"NameThenMillimetres", "LP530 m", {"LP530", "m"}},
        SplitCase{"SwitchAloneIsAName", "/i", {"/i"}},
        SplitCase{"QuotedNameAlone", "  \"Label Printer 2\"\r\n", {"Label Printer 2"}},
        SplitCase{"LaterQuotesAreKept", "\"A B\" \"C D\"", {"A B", "\"C", "D\""}},
        SplitCase{"QuoteRightAfterASpaceDelimiterOpens", "LP \"x y\" z", {"LP", "x y", "z"}},
        SplitCase{"RunsOfSpaces", "  LP530    /m   extra ", {"LP530", "/m", "extra"}},
        // Only spaces separate: a lone tab is a token of its own, blank once trimmed, and a
        // blank token ends the list.
        SplitCase{"LoneTabEndsTheList", "LP530 \t /m", {"LP530"}},
        SplitCase{"TabInsideAToken", "LP\t530 m", {"LP\t530", "m"}},
        SplitCase{"UnclosedQuoteRunsToTheEnd", "\"Label Printer", {"Label Printer"}},
        SplitCase{"BlankQuotedNameEndsTheList", "\" \" /i", {}},
        SplitCase{"EmptyQuotes", "\"\"", {}}, SplitCase{"BlankLine", " \t\r\n\v\f ", {}},
        SplitCase{"Empty", "", {}},
        SplitCase{"Utf8NameKeptWhole", "\"Étiquettes 3\" i", {"Étiquettes 3", "i"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each argv element is trimmed on its own, and the list ends at the first element that is blank
// after trimming.
TEST(ArgumentsFromArgvTest, TrimsAndStopsAtTheFirstBlankArgument) {
    EXPECT_EQ(ArgumentsFromArgv({"Label Printer 2", "/i"}), (Args{"Label Printer 2", "/i"}));
    EXPECT_EQ(ArgumentsFromArgv({" LP530\n", "m "}), (Args{"LP530", "m"}));
    // " " trims to blank, so "m" after it is dropped.
    EXPECT_EQ(ArgumentsFromArgv({"LP530", " ", "m"}), (Args{"LP530"}));
    // A blank first element gives no arguments, even though a later one is filled.
    EXPECT_EQ(ArgumentsFromArgv({"", "LP530"}), Args{});
    EXPECT_EQ(ArgumentsFromArgv({}), Args{});
}

// Matching ignores letter case only: a missing suffix, an extra letter or a trailing space each
// give the empty code, as does an empty or unrelated driver.
TEST(ModelCodeForDriverTest, MapsTheFiveDriversIgnoringCase) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Quellix LT-4100A", "qlx410a"},
        {"Quellix LT-5200E", "qlx520e"},
        {"Quellix LT-5200EW", "qlx520ew"},
        {"Quellix LT-5300E", "qlx530e"},
        {"Quellix LT-5300EW", "qlx530ew"},
        {"QUELLIX lt-5300ew", "qlx530ew"},
        {"quellix lt-4100a", "qlx410a"},
        {"Quellix LT-5300", ""},
        {"Quellix LT-5300E ", ""},
        {"Quellix LT-5300EWX", ""},
        {"", ""},
        {"Other Printer Driver", ""},
    };
    for (const auto& [driver, model] : cases) {
        // The driver is streamed between quotes so that a trailing space shows in the failure
        // message.
        EXPECT_EQ(ModelCodeForDriver(driver), model) << '"' << driver << '"';
    }
}

// Only EnumPrinters carries data; the port and driver-directory members report failure or empty.
class FakeSpooler final : public platform::Spooler {
public:
    std::vector<platform::PrinterInfo> printers;
    // When set, EnumPrinters returns false before touching out, so tests can check that a failed
    // lookup leaves its output alone.
    bool fails = false;

    bool EnumPrinters(std::vector<platform::PrinterInfo>& out) const override {
        if (fails) {
            return false;
        }
        // Replaces whatever out held with the whole list.
        out = printers;
        return true;
    }
    bool GetPort(const std::string&, std::string&) const override { return false; }
    bool SetPort(const std::string&, const std::string&) override { return false; }
    std::string DriverDirectory() const override { return {}; }
};

// Two queues share the name "Labels" with different drivers, so a lookup shows which one wins; the
// first of them has its driver in lower case, and "Office" has a driver outside the five.
FakeSpooler TwoQueues() {
    FakeSpooler spooler;
    spooler.printers = {{"Office", "Some Laser", "LPT1"},
                        {"Labels", "quellix lt-5300e", "USB001"},
                        {"Labels", "Quellix LT-4100A", "USB002"},
                        {"Small Labels", "Quellix LT-5200EW", "COM3"}};
    return spooler;
}

TEST(FindPrinterDriverTest, MatchesTheExactNameFirstInOrder) {
    const FakeSpooler spooler = TwoQueues();
    std::string driver = "untouched";
    // The first "Labels" in list order wins, giving its lower-case driver.
    EXPECT_TRUE(FindPrinterDriver(spooler, "Labels", driver));
    EXPECT_EQ(driver, "quellix lt-5300e");
    driver = "untouched";
    // The name must match exactly, letter case and trailing space included; a miss leaves driver
    // as it was.
    EXPECT_FALSE(FindPrinterDriver(spooler, "labels", driver)); // letter case counts
    EXPECT_FALSE(FindPrinterDriver(spooler, "Labels ", driver));
    EXPECT_EQ(driver, "untouched");

    FakeSpooler broken = TwoQueues();
    broken.fails = true;
    // A failing enumeration is a miss too, again without writing driver.
    EXPECT_FALSE(FindPrinterDriver(broken, "Labels", driver));
    EXPECT_EQ(driver, "untouched");
}

// 1 means inch, 0 millimetre. Only an exact lower-case "/i", "i", "/m" or "m" as the second
// argument decides. Anything else, such as "/I", "-i", no second argument or a switch in third
// place, falls back to the locale: metric true gives 0, false gives 1. With {"/m"} alone, "/m" is
// the printer name, so metric false gives 1.
TEST(ChooseUnitTest, TakesOnlyTheExactSwitchesElseTheLocale) {
    struct Case {
        Args args;
        bool metric;
        int bInch;
    };
    const std::vector<Case> cases = {
        {{"P", "/i"}, true, 1}, {{"P", "i"}, true, 1},  {{"P", "/m"}, false, 0},
        {{"P", "m"}, false, 0}, {{"P", "/I"}, true, 0}, {{"P", "/I"}, false, 1},
        {{"P", "M"}, false, 1}, {{"P", "-i"}, true, 0}, {{"P"}, true, 0},
        {{"P"}, false, 1},      {{"/m"}, false, 1},     {{"P", "x", "/i"}, true, 0},
    };
    for (const Case& c : cases) {
        // The message names the second argument, the one ChooseUnit reads.
        EXPECT_EQ(ChooseUnit(c.args, c.metric), c.bInch)
            << c.args.size() << " args, second " << (c.args.size() > 1 ? c.args[1] : "-");
    }
}

TEST(StartupDecisionTest, KnownPrinterGivesItsModelProfileAndMutex) {
    StartupDecision decision;
    // "Labels" resolves to the first queue's lower-case driver, which still maps to qlx530e. That
    // model brings the 300 dpi profile, and the mutex name is "mutex_" followed by the model code.
    ASSERT_TRUE(StartupDecision::Make({"Labels", "/i"}, TwoQueues(), true, decision));
    EXPECT_EQ(decision.printerName, "Labels");
    EXPECT_EQ(decision.modelCode, "qlx530e");
    EXPECT_EQ(decision.bInch, 1);
    EXPECT_EQ(decision.profile.nResolutionDpi, 300);
    EXPECT_EQ(decision.mutexName, "mutex_qlx530e");
}

TEST(StartupDecisionTest, UnknownPrinterOrDriverRunsOnWithThe203DpiSet) {
    StartupDecision decision;
    // "labels" misses the exact lookup, so the name and model stay empty, the profile falls back
    // to 203 dpi, and the mutex name has nothing after "mutex_". With metric true and no switch,
    // the unit is millimetre.
    ASSERT_TRUE(StartupDecision::Make({"labels"}, TwoQueues(), true, decision));
    EXPECT_EQ(decision.printerName, "");
    EXPECT_EQ(decision.modelCode, "");
    EXPECT_EQ(decision.bInch, 0);
    EXPECT_EQ(decision.profile.nResolutionDpi, 203);
    EXPECT_EQ(decision.mutexName, "mutex_");
    // What the start-up message tells: the name as given, and the queue meant by it.
    EXPECT_EQ(decision.queueName, "labels");
    // For the message, the queue whose name differs only in letter case is reported.
    EXPECT_EQ(decision.similarQueueName, "Labels");
    EXPECT_EQ(decision.driverName, "");

    // "Office" exists, so its name and driver are kept, but its driver maps to no model; "m" gives
    // millimetre even though metric is false.
    ASSERT_TRUE(StartupDecision::Make({"Office", "m"}, TwoQueues(), false, decision));
    EXPECT_EQ(decision.printerName, "Office"); // the printer exists, its driver is foreign
    EXPECT_NE(decision.driverName, "");
    EXPECT_EQ(decision.similarQueueName, "");
    EXPECT_EQ(decision.modelCode, "");
    EXPECT_EQ(decision.bInch, 0);
    EXPECT_EQ(decision.profile.nResolutionDpi, 203);

    // A lone "/m" is taken as the printer name, so the unit comes from the locale: metric false
    // gives inch.
    ASSERT_TRUE(StartupDecision::Make({"/m"}, TwoQueues(), false, decision));
    EXPECT_EQ(decision.printerName, "");
    EXPECT_EQ(decision.bInch, 1); // "/m" was the printer name, the locale decides
    EXPECT_EQ(decision.queueName, "/m");
    EXPECT_EQ(decision.similarQueueName, "");
}

TEST(StartupDecisionTest, NoArgumentsIsNoDecision) {
    StartupDecision decision;
    // Make reports false when there is no argument to take a printer name from.
    EXPECT_FALSE(StartupDecision::Make({}, TwoQueues(), true, decision));
}

} // namespace
} // namespace qlx
