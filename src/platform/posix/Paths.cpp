#include "platform/Paths.h"

#include "platform/SystemCalls.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qlx::platform {

namespace {

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && Sys().stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// What is wrong with an existing entry that should be a private folder of ours ("" when
// nothing): lstat, so that a planted symbolic link is not followed.
std::string ProblemOf(const std::string& folder) {
    struct stat st {};
    if (Sys().lstat(folder.c_str(), &st) != 0)
        return "The private temporary folder " + folder +
               " cannot be used: " + std::strerror(errno) + ".";
    const std::string prefix = "The private temporary folder " + folder + " cannot be used: ";
    if (S_ISLNK(st.st_mode))
        return prefix + "it is a symbolic link.";
    if (!S_ISDIR(st.st_mode))
        return prefix + "it is not a folder.";
    if (st.st_uid != geteuid())
        return prefix + "it belongs to another user (uid " + std::to_string(st.st_uid) + ").";
    if ((st.st_mode & 07777) != 0700) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        return prefix + "its mode is " + mode + ", not 0700, so others may enter it.";
    }
    return {};
}

// Creates `folder` (mode 0700) when missing and accepts it only when it is a real directory
// of ours that nobody else may enter. "" when accepted, else why not.
std::string EnsurePrivateFolder(const std::string& folder) {
    bool created = false;
    if (Sys().mkdir(folder.c_str(), 0700) == 0)
        created = true;
    else if (errno != EEXIST)
        return "The private temporary folder " + folder +
               " cannot be created: " + std::strerror(errno) + ".";
    // The umask may have taken bits from a folder we just made; one we did not make must
    // already be private.
    if (created)
        Sys().chmod(folder.c_str(), 0700);
    return ProblemOf(folder);
}

// Why the last search for the private folder failed: a caller left with "" names it later.
std::string& LastRefusal() {
    static std::string refusal;
    return refusal;
}

} // namespace

std::string ExecutablePath() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return {};
        if (static_cast<size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<size_t>(n));
        if (buffer.size() >= (1u << 20))
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string CutAtLastSeparator(const std::string& path) {
    const size_t cut = path.find_last_of("\\/:");
    if (cut == std::string::npos)
        return path;
    return path.substr(0, cut);
}

bool IsAbsolutePath(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty() || IsAbsolutePath(path))
        return path;
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer) == nullptr)
        return path;
    std::string cwd = buffer;
    if (cwd.back() != '/')
        cwd += '/';
    return cwd + path;
}

std::string FolderPartOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string PrivateTempFolder(std::string& problem) {
    std::string folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && IsDirectory(runtime)) {
        folder = WithoutTrailingSlashes(runtime) + "/qlx5srct";
    } else {
        std::string base = "/tmp";
        const char* tmpdir = std::getenv("TMPDIR");
        if (tmpdir != nullptr && tmpdir[0] == '/' && IsDirectory(tmpdir))
            base = WithoutTrailingSlashes(tmpdir);
        if (base == "/")
            base.clear();
        folder = base + "/qlx5srct-" + std::to_string(geteuid());
    }
    problem = EnsurePrivateFolder(folder);
    if (!problem.empty())
        LastRefusal() = problem;
    return problem.empty() ? folder + "/" : std::string();
}

std::string PrivateFolderProblem(const std::string& folder) {
    if (folder.empty() && !LastRefusal().empty())
        return LastRefusal(); // the folder start-up refused, and why
    if (folder.empty() || folder[0] != '/')
        return "No private temporary folder could be had, so nothing was changed.";
    return ProblemOf(WithoutTrailingSlashes(folder));
}

std::string DocumentsFolder() {
    std::string home;
    if (const char* env = std::getenv("HOME"); env != nullptr && env[0] != '\0') {
        home = env;
    } else {
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
            found != nullptr && found->pw_dir != nullptr)
            home = found->pw_dir;
    }
    if (home.empty())
        return {};
    home = WithoutTrailingSlashes(home);
    const std::string documents = (home == "/" ? std::string() : home) + "/Documents";
    return IsDirectory(documents) ? documents : home;
}

} // namespace qlx::platform
