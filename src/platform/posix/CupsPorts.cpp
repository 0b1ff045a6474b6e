#include "platform/CupsPorts.h"

#include "platform/Files.h"

#include <cstdlib>
#include <string_view>

namespace qlx::platform {

namespace {

// "%20" and friends of a URI path decoded; a broken escape is kept as written.
std::string Decode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' needs two hex digits after it; "%zz", or a '%' too near the end, is copied as
        // written.
        if (text[i] == '%' && i + 2 < text.size()) {
            const std::string hex(text.substr(i + 1, 2));
            char* end = nullptr;
            const long value = std::strtol(hex.c_str(), &end, 16);
            if (end == hex.c_str() + 2) {
                out += static_cast<char>(value);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The value of `key` (MFG, MANUFACTURER, MDL, MODEL) in an IEEE 1284 id "KEY:value;...".
std::string IdField(const std::string& id, std::string_view shortKey, std::string_view longKey) {
    size_t begin = 0;
    while (begin < id.size()) {
        size_t end = id.find(';', begin);
        if (end == std::string::npos) {
            end = id.size();
        }
        const std::string_view field(id.data() + begin, end - begin);
        const size_t colon = field.find(':');
        if (colon != std::string_view::npos) {
            const std::string_view key = field.substr(0, colon);
            if (key == shortKey || key == longKey) {
                return std::string(field.substr(colon + 1));
            }
        }
        begin = end + 1;
    }
    return {};
}

} // namespace

std::string PortNameForDeviceUri(const std::string& uri,
                                 const std::vector<std::string>& usbDeviceIds) {
    if (uri.rfind("usb://", 0) == 0) {
        std::string_view rest = std::string_view(uri).substr(6);
        rest = rest.substr(0, rest.find('?'));
        const size_t slash = rest.find('/');
        const std::string make = Decode(rest.substr(0, slash));
        const std::string model =
            slash == std::string_view::npos ? std::string() : Decode(rest.substr(slash + 1));
        for (size_t i = 0; i < usbDeviceIds.size(); ++i) {
            const std::string& id = usbDeviceIds[i];
            if (!id.empty() && IdField(id, "MFG", "MANUFACTURER") == make &&
                IdField(id, "MDL", "MODEL") == model) {
                // The number is the id's index plus one, padded to three digits: index 0 gives
                // "USB001" and index 11 gives "USB012".
                std::string number = std::to_string(i + 1);
                number.insert(0, number.size() < 3 ? 3 - number.size() : 0, '0');
                return "USB" + number;
            }
        }
        return "USB000";
    }
    if (uri.rfind("serial:", 0) == 0) {
        std::string device = uri.substr(7);
        device = device.substr(0, device.find('?'));
        return "COM:" + device;
    }
    return uri;
}

std::vector<std::string> UsbDeviceIds() {
    std::vector<std::string> ids;
    // The usblp driver publishes each printer's IEEE 1284 id beside its device; numbers are
    // dense in practice, and a gap ends the list after a few tries.
    int misses = 0;
    // Scanning stops after four missing lp numbers in a row, or after lp63. A missing number still
    // adds an empty id, so each later index keeps its lp number.
    for (int n = 0; misses < 4 && n < 64; ++n) {
        std::string id;
        if (ReadFileBytes("/sys/class/usbmisc/lp" + std::to_string(n) + "/device/ieee1284_id",
                          id)) {
            while (!id.empty() && (id.back() == '\n' || id.back() == '\0')) {
                id.pop_back();
            }
            misses = 0;
        } else {
            ++misses;
        }
        ids.push_back(id);
    }
    // Drops the empty ids left at the end by the misses that ended the scan.
    while (!ids.empty() && ids.back().empty()) {
        ids.pop_back();
    }
    return ids;
}
} // namespace qlx::platform
