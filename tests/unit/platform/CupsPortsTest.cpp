/*
 * Checks PortNameForDeviceUri, which turns a device URI into a port name using the device-id
 * strings of the USB printer ports, listed in lp order. A USB URI is matched by maker and model
 * against those ids and numbered from 1, or gets USB000 when no id matches. Serial URIs become
 * "COM:" plus the device path without options, and other schemes come back unchanged.
 */
#include "platform/CupsPorts.h"

#include <gtest/gtest.h>

namespace qlx::platform {
namespace {

struct PortCase {
    const char* label;
    const char* uri;
    const char* port;
};

class PortNameTest : public ::testing::TestWithParam<PortCase> {};

TEST_P(PortNameTest, KeepsTheTransportsClassification) {
    // lp0 is another maker's printer, lp1 is gone, lp2 is ours.
    const std::vector<std::string> ids = {"MFG:Other;MDL:Laser 9;CLS:PRINTER;", "",
                                          "MANUFACTURER:Quellix;MODEL:LT-5300E;CLS:PRINTER;"};
    // The first id spells its keys MFG/MDL and the third MANUFACTURER/MODEL, so both spellings
    // must be matched.
    EXPECT_EQ(PortNameForDeviceUri(GetParam().uri, ids), GetParam().port);
}

// "Laser%209" must be unescaped to "Laser 9" to match the id at index 0, giving USB001; the match
// at index 2 gives USB003.
INSTANTIATE_TEST_SUITE_P(
    Uris, PortNameTest,
    ::testing::Values(PortCase{"usb_found_by_device_id", "usb://Quellix/LT-5300E?serial=A1",
                               "USB003"},
                      PortCase{"usb_escaped", "usb://Other/Laser%209", "USB001"},
                      PortCase{"usb_not_plugged_in", "usb://Quellix/LT-4100A?serial=B2", "USB000"},
                      PortCase{"serial_with_options", "serial:/dev/ttyUSB0?baud=115200+bits=8",
                               "COM:/dev/ttyUSB0"},
                      PortCase{"serial_plain", "serial:/dev/ttyS2", "COM:/dev/ttyS2"},
                      PortCase{"file_unsupported", "file:/dev/null", "file:/dev/null"},
                      PortCase{"network_unsupported", "socket://printer.example:9100",
                               "socket://printer.example:9100"}),
    [](const ::testing::TestParamInfo<PortCase>& info) { return std::string(info.param.label); });

} // namespace
} // namespace qlx::platform
