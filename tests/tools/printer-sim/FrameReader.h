#pragma once

#include <string>
#include <vector>

namespace qlx::sim {

// Splits the bytes a printer receives into transfer frames (1B 69 61 01, body, 1B 69 61 FF)
// and judges each body as a printer definition file. Feed() returns one JSON line per frame
// finished by these bytes.
class FrameReader {
public:
    std::vector<std::string> Feed(const std::string& bytes);
    // What is left when the line ends: a frame that never closed, as a JSON line ("" if none).
    std::string Finish();

private:
    std::vector<std::string> Scan();
    std::string pending_;
    bool inFrame_ = false;
    std::size_t outside_ = 0; // stray bytes not reported yet
};

} // namespace qlx::sim
