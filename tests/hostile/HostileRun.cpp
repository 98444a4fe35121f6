/*
 * Runs a program with a wall-clock limit and, outside AddressSanitizer builds, an address-space
 * limit, and sends one length-prefixed block to an abstract Unix socket. runLimited fills a
 * LimitedRun that describe() turns into one line for failure messages.
 */
#include "hostile/HostileRun.h"

#include <QProcess>
#include <QtEndian>

#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// True when the compiler reports AddressSanitizer, through GCC's macro or Clang's __has_feature;
// the address-space limit is then skipped.
constexpr bool kAddressChecked =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

}  // namespace

std::string LimitedRun::describe() const {
    // Standard error is cut to its first 2000 characters to keep the line short.
    return QStringLiteral("finished=%1 crashed=%2 exit=%3 stderr=%4")
        .arg(finished)
        .arg(crashed)
        .arg(exitCode)
        .arg(err.left(2000))
        .toStdString();
}

LimitedRun runLimited(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                      const RunLimits &limits) {
    QProcess process;
    process.setProcessEnvironment(environment);
    const qint64 addressSpace = limits.addressSpace;
    if (!kAddressChecked && addressSpace > 0) {
        // The modifier runs in the child between fork and exec, so only the child is limited, with
        // the soft and hard limits equal.
        process.setChildProcessModifier([addressSpace] {
            const rlimit limit{rlim_t(addressSpace), rlim_t(addressSpace)};
            ::setrlimit(RLIMIT_AS, &limit);
        });
    }
    process.start(program, arguments);
    LimitedRun run;
    run.finished = process.waitForFinished(limits.timeoutMs);
    // On a timeout the child is killed and reaped for up to 5 s. crashed then stays false and
    // exitCode stays -1.
    if (!run.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    run.crashed = run.finished && process.exitStatus() == QProcess::CrashExit;
    if (run.finished && !run.crashed) run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

bool sendRawRequest(const QString &guardName, const QByteArray &block) {
    const QByteArray name = guardName.toUtf8();
    sockaddr_un address{};
    // The name needs one extra byte: the leading zero left by the value-initialised address, which
    // places it in Linux's abstract namespace.
    if (size_t(name.size()) + 1 > sizeof(address.sun_path)) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    // The length covers only the leading zero and the name, with no trailing NUL, because abstract
    // names are bounded by length.
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool sent = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0;
    if (sent) {
        // The block goes after a 4-byte little-endian length, so an empty block still sends four
        // zero bytes.
        QByteArray message(4, '\0');
        qToLittleEndian(quint32(block.size()), message.data());
        message += block;
        // MSG_NOSIGNAL turns a closed peer into a failed send instead of SIGPIPE, and a short send
        // also counts as failure.
        sent = ::send(fd, message.constData(), size_t(message.size()), MSG_NOSIGNAL) == message.size();
        // The reply, when there is one, is not waited for: a flood does not wait.
    }
    ::close(fd);
    return sent;
}
