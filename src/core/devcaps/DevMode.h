#pragma once

#include <cstddef>
#include <cstdint>

namespace qlx::devcaps {

// The caller's device mode as the printer driver hands it over: the public part in the
// Windows DEVMODEA layout (156 bytes, no padding in either word size), followed at byte
// dmSize by dmDriverExtra bytes of the driver's private data. The capabilities extension and
// the driver host share this declaration.
struct DevModeA {
    uint8_t dmDeviceName[32];
    uint16_t dmSpecVersion;
    uint16_t dmDriverVersion;
    uint16_t dmSize; // where the private data begins
    uint16_t dmDriverExtra;
    uint32_t dmFields;
    int16_t dmOrientation;
    int16_t dmPaperSize;
    int16_t dmPaperLength;
    int16_t dmPaperWidth;
    int16_t dmScale;
    int16_t dmCopies;
    int16_t dmDefaultSource;
    int16_t dmPrintQuality; // horizontal dots per inch asked for
    int16_t dmColor;
    int16_t dmDuplex;
    int16_t dmYResolution; // vertical dots per inch asked for
    int16_t dmTTOption;
    int16_t dmCollate;
    uint8_t dmFormName[32];
    uint16_t dmLogPixels;
    uint32_t dmBitsPerPel;
    uint32_t dmPelsWidth;
    uint32_t dmPelsHeight;
    uint32_t dmNup;
    uint32_t dmDisplayFrequency;
    uint32_t dmICMMethod;
    uint32_t dmICMIntent;
    uint32_t dmMediaType;
    uint32_t dmDitherType;
    uint32_t dmReserved1;
    uint32_t dmReserved2;
    uint32_t dmPanningWidth;
    uint32_t dmPanningHeight;
};

constexpr size_t kDevModePublicSize = 156;
static_assert(sizeof(DevModeA) == kDevModePublicSize);
static_assert(offsetof(DevModeA, dmSize) == 36);
static_assert(offsetof(DevModeA, dmDriverExtra) == 38);
static_assert(offsetof(DevModeA, dmPrintQuality) == 58);
static_assert(offsetof(DevModeA, dmYResolution) == 64);
static_assert(offsetof(DevModeA, dmFormName) == 70);
static_assert(offsetof(DevModeA, dmLogPixels) == 102);
static_assert(offsetof(DevModeA, dmPanningHeight) == 152);

// The driver's private data holds its option bits as a 32-bit value at byte 22; bit 0x100000
// asks for the paper as seen from the far side (offsets mirrored, clip order turned).
constexpr size_t kPrivateOptionsOffset = 22;
constexpr uint32_t kPrivateOptionFarSide = 0x100000;

} // namespace qlx::devcaps
