/*
 * Builds the default environment from the program's own folder and a private temporary folder,
 * leaving printersFile empty.
 */
#include "cli/CliEnvironment.h"

#include "platform/Paths.h"

namespace qlx {

CliEnvironment CliEnvironment::Default() {
    CliEnvironment env;
    platform::GetModuleDirectory(env.programFolder);
    env.tempFolder = platform::PrivateTempFolder();
    return env;
}

} // namespace qlx
