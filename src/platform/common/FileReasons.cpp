// The words a failed write or copy is shown with, the same on every system: they are built
// from the operation and the C library's text for the error code the layer recorded.
#include "platform/Files.h"

#include <cerrno>
#include <cstring>

namespace qlx::platform {

std::string FailureReason(const Status& status, const std::string& from) {
    const PlatformError& error = status.error();
    const auto is = [&](const char* operation, const std::string& path) {
        return error.what == std::string(operation) + " " + path;
    };
    if (!from.empty() && (is("open", from) || is("stat", from)))
        return "the file to copy (" + from + ") cannot be read: " + std::strerror(error.code);
    if (!from.empty() && is("copy", from))
        return "the file to copy (" + from + ") is not a plain file";
    if (error.what.rfind("replace ", 0) == 0 && error.code == EACCES)
        return "the file is read-only";
    if (error.what.rfind("replace ", 0) == 0 && error.code == EISDIR)
        return "a folder of that name is in the way";
    return std::strerror(error.code);
}

bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string& reason) {
    const Status status = WriteFileAtomic(path, bytes);
    if (!status)
        reason = FailureReason(status, {});
    return status.ok();
}

bool CopyFileAtomic(const std::string& from, const std::string& to, std::string& reason) {
    const Status status = CopyFileAtomic(from, to);
    if (!status)
        reason = FailureReason(status, from);
    return status.ok();
}

} // namespace qlx::platform
