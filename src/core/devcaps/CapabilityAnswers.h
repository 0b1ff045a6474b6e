#pragma once

#include "devcaps/BuildProfile.h"
#include "devcaps/CapabilityTables.h"

#include <cstddef>
#include <cstdint>

namespace qlx::devcaps {

// The printer driver's capability codes this extension answers.
namespace code {
constexpr uint16_t kPapers = 257;
constexpr uint16_t kConstant = 269;
constexpr uint16_t kLengthChoices = 270;
constexpr uint16_t kTwo = 271;
constexpr uint16_t kZeroA = 274;
constexpr uint16_t kZeroB = 275;
constexpr uint16_t kOne = 276;
constexpr uint16_t kModelCode = 278;
constexpr uint16_t kPrintableAreas = 279;
constexpr uint16_t kThree = 280;
} // namespace code

constexpr uint32_t kNotAnswered = 0xFFFFFFFF;
constexpr uint32_t kConstant269 = 0x309120E3;
constexpr size_t kPaperEntryBytes = 138;
constexpr size_t kPaperEntryWritten = 131; // the last 7 bytes are left as the caller had them
constexpr size_t kLengthChoiceBytes = 103;
constexpr size_t kAreaEntryBytes = 20;

// What the caller's DEVMODE asks for.
struct CallerMode {
    bool farSide = false;
    int xFactor = 1;
    int yFactor = 1;
};

// Answers MyDeviceCapabilities from the tables read at load time (null when the load failed:
// then every code is unanswered). `output` may be null (counts only); `devmode` may be null.
class CapabilityAnswers {
public:
    static uint32_t Answer(const CapabilityTables* tables, const BuildProfile& build,
                           uint32_t capability, void* output, const void* devmode);

    // The factors are 2 when the caller asks for twice the model's resolution. The far-side
    // bit is read only when the private data is long enough to hold it (dmDriverExtra).
    static CallerMode ReadCallerMode(const void* devmode, const ModelData& model);
};

} // namespace qlx::devcaps
