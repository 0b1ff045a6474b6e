#include "update/SourceFingerprint.h"

#include "platform/Files.h"

#include <cstdint>
#include <cstdio>

namespace qlx {

std::string FingerprintOf(std::string_view bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    }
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
