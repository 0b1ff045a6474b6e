#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>

namespace qlx::fuzz {

// A file of this process that holds the input, for readers that take a path.
inline std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        std::string pattern = "/tmp/qlx-fuzz-XXXXXX";
        return std::string(mkdtemp(pattern.data()) != nullptr ? pattern : "/tmp");
    }();
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

} // namespace qlx::fuzz
