/*
 * Tests the named single-instance lock. A name taken with TryAcquire stays taken against this
 * process and others until the returned object is destroyed. The holder gets raise requests
 * through a socket channel and drains them with PollRaiseRequests. A killed holder's leftover
 * files do not block the next taker, and names are flattened so their files stay inside the
 * private runtime folder. Each test gets a fresh XDG_RUNTIME_DIR, and a forked child plays any
 * second process.
 */
#include "platform/InstanceLock.h"
#include "platform/Paths.h"
#include "support/ScopedEnv.h"
#include "support/ScratchFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qlx::platform {
namespace {

using testing::ScopedEnv;
using testing::ScratchFolder;
using Names = std::set<std::string>;

// Every test keeps its locks in its own runtime folder, away from real instances.
class InstanceLockTest : public ::testing::Test {
protected:
    ScratchFolder runtime_;
    // runtime_ is declared first, so its folder exists when this variable is pointed at it.
    ScopedEnv xdg_{"XDG_RUNTIME_DIR", runtime_.path()};
    // The subfolder where the listings below expect each name's .lock and .sock files.
    std::string folder_ = runtime_.path() + "/qlx5srct";
};

// Whether a separate process can take `name` right now.
bool OtherProcessCanTake(const std::string& name) {
    // The child reports by exit code: 1 if it took the name, 0 if not. _exit ends it without
    // running the parent's test machinery a second time.
    const pid_t pid = fork();
    if (pid == 0)
        _exit(InstanceLock::TryAcquire(name) ? 1 : 0);
    int status = 0;
    // A failed fork, a failed wait or a child ended by a signal is recorded as a failure, and the
    // function then returns false.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        ADD_FAILURE() << "the helper process did not run";
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST_F(InstanceLockTest, NameIsHeldAgainstOtherProcessesUntilReleased) {
    std::unique_ptr<InstanceLock> lock = InstanceLock::TryAcquire("mutex_qlx530e");
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(OtherProcessCanTake("mutex_qlx530e"));
    // A second take in the holding process is refused just as another process's take is.
    EXPECT_EQ(InstanceLock::TryAcquire("mutex_qlx530e"), nullptr) << "nor twice in one process";
    EXPECT_TRUE(OtherProcessCanTake("mutex_qlx410a")) << "other models run side by side";
    // "mutex_" is only a prefix of the held name, and the test expects it to be a separate, free
    // name.
    std::unique_ptr<InstanceLock> other = InstanceLock::TryAcquire("mutex_");
    EXPECT_NE(other, nullptr);

    // Destroying the object releases the name for both another process and this one.
    lock.reset();
    EXPECT_TRUE(OtherProcessCanTake("mutex_qlx530e"));
    EXPECT_NE(InstanceLock::TryAcquire("mutex_qlx530e"), nullptr);
}

TEST_F(InstanceLockTest, RaiseRequestsReachTheHolder) {
    // With no holder there is nothing to connect to, so the request fails.
    EXPECT_FALSE(InstanceLock::AskHolderToRaise("mutex_qlx520e")) << "nobody holds it yet";
    std::unique_ptr<InstanceLock> lock = InstanceLock::TryAcquire("mutex_qlx520e");
    ASSERT_NE(lock, nullptr);
    EXPECT_GE(lock->RaiseChannelDescriptor(), 0);
    int raised = 0;
    lock->SetRaiseHandler([&] { ++raised; });
    // Polling with nothing pending runs no handler.
    lock->PollRaiseRequests();
    EXPECT_EQ(raised, 0);

    // Two requests sent before one poll are both delivered: that poll runs the handler twice, and
    // the next poll finds nothing.
    EXPECT_TRUE(InstanceLock::AskHolderToRaise("mutex_qlx520e"));
    EXPECT_TRUE(InstanceLock::AskHolderToRaise("mutex_qlx520e"));
    // A name that merely extends the held one has no holder.
    EXPECT_FALSE(InstanceLock::AskHolderToRaise("mutex_qlx520ew"));
    lock->PollRaiseRequests();
    EXPECT_EQ(raised, 2);
    lock->PollRaiseRequests();
    EXPECT_EQ(raised, 2);

    // A connection that says something else, or nothing, raises nothing.
    const int peer = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The channel path is the name plus ".sock" inside the private folder. This peer connects to
    // it directly to send something other than a raise request.
    const std::string path = folder_ + "/mutex_qlx520e.sock";
    // copy writes at most one byte less than sun_path holds, and the zeroed address keeps the path
    // terminated.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(write(peer, "hello\n", 6), 6);
    close(peer);
    lock->PollRaiseRequests();
    EXPECT_EQ(raised, 2);

    lock.reset();
    EXPECT_FALSE(InstanceLock::AskHolderToRaise("mutex_qlx520e"));
    // Releasing removes the socket file, but the .lock file is expected to stay.
    EXPECT_EQ(runtime_.Names(folder_), Names{"mutex_qlx520e.lock"}) << "the channel is gone";
}

// A holder that dies leaves its files behind; the next start must take over cleanly.
TEST_F(InstanceLockTest, NameOfAKilledHolderCanBeTakenWithAWorkingChannel) {
    int ready[2];
    // The child reports over this pipe only after trying the lock, so the parent never checks
    // before the child holds the name.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        const std::unique_ptr<InstanceLock> lock = InstanceLock::TryAcquire("mutex_qlx530ew");
        const char answer = lock ? 'y' : 'n';
        if (write(ready[1], &answer, 1) != 1)
            _exit(2);
        // pause keeps the child and its lock alive until SIGKILL. Killing it runs no destructor,
        // so its files stay behind as after a crash.
        pause();
        _exit(0);
    }
    ASSERT_GT(pid, 0);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(answer, 'y');
    EXPECT_EQ(InstanceLock::TryAcquire("mutex_qlx530ew"), nullptr);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // The socket file left by the dead holder must not count as a live holder.
    EXPECT_FALSE(InstanceLock::AskHolderToRaise("mutex_qlx530ew")) << "a dead holder's socket";

    std::unique_ptr<InstanceLock> lock = InstanceLock::TryAcquire("mutex_qlx530ew");
    ASSERT_NE(lock, nullptr);
    int raised = 0;
    lock->SetRaiseHandler([&] { ++raised; });
    // The new holder's own channel must take the stale one's place and receive the request.
    EXPECT_TRUE(InstanceLock::AskHolderToRaise("mutex_qlx530ew"));
    lock->PollRaiseRequests();
    EXPECT_EQ(raised, 1);
}

TEST_F(InstanceLockTest, NamesStayInsideThePrivateFolder) {
    const std::unique_ptr<InstanceLock> lock = InstanceLock::TryAcquire("../../escape/x");
    ASSERT_NE(lock, nullptr);
    // Each '/' becomes '_', so "../../escape/x" creates files inside the private folder only.
    EXPECT_EQ(runtime_.Names(folder_), (Names{".._.._escape_x.lock", ".._.._escape_x.sock"}));
    EXPECT_EQ(runtime_.Names(), Names{"qlx5srct"});
    // Callers go on using the unflattened name.
    EXPECT_TRUE(InstanceLock::AskHolderToRaise("../../escape/x"));
}

} // namespace
} // namespace qlx::platform
