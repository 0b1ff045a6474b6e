#include "platform/DeviceIo.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace qlx::platform {

namespace {

speed_t SpeedFor(int baudRate) {
    switch (baudRate) {
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    default:
        return B0;
    }
}

void CloseKeepingErrno(int fd) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

} // namespace

uint32_t TickCountMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

DeviceHandle OpenSerialDevice(const std::string& path, int baudRate) {
    const speed_t speed = SpeedFor(baudRate);
    if (path.empty() || speed == B0)
        return kNoDevice;
    // Non-blocking so that neither a missing carrier nor a full line can hang the caller;
    // the writes wait with poll on the time the caller has left.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return kNoDevice;
    // The advisory lock first: root passes TIOCEXCL, but two of our programs never share a line.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
        CloseKeepingErrno(fd);
        return kNoDevice;
    }
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) {
        CloseKeepingErrno(fd);
        return kNoDevice;
    }
    cfmakeraw(&settings);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
    settings.c_cflag |= CS8 | CREAD | CLOCAL;
    // termios has no output flow control on DSR (docs/serial-line.md): the printer's DTR is
    // not watched, and the write deadline bounds a printer that holds the line. Our DTR stays
    // raised while the line is open; HUPCL drops it on the last close.
    settings.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    settings.c_cflag |= HUPCL;
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 1;
    if (cfsetispeed(&settings, speed) != 0 || cfsetospeed(&settings, speed) != 0 ||
        ::tcsetattr(fd, TCSANOW, &settings) != 0) {
        CloseKeepingErrno(fd);
        return kNoDevice;
    }
    // A pseudo-terminal or a line without modem control has no DTR to raise; that is no error.
    int dtr = TIOCM_DTR;
    (void)::ioctl(fd, TIOCMBIS, &dtr);
    (void)::tcflush(fd, TCIOFLUSH);
    return fd;
}

DeviceHandle OpenOutputDevice(const std::string& path) {
    if (path.empty())
        return kNoDevice;
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    return fd < 0 ? kNoDevice : fd;
}

long WriteDevice(DeviceHandle handle, const void* data, std::size_t size, uint32_t waitMs) {
    if (handle < 0)
        return -1;
    if (size == 0)
        return 0;
    pollfd entry{handle, POLLOUT, 0};
    const int ready =
        ::poll(&entry, 1, static_cast<int>(waitMs > 0x7FFFFFFFu ? 0x7FFFFFFFu : waitMs));
    if (ready < 0)
        return errno == EINTR ? 0 : -1;
    if (ready == 0)
        return 0;
    if ((entry.revents & (POLLERR | POLLNVAL)) != 0 && (entry.revents & POLLOUT) == 0)
        return -1;
    if ((entry.revents & POLLHUP) != 0 && (entry.revents & POLLOUT) == 0)
        return -1;
    // A FIFO or device whose reader went away must fail this write, not end the program: the
    // SIGPIPE it raises is held back and taken off again.
    sigset_t pipeOnly;
    sigset_t previous;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigset_t pendingBefore;
    sigpending(&pendingBefore);
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
    const ssize_t written = ::write(handle, data, size);
    const int writeError = errno;
    if (written < 0 && writeError == EPIPE && sigismember(&pendingBefore, SIGPIPE) == 0) {
        const timespec none{0, 0};
        sigtimedwait(&pipeOnly, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = writeError;
    if (written < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
    return static_cast<long>(written);
}

void CloseDevice(DeviceHandle handle) {
    if (handle >= 0)
        ::close(handle);
}

} // namespace qlx::platform
