// The capabilities extension's entry point: the printer driver loads this library and asks
// MyDeviceCapabilities. Loading reads the model's table once through the MDT library in the
// driver folder and lets the library go again; the answers come from memory afterwards.
//
// A shared object cannot refuse to load from its constructor, so there a failed load leaves
// the extension loaded with no tables: every code then answers 0xFFFFFFFF, and the MDT library
// is not left behind. A Windows DLL can: DllMain runs the load on process attach and returns
// FALSE when it fails, so the driver's LoadLibrary fails and nothing stays loaded.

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

#if defined(_WIN32)
#include <windows.h>
#define QLX_DEVCAPS_EXPORT extern "C" __declspec(dllexport)
#else
#define QLX_DEVCAPS_EXPORT extern "C" __attribute__((visibility("default")))
#endif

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

// True when the tables were read.
bool Attach() {
    try {
        CapabilityTables tables;
        if (LoadTables(tables))
            gTables.emplace(std::move(tables));
    } catch (...) {
        gTables.reset();
    }
    return gTables.has_value();
}

void Detach() {
    gTables.reset();
}

#if !defined(_WIN32)
__attribute__((constructor)) void AttachOnLoad() {
    Attach();
}

__attribute__((destructor)) void DetachOnUnload() {
    Detach();
}
#endif

} // namespace

#if defined(_WIN32)
extern "C" BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH)
        return Attach() ? TRUE : FALSE;
    if (reason == DLL_PROCESS_DETACH)
        Detach();
    return TRUE;
}
#endif

QLX_DEVCAPS_EXPORT uint32_t QLX_DEVCAPS_CALL MyDeviceCapabilities(const char* /*printerName*/,
                                                                  const char* /*portName*/,
                                                                  uint32_t capability, void* output,
                                                                  const void* devmode) {
    return qlx::devcaps::CapabilityAnswers::Answer(gTables ? &*gTables : nullptr, Build(),
                                                   capability, output, devmode);
}

static_assert(
    std::is_same_v<decltype(&MyDeviceCapabilities), qlx::devcaps::MyDeviceCapabilitiesFunction>);
