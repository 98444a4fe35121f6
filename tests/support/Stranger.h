#pragma once
// Another user's process, for tests of who may use the request channel: a
// child forked from the test that becomes "nobody" before it does anything
// on a socket. Switching users needs root; tests skip without it.
//
// The child's body uses only system calls: the test process has threads,
// and after fork only async-signal-safe calls are sound.

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace stranger {

constexpr uid_t kNobody = 65534;

inline bool canBecomeAnotherUser() { return ::geteuid() == 0; }

// The abstract address of a socket name, as Qt and the guard form it.
inline socklen_t abstractAddress(const QByteArray &name, sockaddr_un &address) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

// Reads what arrives within the wait (ms) into the buffer; the count read,
// 0 at the end of the stream.
inline ssize_t readWithin(int fd, char *buffer, size_t size, int waitMs) {
    pollfd watch{fd, POLLIN, 0};
    if (::poll(&watch, 1, waitMs) <= 0) return -1;
    return ::read(fd, buffer, size);
}

// A child process running the body as nobody. The body gets the write end of
// a pipe through which it reports to the test (read with report()); its
// return value is the child's exit code.
class Child {
public:
    explicit Child(const std::function<int(int reportFd)> &body) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(100);
            ::_exit(body(fds[1]));
        }
        ::close(fds[1]);
        m_report = fds[0];
    }
    ~Child() {
        if (m_pid > 0 && !m_exitCode) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_report >= 0) ::close(m_report);
    }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    bool started() const { return m_pid > 0; }
    // Up to size bytes the child reported within the wait (ms).
    QByteArray report(int size, int waitMs) {
        QByteArray bytes;
        char buffer[64];
        while (bytes.size() < size) {
            const ssize_t count = readWithin(m_report, buffer, sizeof buffer, waitMs);
            if (count <= 0) break;
            bytes.append(buffer, count);
        }
        return bytes;
    }
    // The child's exit code once it has ended; nothing while it runs.
    std::optional<int> exitCode() {
        if (m_exitCode || m_pid <= 0) return m_exitCode;
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
            m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return m_exitCode;
    }

private:
    pid_t m_pid = -1;
    int m_report = -1;
    std::optional<int> m_exitCode;
};

// What a stranger's child reports: 'L' once it listens, 'R' for each
// request that reached it.
constexpr char kListening = 'L';
constexpr char kRequestReached = 'R';

// Listens on the name and answers every request with 1690, as a viewer
// would, reporting each one that arrives. Runs until killed.
inline int listenOn(const QByteArray &name, int report) {
    sockaddr_un address;
    const socklen_t length = abstractAddress(name, address);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0 || ::listen(fd, 16) != 0)
        return 1;
    ::write(report, &kListening, 1);
    const char reply[4] = {char(1690 & 0xFF), char(1690 >> 8), 0, 0};
    for (;;) {
        const int client = ::accept(fd, nullptr, nullptr);
        if (client < 0) continue;
        char buffer[512];
        if (readWithin(client, buffer, sizeof buffer, 1000) > 0) {
            ::write(report, &kRequestReached, 1);
            ::write(client, reply, sizeof reply);
        }
        ::close(client);
    }
}

// Exit codes of sendTo.
constexpr int kAnswered = 0;
constexpr int kNotAnswered = 2;
constexpr int kNoListener = 3;

// Sends the bytes (a whole request, length prefix included) to the name and
// reports the 4-byte answer, if one comes.
inline int sendTo(const QByteArray &name, const QByteArray &bytes, int report) {
    sockaddr_un address;
    const socklen_t length = abstractAddress(name, address);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0) return kNoListener;
    if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size()) return kNotAnswered;
    char reply[4];
    if (readWithin(fd, reply, sizeof reply, 3000) != sizeof reply) return kNotAnswered;
    ::write(report, reply, sizeof reply);
    return kAnswered;
}

}  // namespace stranger
