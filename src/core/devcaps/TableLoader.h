#pragma once

#include "devcaps/CapabilityTables.h"

#include "MdtLibrary.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace qlx::devcaps {

// The record handed to MDT_InitializeA: 40 bytes in both word sizes, its size member saying
// 40 (the 32-bit library's own table is 20 bytes, and the library takes any size not below
// its own). The bytes past the library's entries stay zero.
template <size_t N> struct SpareBytes { std::array<uint8_t, N> bytes{}; };
template <> struct SpareBytes<0> {};

struct MdtFunctionRecord {
    static constexpr size_t kBytes = 40;
    MdtFunctionTable table{};
    [[no_unique_address]] SpareBytes<kBytes - sizeof(MdtFunctionTable)> spare{};

    MdtFunctionRecord() { table.size = kBytes; }
};
static_assert(sizeof(MdtFunctionRecord) == MdtFunctionRecord::kBytes);

// Reads the model data and the papers of one table through an MDT library's function table:
// open, model data, papers (asked twice: sizes, then records), close. The handle is closed on
// every path once it was opened. The tables are replaced only when everything was read.
class TableLoader {
public:
    static bool Load(const MdtFunctionTable& library, const char* tableName,
                     CapabilityTables& tables);
};

} // namespace qlx::devcaps
