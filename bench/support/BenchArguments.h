#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace qlx::bench {

// A benchmark argument read whole: "2O", "-5" or "1e3" would silently measure something
// else, so anything but a plain number within [lowest, highest] is nothing.
template <typename Number>
std::optional<Number> ReadWhole(std::string_view text, Number lowest, Number highest) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        value < lowest || value > highest) {
        return std::nullopt;
    }
    return value;
}

} // namespace qlx::bench
