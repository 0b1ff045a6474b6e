/*
 * Tests the file-backed spooler. It reads an INI printer list that maps each printer name to
 * "driver,port", and a driverdirectory key that names the driver folder. Each parameterised case
 * copies the fixture from QLX_TEST_DATA into a scratch printers.ini, with LF and then with CR LF
 * line ends. The cases cover listing, exact-name port lookup, resolving the driver directory,
 * rewriting a port in place, and refusals that leave the file unchanged. Separate tests cover a
 * missing file, a byte order mark and the spooler chosen through the environment.
 */
#include "platform/Spooler.h"
#include "platform/Files.h"
#include "support/ScopedEnv.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace qlx::platform {
namespace {

using testing::ScopedEnv;
using testing::ScratchFolder;

std::string Fixture() {
    // An unset variable fails the current test rather than aborting it, and the fixture is then
    // empty.
    const char* data = std::getenv("QLX_TEST_DATA");
    std::string bytes;
    EXPECT_NE(data, nullptr);
    if (data != nullptr) {
        EXPECT_TRUE(ReadFileBytes(std::string(data) + "/platform/printers.ini", bytes));
    }
    return bytes;
}

std::string WithCrLf(const std::string& text) {
    // Puts a CR before every LF; text that already has CR LF would gain a second CR.
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::string Read(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(path, bytes));
    return bytes;
}

enum class Form { Lf, CrLf };

// Each case runs on a copy of the fixture with LF and with CR LF line ends.
class SpoolerTest : public ::testing::TestWithParam<Form> {
protected:
    bool CrLf() const { return GetParam() != Form::Lf; }
    void SetUp() override {
        original_ = CrLf() ? WithCrLf(Fixture()) : Fixture();
        ASSERT_TRUE(WriteFileAtomic(path_, original_));
    }
    ScratchFolder dir_;
    std::string path_ = dir_ / "printers.ini";
    std::string original_;
    // The spooler is made before SetUp writes the file, and the tests rewrite the file between
    // calls, so each call is expected to see the file as it is now.
    std::unique_ptr<Spooler> spooler_ = CreateFileSpooler(path_);
};

std::string FormName(const ::testing::TestParamInfo<Form>& info) {
    switch (info.param) {
    case Form::Lf:
        return "Lf";
    case Form::CrLf:
        return "CrLf";
    }
    // Reached only for a value outside the enum.
    return "?";
}

INSTANTIATE_TEST_SUITE_P(Forms, SpoolerTest, ::testing::Values(Form::Lf, Form::CrLf), FormName);

TEST_P(SpoolerTest, ListsPrintersInFileOrderWithTheLastCommaSplittingOffThePort) {
    // A stale entry shows the list is replaced, not added to.
    std::vector<PrinterInfo> printers{{"stale", "", ""}};
    ASSERT_TRUE(spooler_->EnumPrinters(printers));
    ASSERT_EQ(printers.size(), 6u);
    // Six entries in file order across two blocks. "Quellix LT-5200E, rev 2" keeps its comma
    // because only the last comma splits off the port. An entry with no comma has an empty port.
    const std::vector<std::vector<std::string>> expected{
        {"Demo LT-5300E", "Quellix LT-5300E", "USB001"},
        {"Office label printer", "Quellix LT-4100A", "COM3"},
        {"Comma driver", "Quellix LT-5200E, rev 2", "USB002"},
        {"demo lt-5300e", "Quellix LT-5300EW", "USB003"},
        {"No port", "Quellix LT-5200EW", ""},
        {"Second block", "Quellix LT-4100A", "COM1"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(printers[i].name, expected[i][0]);
        EXPECT_EQ(printers[i].driverName, expected[i][1]);
        EXPECT_EQ(printers[i].portName, expected[i][2]);
    }
}

TEST_P(SpoolerTest, FindsPortsByExactName) {
    std::string port = "kept";
    EXPECT_TRUE(spooler_->GetPort("Demo LT-5300E", port));
    EXPECT_EQ(port, "USB001");
    // Names that differ only in case are separate printers.
    EXPECT_TRUE(spooler_->GetPort("demo lt-5300e", port));
    EXPECT_EQ(port, "USB003");
    // Reset so the final check shows that failed lookups leave the output alone.
    port = "kept";
    EXPECT_FALSE(spooler_->GetPort("DEMO LT-5300E", port));
    EXPECT_FALSE(spooler_->GetPort("Demo LT-5300E ", port)) << "names are trimmed in the file only";
    EXPECT_FALSE(spooler_->GetPort("Not a printer", port));
    EXPECT_EQ(port, "kept");
}

TEST_P(SpoolerTest, DriverDirectoryIsAbsoluteBesideTheFile) {
    // The fixture's relative "drivers/x64/" is resolved against the file's folder and loses its
    // trailing slash.
    EXPECT_EQ(spooler_->DriverDirectory(), dir_ / "drivers/x64");

    std::string text = original_;
    // 12 is the length of "drivers/x64/". An absolute value is kept as given, minus its trailing
    // slash.
    text.replace(text.find("drivers/x64/"), 12, "/opt/quellix/");
    ASSERT_TRUE(WriteFileAtomic(path_, text));
    EXPECT_EQ(spooler_->DriverDirectory(), "/opt/quellix");

    // Renaming the 15-letter key leaves the file without one, so the default from the environment
    // is used.
    text.replace(text.find("driverdirectory"), 15, "DriverFolder");
    ASSERT_TRUE(WriteFileAtomic(path_, text));
    ScopedEnv installed("QLX_DRIVER_DIR", "/srv/labels/driver");
    EXPECT_EQ(spooler_->DriverDirectory(), "/srv/labels/driver")
        << "without a key of its own the file names the default driver directory";
}

TEST_P(SpoolerTest, SetPortRewritesOnlyThatPrintersPort) {
    const std::string eol = CrLf() ? "\r\n" : "\n";
    ASSERT_TRUE(spooler_->SetPort("Office label printer", "USB004"));
    std::string expected = original_;
    // Spaces around the parts and before the line end stay in the old line. Everything after the
    // last comma, trailing space included, becomes the new port, and the text before the comma is
    // kept.
    const std::string oldLine = "Office label printer = Quellix LT-4100A , COM3 " + eol;
    expected.replace(expected.find(oldLine), oldLine.size(),
                     "Office label printer = Quellix LT-4100A ,USB004" + eol);
    EXPECT_EQ(Read(path_), expected);

    ASSERT_TRUE(spooler_->SetPort("No port", "COM2"));
    // An entry with no port gets a comma and the port appended.
    const std::string bare = "No port=Quellix LT-5200EW" + eol;
    expected.replace(expected.find(bare), bare.size(), "No port=Quellix LT-5200EW,COM2" + eol);
    EXPECT_EQ(Read(path_), expected);

    std::string port;
    ASSERT_TRUE(spooler_->GetPort("Comma driver", port));
    // Writing back a port read with GetPort leaves the file byte for byte unchanged.
    ASSERT_TRUE(spooler_->SetPort("Comma driver", port)) << "writing the same port back";
    EXPECT_EQ(Read(path_), expected);
    // No temporary or backup file remains beside the list.
    EXPECT_EQ(dir_.Names(), std::set<std::string>{"printers.ini"});
}

TEST_P(SpoolerTest, SetPortRefusalsLeaveTheFileAlone) {
    EXPECT_FALSE(spooler_->SetPort("DEMO LT-5300E", "USB009")) << "no such printer";
    // A port with a comma would split differently when read back, and one with a newline would add
    // an entry, so both are refused.
    EXPECT_FALSE(spooler_->SetPort("Demo LT-5300E", "USB1,USB2")) << "would not read back";
    EXPECT_FALSE(spooler_->SetPort("Demo LT-5300E", "USB1\nEvil=x,y"));
    // A change that would otherwise succeed fails on a read-only file.
    ASSERT_TRUE(SetReadOnly(path_, true));
    EXPECT_FALSE(spooler_->SetPort("Demo LT-5300E", "USB009")) << "read-only file";
    EXPECT_EQ(Read(path_), original_);
}

TEST(SpoolerWithoutFileTest, CannotBeAsked) {
    ScratchFolder dir;
    // With no file, every query fails and nothing is created.
    const std::unique_ptr<Spooler> spooler = CreateFileSpooler(dir / "missing.ini");
    std::vector<PrinterInfo> printers;
    std::string port;
    EXPECT_FALSE(spooler->EnumPrinters(printers));
    EXPECT_FALSE(spooler->GetPort("Demo LT-5300E", port));
    EXPECT_FALSE(spooler->SetPort("Demo LT-5300E", "USB001"));
    EXPECT_EQ(spooler->DriverDirectory(), "");
    EXPECT_EQ(dir.Names(), std::set<std::string>{});
}

TEST(SpoolerByteOrderMarkTest, DoesNotHideTheFirstSection) {
    ScratchFolder dir;
    ASSERT_TRUE(
        WriteFileAtomic(dir / "p.ini", "\xEF\xBB\xBF[Printers]\r\nQ=Quellix LT-4100A,COM1\r\n"));
    const std::unique_ptr<Spooler> spooler = CreateFileSpooler(dir / "p.ini");
    std::string port;
    EXPECT_TRUE(spooler->GetPort("Q", port));
    EXPECT_EQ(port, "COM1");
    ASSERT_TRUE(spooler->SetPort("Q", "COM2"));
    EXPECT_EQ(Read(dir / "p.ini"), "\xEF\xBB\xBF[Printers]\r\nQ=Quellix LT-4100A,COM2\r\n");
}

TEST(DefaultSpoolerTest, ReadsTheFileNamedByTheEnvironment) {
    ScratchFolder dir;
    ASSERT_TRUE(WriteFileAtomic(dir / "p.ini", "[Printers]\nQ=Quellix LT-4100A,COM1\n"));
    std::vector<PrinterInfo> printers;
    {
        // Without the variable the spooler is CUPS: here one that cannot be reached.
        ScopedEnv env("QLX_PRINTERS", std::nullopt);
        // A socket path that does not exist, so the listing fails instead of reaching a real
        // server.
        ScopedEnv server("CUPS_SERVER", "/nonexistent/cups.sock");
        EXPECT_FALSE(CreateDefaultSpooler()->EnumPrinters(printers));
    }
    ScopedEnv env("QLX_PRINTERS", dir / "p.ini");
    ASSERT_TRUE(CreateDefaultSpooler()->EnumPrinters(printers));
    ASSERT_EQ(printers.size(), 1u);
    EXPECT_EQ(printers[0].driverName, "Quellix LT-4100A");
}

} // namespace
} // namespace qlx::platform
