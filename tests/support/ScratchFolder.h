#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace qlx::testing {

// A fresh folder under the system's temporary folder for one test, removed with everything in
// it when the test ends.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qlx-test-XXXXXX").string();
#if defined(_WIN32)
        // No mkdtemp there: a fresh name until one is created.
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            std::string name = pattern;
            name.replace(name.size() - 6, 6, std::to_string(std::rand() % 900000 + 100000));
            std::error_code error;
            if (std::filesystem::create_directory(name, error))
                path_ = name;
        }
#else
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
#endif
    }
    ~ScratchFolder() {
        if (path_.empty()) {
            return;
        }
        std::error_code ignored;
        // Folders a test made unwritable must be opened up again to be emptied.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::replace, ignored);
            }
        }
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const {
        return path_;
    }
    std::string operator/(const std::string& name) const {
        return path_ + "/" + name;
    }

    // The names in `folder` (this folder when empty).
    std::set<std::string> Names(const std::string& folder = {}) const {
        std::set<std::string> names;
        std::error_code ignored;
        for (const auto& entry :
             std::filesystem::directory_iterator(folder.empty() ? path_ : folder, ignored)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

private:
    std::string path_;
};

// Makes `path` (and its parents) a folder only its owner may enter, as the programs' private
// temporary folder must be; true when it is one afterwards.
inline bool MakePrivateFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
    return !error;
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteScript(const std::string& path, const std::string& body) {
    WriteText(path, "#!/bin/sh\n" + body);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// The permission bits of `path` itself (a link is not followed); 0 when it does not exist.
inline mode_t ModeOf(const std::string& path) {
#if defined(_WIN32)
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    return error || !std::filesystem::exists(status) ? 0
                                                     : static_cast<mode_t>(status.permissions());
#else
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
#endif
}

// A file of tests/data (the suite hands its folder over in QLX_TEST_DATA).
inline std::string DataPath(const std::string& relative) {
    const char* root = std::getenv("QLX_TEST_DATA");
    return std::string(root != nullptr ? root : "tests/data") + "/" + relative;
}

} // namespace qlx::testing
