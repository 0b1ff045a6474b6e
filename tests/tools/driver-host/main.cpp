// The driver host plays the printer driver for the capabilities extension: it loads an
// extension by path, asks MyDeviceCapabilities one code, with or without a DEVMODE and an
// output buffer, and prints the result and the entries as one JSON object.
//
//   driver-host <extension.so> <code> [--devmode] [--quality N] [--yres N] [--far-side]
//               [--no-buffer]
//   driver-host --probe
//   driver-host --out <file> ...     the same, with the answer written into <file>
//
// For the listing codes (257, 270, 279) it asks for the count first and then hands a buffer of
// exactly that many entries followed by guard bytes; "overrun" tells whether the extension
// wrote past the entries (or, for the other codes, into the buffer at all). "mdtMapped" tells
// whether an MDT library is still mapped into the process after the extension was loaded.

#include "devcaps/DevMode.h"
#include "devcaps/ExportSignature.h"
#include "platform/DynamicLibrary.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

using qlx::devcaps::DevModeA;

constexpr uint8_t kFill = 0xCD;    // what the host puts in a buffer before the call
constexpr size_t kGuardBytes = 64; // behind the entries

struct Options {
    std::string extension;
    uint32_t code = 0;
    bool devmode = false;
    int quality = 0;
    int yResolution = 0;
    bool farSide = false;
    bool buffer = true;
};

int Usage() {
    std::fputs("usage: driver-host <extension.so> <code> [--devmode] [--quality N] [--yres N] "
               "[--far-side] [--no-buffer]\n       driver-host --probe\n",
               stderr);
    return 64;
}

bool ParseNumber(const char* text, long long min, long long max, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text, &end, 0);
    return end != text && *end == '\0' && value >= min && value <= max;
}

std::string Json(const char* bytes, size_t size) {
    std::string out = "\"";
    for (size_t i = 0; i < size && bytes[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

uint16_t U16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}
int16_t I16(const uint8_t* at) {
    return static_cast<int16_t>(U16(at));
}
uint32_t U32(const uint8_t* at) {
    return uint32_t{at[0]} | (uint32_t{at[1]} << 8) | (uint32_t{at[2]} << 16) |
           (uint32_t{at[3]} << 24);
}

std::string PaperJson(const uint8_t* e) {
    bool tailUntouched = true;
    for (size_t i = 131; i < 138; ++i)
        tailUntouched = tailUntouched && e[i] == kFill;
    std::ostringstream out;
    out << "{\"paperSize\":" << U16(e) << ",\"lengthDots\":" << U16(e + 2)
        << ",\"length\":" << U16(e + 4) << ",\"topOffsetDots\":" << I16(e + 6)
        << ",\"printableLengthDots\":" << U16(e + 8) << ",\"byte10\":" << U16(e + 10)
        << ",\"nameMm\":" << Json(reinterpret_cast<const char*>(e + 12), 50)
        << ",\"nameInch\":" << Json(reinterpret_cast<const char*>(e + 62), 50)
        << ",\"widthDots\":" << U16(e + 112) << ",\"width\":" << U16(e + 114)
        << ",\"leftOffsetDots\":" << I16(e + 116) << ",\"printableWidthDots\":" << U16(e + 118)
        << ",\"printableWidth\":" << U16(e + 120) << ",\"printableLength\":" << U16(e + 122)
        << ",\"kindFlags\":" << U32(e + 124) << ",\"byte128\":" << I16(e + 128)
        << ",\"byte130\":" << int{e[130]}
        << ",\"tailUntouched\":" << (tailUntouched ? "true" : "false") << "}";
    return out.str();
}

std::string ChoiceJson(const uint8_t* e) {
    std::ostringstream out;
    out << "{\"id\":" << int{e[0]} << ",\"lengthDots\":" << U16(e + 1)
        << ",\"nameMm\":" << Json(reinterpret_cast<const char*>(e + 3), 50)
        << ",\"nameInch\":" << Json(reinterpret_cast<const char*>(e + 53), 50) << "}";
    return out.str();
}

std::string AreaJson(const uint8_t* e) {
    std::ostringstream out;
    out << "{\"flags\":" << U32(e) << ",\"clip\":[" << static_cast<int32_t>(U32(e + 4)) << ","
        << static_cast<int32_t>(U32(e + 8)) << "," << static_cast<int32_t>(U32(e + 12)) << ","
        << static_cast<int32_t>(U32(e + 16)) << "]}";
    return out.str();
}

// Whether any MDT library (qlx5sri…) is mapped into this process.
bool MdtLibraryMapped() {
#if defined(_WIN32)
    return GetModuleHandleA("qlx5sri6.dll") != nullptr ||
           GetModuleHandleA("qlx5sri3.dll") != nullptr;
#else
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("qlx5sri") != std::string::npos || line.find("qlx5sRi") != std::string::npos)
            return true;
    }
    return false;
#endif
}

} // namespace

int main(int argc, char** argv) {
    // Where the caller cannot redirect the standard output (a test that starts the host
    // without a shell), the answer goes into a file.
    if (argc >= 3 && std::strcmp(argv[1], "--out") == 0) {
        if (std::freopen(argv[2], "wb", stdout) == nullptr)
            return 74;
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    if (argc == 2 && std::strcmp(argv[1], "--probe") == 0) {
        std::printf("{\"probe\":true,\"bits\":%zu}\n", sizeof(void*) * 8);
        return 0;
    }
    if (argc < 3)
        return Usage();
    Options options;
    options.extension = argv[1];
    long long number = 0;
    if (!ParseNumber(argv[2], 0, 0xFFFFFFFFLL, number))
        return Usage();
    options.code = static_cast<uint32_t>(number);
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--devmode") {
            options.devmode = true;
        } else if (arg == "--far-side") {
            options.devmode = options.farSide = true;
        } else if (arg == "--no-buffer") {
            options.buffer = false;
        } else if ((arg == "--quality" || arg == "--yres") && i + 1 < argc &&
                   ParseNumber(argv[i + 1], -32768, 32767, number)) {
            (arg == "--quality" ? options.quality : options.yResolution) = static_cast<int>(number);
            options.devmode = true;
            ++i;
        } else {
            return Usage();
        }
    }

    qlx::platform::DynamicLibrary extension;
    if (!extension.Load(options.extension)) {
        std::printf("{\"loaded\":false,\"error\":%s,\"mdtMapped\":%s}\n",
                    Json(extension.Error().c_str(), extension.Error().size()).c_str(),
                    MdtLibraryMapped() ? "true" : "false");
        return 2;
    }
    const auto ask = extension.FunctionNamed<qlx::devcaps::MyDeviceCapabilitiesFunction>(
        qlx::devcaps::kExportName);
    if (ask == nullptr) {
        std::printf("{\"loaded\":true,\"error\":\"no export MyDeviceCapabilities\"}\n");
        return 2;
    }

    // The public part, then the driver's private data with its option bits at byte 22.
    constexpr size_t kPrivateBytes = 64;
    std::vector<uint8_t> devmode(sizeof(DevModeA) + kPrivateBytes, 0);
    {
        DevModeA mode{};
        std::memcpy(mode.dmDeviceName, "Quellix", 7);
        mode.dmSpecVersion = 0x0401;
        mode.dmSize = sizeof(DevModeA);
        mode.dmDriverExtra = kPrivateBytes;
        mode.dmPrintQuality = static_cast<int16_t>(options.quality);
        mode.dmYResolution = static_cast<int16_t>(options.yResolution);
        std::memcpy(devmode.data(), &mode, sizeof mode);
        if (options.farSide) {
            const uint32_t bits = qlx::devcaps::kPrivateOptionFarSide;
            std::memcpy(devmode.data() + sizeof(DevModeA) + qlx::devcaps::kPrivateOptionsOffset,
                        &bits, sizeof bits);
        }
    }
    const void* mode = options.devmode ? devmode.data() : nullptr;

    size_t entryBytes = 0;
    std::string (*entryJson)(const uint8_t*) = nullptr;
    if ((options.code & 0xFFFF) == 257) {
        entryBytes = 138;
        entryJson = &PaperJson;
    } else if ((options.code & 0xFFFF) == 270) {
        entryBytes = 103;
        entryJson = &ChoiceJson;
    } else if ((options.code & 0xFFFF) == 279) {
        entryBytes = 20;
        entryJson = &AreaJson;
    }

    uint32_t result = 0;
    std::vector<uint8_t> buffer;
    size_t entries = 0;
    if (!options.buffer) {
        result = ask("Demo printer", "USB001", options.code, nullptr, mode);
    } else {
        if (entryBytes != 0) {
            const uint32_t count = ask("Demo printer", "USB001", options.code, nullptr, mode);
            entries = count <= 100000 ? count : 0;
        }
        buffer.assign(entries * entryBytes + kGuardBytes, kFill);
        result = ask("Demo printer", "USB001", options.code, buffer.data(), mode);
    }

    bool overrun = false;
    for (size_t i = entries * entryBytes; i < buffer.size(); ++i)
        overrun = overrun || buffer[i] != kFill;

    std::ostringstream out;
    out << "{\"loaded\":true,\"code\":" << options.code << ",\"result\":" << result
        << ",\"devmode\":" << (mode != nullptr ? "true" : "false")
        << ",\"buffer\":" << (options.buffer ? "true" : "false") << ",\"entries\":[";
    for (size_t i = 0; i < entries && entryJson != nullptr; ++i)
        out << (i == 0 ? "" : ",") << entryJson(buffer.data() + i * entryBytes);
    out << "],\"overrun\":" << (overrun ? "true" : "false")
        << ",\"mdtMapped\":" << (MdtLibraryMapped() ? "true" : "false") << "}\n";
    std::fputs(out.str().c_str(), stdout);
    return 0;
}
