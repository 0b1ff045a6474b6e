#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qlx {

// A short text that changes whenever a file's bytes change (its size and a 64-bit hash),
// so that a window can tell whether the installed user source is still the one it loaded.
std::string FingerprintOf(std::string_view bytes);
// The fingerprint of the file at `path`; "absent" when it cannot be read.
std::string FingerprintOfFile(const std::string& path);

} // namespace qlx
