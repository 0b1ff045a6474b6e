#pragma once

#include <array>
#include <cstdint>

namespace qlx::devcaps {

// One length choice of capability 270.
struct LengthChoice {
    uint8_t id = 0;
    uint16_t lengthDots = 0;
    const char* nameMm = "";
    const char* nameInch = "";
};

// What tells the two builds of the extension apart: the MDT library it loads, the table it
// asks for, and its length choices.
struct BuildProfile {
    const char* mdtLibraryName;
    const char* tableName;
    std::array<LengthChoice, 2> lengthChoices;

    // The 64-bit build QLX530EF.
    static const BuildProfile& Wide();
    // The 32-bit build QLX520EWF.
    static const BuildProfile& Narrow();
};

} // namespace qlx::devcaps
