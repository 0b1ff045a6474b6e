#include "platform/InstallLayout.h"

#include "platform/Paths.h"

#include <cstdlib>
#include <sys/stat.h>

#ifndef QLX_INSTALLED_HELPER_SUBFOLDER
#define QLX_INSTALLED_HELPER_SUBFOLDER "lib/qlx5srct"
#endif
#ifndef QLX_INSTALLED_DRIVER_DIRECTORY
#define QLX_INSTALLED_DRIVER_DIRECTORY "/var/lib/qlx5srct/driver"
#endif

namespace qlx::platform {

namespace {

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

const char* InstalledHelperSubfolder() {
    return QLX_INSTALLED_HELPER_SUBFOLDER;
}

std::string HelperFolderFor(const std::string& programFolder) {
    if (programFolder.empty())
        return {};
    // "/usr/bin" gives "/usr/lib/qlx5srct"; a program in "/" has no parent to look in.
    const std::string parent = CutAtLastSeparator(programFolder);
    if (parent != programFolder) {
        const std::string installed = parent + "/" + InstalledHelperSubfolder();
        if (IsDirectory(installed))
            return installed;
    }
    return programFolder;
}

std::string HelperFolder() {
    std::string folder;
    if (!GetModuleDirectory(folder))
        return {};
    return HelperFolderFor(folder);
}

const char* InstalledDriverDirectory() {
    return QLX_INSTALLED_DRIVER_DIRECTORY;
}

std::string DefaultDriverDirectory() {
    std::string directory;
    if (const char* env = std::getenv("QLX_DRIVER_DIR"); env != nullptr && env[0] != '\0')
        directory = env;
    else
        directory = InstalledDriverDirectory();
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    return directory;
}

} // namespace qlx::platform
