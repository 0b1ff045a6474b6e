#include "platform/InstanceLock.h"

#include "WindowsText.h"

namespace qlx::platform {

namespace {

// Kernel object names of this session ("Local\"), without the backslash they may not hold.
std::string ObjectName(const std::string& name, const char* suffix) {
    std::string safe = name;
    for (char& c : safe) {
        if (c == '\\')
            c = '_';
    }
    return "Local\\qlx5srct-" + safe + suffix;
}

// The name is held through a named mutex; a second start asks the holder to raise its window
// by setting a named event the holder looks at.
class Win32InstanceLock final : public InstanceLock {
public:
    Win32InstanceLock(HANDLE mutex, HANDLE raiseEvent) : mutex_(mutex), raiseEvent_(raiseEvent) {}
    Win32InstanceLock(const Win32InstanceLock&) = delete;
    Win32InstanceLock& operator=(const Win32InstanceLock&) = delete;
    ~Win32InstanceLock() override {
        if (raiseEvent_ != nullptr)
            CloseHandle(raiseEvent_);
        CloseHandle(mutex_);
    }

    void SetRaiseHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

    void PollRaiseRequests() override {
        if (raiseEvent_ == nullptr)
            return;
        if (WaitForSingleObject(raiseEvent_, 0) == WAIT_OBJECT_0 && handler_)
            handler_();
    }

    // Nothing a socket notifier could watch: the GUI polls from its timer.
    int RaiseChannelDescriptor() const override { return -1; }

private:
    HANDLE mutex_;
    HANDLE raiseEvent_;
    std::function<void()> handler_;
};

} // namespace

std::unique_ptr<InstanceLock> InstanceLock::TryAcquire(const std::string& name) {
    // Another holder (in this process or another) already created the mutex: the name is
    // taken. The mutex is never waited on; its existence is the lock, and it goes when the
    // last handle closes, also when the holder dies.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, ObjectName(name, "").c_str());
    if (mutex == nullptr)
        return nullptr;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return nullptr;
    }
    // Auto-reset: one raise per request batch.
    HANDLE raiseEvent = CreateEventA(nullptr, FALSE, FALSE, ObjectName(name, "-raise").c_str());
    return std::make_unique<Win32InstanceLock>(mutex, raiseEvent);
}

bool InstanceLock::AskHolderToRaise(const std::string& name) {
    HANDLE raiseEvent = OpenEventA(EVENT_MODIFY_STATE, FALSE, ObjectName(name, "-raise").c_str());
    if (raiseEvent == nullptr)
        return false;
    const bool set = SetEvent(raiseEvent) != 0;
    CloseHandle(raiseEvent);
    return set;
}

} // namespace qlx::platform
