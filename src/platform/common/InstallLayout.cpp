// Where an installed program finds its helpers: the same rule on every system, over the
// layer's own file and path calls.
#include "platform/InstallLayout.h"

#include "platform/Files.h"
#include "platform/Paths.h"

#ifndef QLX_INSTALLED_HELPER_SUBFOLDER
#define QLX_INSTALLED_HELPER_SUBFOLDER "lib/qlx5srct"
#endif

namespace qlx::platform {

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
        if (DirectoryExists(installed))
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

} // namespace qlx::platform
