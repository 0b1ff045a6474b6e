/*
 * Tests the CUPS-backed spooler against a private cupsd, which each fixture starts with two
 * queues: one on a serial device and one writing to a file. The tests check that enumeration
 * reports each queue's model and a port derived from its device URI, and that port lookups match
 * queue names exactly. They also check that a queue can be moved to a file device and then given
 * its own device back, and that an unreachable scheduler makes enumeration fail.
 */
#include "platform/Spooler.h"
#include "support/PrivateCups.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

namespace qlx::platform {
namespace {

using testing::PrivateCups;
using testing::ScopedEnv;

class CupsSpoolerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(cups_.Running()) << "cupsd did not start in " << cups_.Folder();
        ASSERT_TRUE(
            cups_.AddQueue("Labels", "Quellix LT-5300E", "serial:/dev/ttyUSB7?baud=115200"));
        ASSERT_TRUE(cups_.AddQueue("Office", "Some Laser 9", "file:/dev/null"));
    }
    PrivateCups cups_;
    // QLX_PRINTERS is unset for each fixture test, so the default spooler has no printers file
    // and, as the tests expect, asks CUPS.
    ScopedEnv noPrintersFile_{"QLX_PRINTERS", std::nullopt};
};

TEST_F(CupsSpoolerTest, ListsTheQueuesWithTheirModelAndPort) {
    const auto spooler = CreateDefaultSpooler(); // no printers file: CUPS
    std::vector<PrinterInfo> printers;
    ASSERT_TRUE(spooler->EnumPrinters(printers));
    ASSERT_EQ(printers.size(), 2u);
    EXPECT_EQ(printers[0].name, "Labels");
    EXPECT_EQ(printers[0].driverName, "Quellix LT-5300E");
    // The query string is dropped and the serial scheme becomes COM:, so
    // serial:/dev/ttyUSB7?baud=115200 is expected as COM:/dev/ttyUSB7.
    EXPECT_EQ(printers[0].portName, "COM:/dev/ttyUSB7");
    EXPECT_EQ(printers[1].name, "Office");
    EXPECT_EQ(printers[1].driverName, "Some Laser 9");
    EXPECT_EQ(printers[1].portName.rfind("file:", 0), 0u) << printers[1].portName;

    std::string port;
    EXPECT_TRUE(spooler->GetPort("Labels", port));
    EXPECT_EQ(port, "COM:/dev/ttyUSB7");
    EXPECT_FALSE(spooler->GetPort("labels", port)) << "queue names are compared exactly";
    EXPECT_FALSE(spooler->GetPort("Nowhere", port));
}

TEST_F(CupsSpoolerTest, MovesAQueueToFileAndGivesItsDeviceBack) {
    const auto spooler = CreateCupsSpooler();
    std::string own;
    ASSERT_TRUE(spooler->GetPort("Labels", own));
    ASSERT_TRUE(spooler->SetPort("Labels", "FILE:"));
    std::string during;
    // A fresh spooler reads the port back, so the test sees what the scheduler holds rather than
    // what the first spooler remembers.
    ASSERT_TRUE(CreateCupsSpooler()->GetPort("Labels", during));
    EXPECT_EQ(during.rfind("file:", 0), 0u) << during;
    EXPECT_NE(during.find("/dev/null"), std::string::npos) << during;

    ASSERT_TRUE(spooler->SetPort("Labels", own));
    std::string after;
    ASSERT_TRUE(CreateCupsSpooler()->GetPort("Labels", after));
    EXPECT_EQ(after, "COM:/dev/ttyUSB7");

    // SetPort accepts only ports the spooler has reported, so a serial path it never saw is
    // refused.
    EXPECT_FALSE(spooler->SetPort("Labels", "COM:/dev/never-seen")) << "only ports it reported";
    EXPECT_FALSE(spooler->SetPort("Nowhere", "FILE:"));
}

TEST(CupsUnreachableTest, CannotBeAsked) {
    ScopedEnv server("CUPS_SERVER", "/nonexistent/cups.sock");
    std::vector<PrinterInfo> printers;
    EXPECT_FALSE(CreateCupsSpooler()->EnumPrinters(printers));
}

} // namespace
} // namespace qlx::platform
