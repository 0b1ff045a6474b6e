#include "update/SourceFingerprint.h"

#include "platform/Files.h"

#include <cstdint>
#include <cstdio>
#include <functional>

namespace qlx {

std::string FingerprintOf(std::string_view bytes) {
    // The library's string hash reads eight bytes a step, where a byte-wise hash took a tenth
    // of a millisecond per start for a full user file. Fingerprints are only compared within
    // one run, so the hash may differ between builds.
    const uint64_t hash = std::hash<std::string_view>{}(bytes);
    char text[48];
    std::snprintf(text, sizeof text, "%zu:%016llx", bytes.size(),
                  static_cast<unsigned long long>(hash));
    return text;
}

std::string FingerprintOfFile(const std::string& path) {
    std::string bytes;
    if (!platform::ReadFileBytes(path, bytes)) {
        return "absent";
    }
    return FingerprintOf(bytes);
}

} // namespace qlx
