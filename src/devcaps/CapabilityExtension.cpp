// The capabilities extension's entry point: the printer driver loads this library and asks
// MyDeviceCapabilities. Loading reads the model's table once through the MDT library in the
// driver folder and lets the library go again; the answers come from memory afterwards.
//
// A library on this system cannot refuse to load from its constructor, so a failed load
// leaves the extension loaded with no tables: every code then answers 0xFFFFFFFF, and the MDT
// library is not left behind.

#include "app/PrinterModel.h"
#include "devcaps/BuildProfile.h"
#include "devcaps/CapabilityAnswers.h"
#include "devcaps/CapabilityTables.h"
#include "devcaps/ExportSignature.h"
#include "devcaps/ModelTableReader.h"
#include "platform/Spooler.h"

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <type_traits>

namespace {

using qlx::devcaps::BuildProfile;
using qlx::devcaps::CapabilityTables;

const BuildProfile& Build() {
#if defined(QLX_DEVCAPS_NARROW)
    return BuildProfile::Narrow();
#else
    return BuildProfile::Wide();
#endif
}

// Filled by a load that read everything; empty otherwise. Constant-initialised, so it is
// ready before the constructor below runs.
constinit std::optional<CapabilityTables> gTables;

// The MDT library lies in the driver folder inside the spooler's driver directory.
bool LoadTables(CapabilityTables& tables) {
    const std::string directory = qlx::platform::DefaultSpoolerDriverDirectory();
    if (directory.empty())
        return false;
    return qlx::devcaps::ModelTableReader::Read(qlx::DriverFolderOf(directory),
                                                Build().mdtLibraryName, Build().tableName, tables);
}

__attribute__((constructor)) void Attach() {
    try {
        CapabilityTables tables;
        if (LoadTables(tables))
            gTables.emplace(std::move(tables));
    } catch (...) {
        gTables.reset();
    }
}

__attribute__((destructor)) void Detach() {
    gTables.reset();
}

} // namespace

extern "C" __attribute__((visibility("default"))) uint32_t
MyDeviceCapabilities(const char* /*printerName*/, const char* /*portName*/, uint32_t capability,
                     void* output, const void* devmode) {
    return qlx::devcaps::CapabilityAnswers::Answer(gTables ? &*gTables : nullptr, Build(),
                                                   capability, output, devmode);
}

static_assert(
    std::is_same_v<decltype(&MyDeviceCapabilities), qlx::devcaps::MyDeviceCapabilitiesFunction>);
