/*
 * Maps a printer port name to a device path on this system. PortDevicePath first looks the port up
 * in the [Ports] section of an INI-style printers file, named by the caller or by QLX_PRINTERS,
 * and a non-empty entry there wins. Otherwise a COM or USB name that already carries a path after
 * a slash gives that path, and COMn or USBn is mapped by its number. Any other name gives an empty
 * string.
 */
#include "platform/PortDevices.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace qlx::platform {

namespace {

std::string_view Trim(std::string_view text) {
    // Trailing carriage returns are cut too, so files with CRLF endings parse like LF ones.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // ASCII only: characters outside A to Z are compared unchanged.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The value of `port` in [Ports], "" when there is none. The last line for a port counts, as
// for DriverDirectory; a ';' or '#' after a blank starts a comment.
std::string LookUpPortsSection(const std::string& printersFile, const std::string& port) {
    std::ifstream in(printersFile, std::ios::binary);
    if (!in)
        return {};
    std::string line;
    bool inPorts = false;
    std::string found;
    bool first = true;
    while (std::getline(in, line)) {
        std::string_view view = line;
        if (first && view.substr(0, 3) == "\xEF\xBB\xBF")
            view.remove_prefix(3);
        first = false;
        view = Trim(view);
        if (view.empty() || view.front() == ';' || view.front() == '#')
            continue;
        // Any bracketed line switches section; only [Ports], in any case and with blanks inside
        // the brackets, enables matching.
        if (view.front() == '[' && view.back() == ']') {
            inPorts = SameIgnoringCase(Trim(view.substr(1, view.size() - 2)), "Ports");
            continue;
        }
        const size_t equals = view.find('=');
        if (!inPorts || equals == std::string_view::npos)
            continue;
        if (!SameIgnoringCase(Trim(view.substr(0, equals)), port))
            continue;
        std::string_view value = view.substr(equals + 1);
        // Starts at 1, so a comment sign needs a blank or tab before it: "/dev/ttyS0 ; serial"
        // gives "/dev/ttyS0", while "/dev/a#b" keeps its '#'.
        for (size_t i = 1; i < value.size(); ++i) {
            if ((value[i] == ';' || value[i] == '#') &&
                (value[i - 1] == ' ' || value[i - 1] == '\t')) {
                value = value.substr(0, i);
                break;
            }
        }
        // Overwritten by each matching line, so the last entry for a port wins, even an empty one.
        found = std::string(Trim(value));
    }
    // A relative value is resolved against the printers file's folder: "lp0" in
    // "/etc/qlx/printers.ini" becomes "/etc/qlx/lp0". With no slash in the file path it stays
    // unchanged.
    if (!found.empty() && found.front() != '/') {
        const size_t slash = printersFile.rfind('/');
        found = (slash == std::string::npos ? std::string() : printersFile.substr(0, slash + 1)) +
                found;
    }
    return found;
}

// The number after `prefix` when the rest of `port` is 1 to 3 digits and not 0, else 0.
int PortNumber(const std::string& port, std::string_view prefix) {
    // Example: "COM12" gives 12, while "COM", "COM0", "COM1234" and "COMx" all give 0, which the
    // caller treats as no match.
    if (port.size() <= prefix.size() || port.size() > prefix.size() + 3 ||
        port.compare(0, prefix.size(), prefix) != 0)
        return 0;
    int number = 0;
    for (size_t i = prefix.size(); i < port.size(); ++i) {
        if (port[i] < '0' || port[i] > '9')
            return 0;
        number = number * 10 + (port[i] - '0');
    }
    return number;
}

} // namespace

std::string PortDevicePath(const std::string& printersFile, const std::string& port) {
    if (port.empty())
        return {};
    if (!printersFile.empty()) {
        std::string mapped = LookUpPortsSection(printersFile, port);
        if (!mapped.empty())
            return mapped;
    }
    // CUPS queues name their device itself: "COM/dev/ttyUSB0" (from "COM:/dev/ttyUSB0").
    for (const std::string_view prefix : {std::string_view("COM"), std::string_view("USB")}) {
        // At least one character must follow the slash, so "COM/" alone falls through to the
        // number rules and yields nothing.
        if (port.size() > prefix.size() + 1 && port.compare(0, prefix.size(), prefix) == 0 &&
            port[prefix.size()] == '/')
            return port.substr(prefix.size());
    }
    // These prefixes match case-sensitively, unlike the file lookup. Numbering shifts from
    // one-based to zero-based, so COM1 maps to /dev/ttyS0 and USB3 to /dev/usb/lp2.
    if (const int n = PortNumber(port, "COM"); n > 0)
        return "/dev/ttyS" + std::to_string(n - 1);
    if (const int n = PortNumber(port, "USB"); n > 0)
        return "/dev/usb/lp" + std::to_string(n - 1);
    return {};
}

std::string PortDevicePath(const std::string& port) {
    // An unset QLX_PRINTERS means no lookup file, so only the built-in rules apply.
    const char* file = std::getenv("QLX_PRINTERS");
    return PortDevicePath(file == nullptr ? std::string() : std::string(file), port);
}

} // namespace qlx::platform
