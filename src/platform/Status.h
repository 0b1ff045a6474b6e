#pragma once

#include <string>

namespace qlx::platform {

// Why a platform call failed: the system's error number and the operation with its path
// ("rename /a/.x.tmp1 -> /a/x"), so that a message can say more than "it failed".
struct PlatformError {
    int code = 0;
    std::string what;

    // "what: the system's text for code" ("" when there is no error).
    std::string Describe() const;
};

// Success, or a PlatformError. Converts to bool so that callers written against the former
// bool results keep compiling; new callers read error() for the reason.
class Status {
public:
    Status() = default;
    static Status Failure(int code, std::string what) {
        Status status;
        status.failed_ = true;
        status.error_ = {code, std::move(what)};
        return status;
    }

    bool ok() const { return !failed_; }
    operator bool() const { return ok(); } // NOLINT: implicit on purpose, see above
    const PlatformError& error() const { return error_; }

private:
    bool failed_ = false;
    PlatformError error_;
};

} // namespace qlx::platform
