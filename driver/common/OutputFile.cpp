#include "OutputFile.h"

#include "platform/Files.h"

#include <chrono>
#include <cstdio>

namespace qlx {

// C streams and the platform's file checks, not file streams or std::filesystem: the tools run
// at every publication, and either of those brings the C++ library's locales with it, which
// doubles the instructions of a tool's start.
bool WriteOutputFile(const std::string& path, const std::string& bytes) {
    // (A missing file is not read-only.)
    if (platform::DirectoryExists(path) || platform::IsReadOnly(path)) {
        return false;
    }
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::string temporary = path;
    temporary += ".tmp";
    temporary += std::to_string(stamp);
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace qlx
