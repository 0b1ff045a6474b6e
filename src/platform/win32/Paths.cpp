#include "platform/Paths.h"

#include "WindowsText.h"

#include <aclapi.h>
#include <cstdlib>
#include <sddl.h>
#include <vector>

namespace qlx::platform {

namespace {

bool IsDirectory(const std::string& path) {
    const DWORD attributes =
        path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && win32::IsSeparator(path.back()) &&
           !(path.size() == 3 && path[1] == ':'))
        path.pop_back();
    return path;
}

// The SID of `kind` (TokenUser or TokenOwner) of this process's token, in `buffer`; null when
// it cannot be had.
PSID TokenSid(TOKEN_INFORMATION_CLASS kind, std::vector<BYTE>& buffer) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return nullptr;
    DWORD size = 0;
    GetTokenInformation(token, kind, nullptr, 0, &size);
    buffer.assign(size, 0);
    const bool ok = size != 0 && GetTokenInformation(token, kind, buffer.data(), size, &size);
    CloseHandle(token);
    if (!ok)
        return nullptr;
    return kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid
                             : reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner;
}

// Whether `folder` belongs to this user: its owner is the user, or the owner this user's new
// files get (an administrator's may be the Administrators group).
bool OwnedByThisUser(const std::string& folder) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoA(folder.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                              nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    std::vector<BYTE> user;
    std::vector<BYTE> defaultOwner;
    const PSID userSid = TokenSid(TokenUser, user);
    const PSID ownerSid = TokenSid(TokenOwner, defaultOwner);
    const bool ours = owner != nullptr && ((userSid != nullptr && EqualSid(owner, userSid)) ||
                                           (ownerSid != nullptr && EqualSid(owner, ownerSid)));
    LocalFree(descriptor);
    return ours;
}

// What is wrong with an existing entry that should be a private folder of ours ("" when
// nothing). A reparse point (a planted link or junction) is not followed.
std::string ProblemOf(const std::string& folder) {
    const std::string prefix = "The private temporary folder " + folder + " cannot be used: ";
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return prefix + win32::MessageFor(GetLastError()) + ".";
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return prefix + "it is a symbolic link.";
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return prefix + "it is not a folder.";
    if (!OwnedByThisUser(folder))
        return prefix + "it belongs to another user.";
    return {};
}

// Creates `folder` when missing, open to its creator only (the owner-rights entry replaces
// what the folder would inherit from the temporary folder), and accepts it when it is a real
// folder. "" when accepted, else why not.
std::string EnsurePrivateFolder(const std::string& folder) {
    SECURITY_ATTRIBUTES security{};
    security.nLength = sizeof security;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const bool haveDescriptor =
        ConvertStringSecurityDescriptorToSecurityDescriptorA(
            "D:P(A;OICI;FA;;;OW)(A;OICI;FA;;;SY)", SDDL_REVISION_1, &descriptor, nullptr) != 0;
    security.lpSecurityDescriptor = haveDescriptor ? descriptor : nullptr;
    const bool created = CreateDirectoryA(folder.c_str(), &security) != 0;
    const DWORD error = created ? ERROR_SUCCESS : GetLastError();
    if (haveDescriptor)
        LocalFree(descriptor);
    if (!created && error != ERROR_ALREADY_EXISTS)
        return "The private temporary folder " + folder +
               " cannot be created: " + win32::MessageFor(error) + ".";
    return ProblemOf(folder);
}

std::string& LastRefusal() {
    static std::string refusal;
    return refusal;
}

} // namespace

std::string ExecutablePath() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD n =
            GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size())
            return std::string(buffer.data(), n);
        if (buffer.size() >= (1u << 16))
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
    return win32::IsAbsolute(path);
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty() || IsAbsolutePath(path))
        return path;
    char buffer[MAX_PATH * 4];
    char* name = nullptr;
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, &name);
    if (n == 0 || n >= sizeof buffer)
        return path;
    return std::string(buffer, n);
}

std::string FolderPartOf(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The user's temporary folder (GetTempPathA: %TMP%, %TEMP% or the profile's) holds the
// private subfolder "qlx5srct"; the path ends with '/', as the callers expect.
std::string PrivateTempFolder(std::string& problem) {
    char buffer[MAX_PATH + 1];
    const DWORD n = GetTempPathA(sizeof buffer, buffer);
    if (n == 0 || n > MAX_PATH) {
        problem = "No temporary folder could be had, so nothing was changed.";
        LastRefusal() = problem;
        return {};
    }
    const std::string folder = WithoutTrailingSeparators(std::string(buffer, n)) + "\\qlx5srct";
    problem = EnsurePrivateFolder(folder);
    if (!problem.empty())
        LastRefusal() = problem;
    return problem.empty() ? folder + "/" : std::string();
}

std::string PrivateFolderProblem(const std::string& folder) {
    if (folder.empty() && !LastRefusal().empty())
        return LastRefusal();
    if (folder.empty() || !win32::IsAbsolute(folder))
        return "No private temporary folder could be had, so nothing was changed.";
    return ProblemOf(WithoutTrailingSeparators(folder));
}

std::string DocumentsFolder() {
    std::string home;
    if (const char* profile = std::getenv("USERPROFILE"); profile != nullptr && profile[0] != '\0')
        home = profile;
    else if (const char* env = std::getenv("HOME"); env != nullptr && env[0] != '\0')
        home = env;
    if (home.empty())
        return {};
    home = WithoutTrailingSeparators(home);
    const std::string documents = win32::Join(home, "Documents");
    return IsDirectory(documents) ? documents : home;
}

} // namespace qlx::platform
