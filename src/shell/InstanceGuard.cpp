#include "shell/InstanceGuard.h"

#include "base/Cp1251.h"
#include "shell/Logging.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#endif

namespace {

// A client that connects and never finishes its request is dropped after this.
constexpr int kIdleConnectionMs = 5000;
constexpr int kLengthPrefix = 4;

QString userIdText() {
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

void useAbstractName(QLocalSocket &socket) {
#ifdef Q_OS_LINUX
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
#else
    Q_UNUSED(socket);
#endif
}

#ifdef Q_OS_LINUX
// The abstract address of the name: a leading zero byte, then the name
// without a terminating zero (the length says where it ends), as Qt forms it.
std::optional<std::pair<sockaddr_un, socklen_t>> abstractAddress(const QString &name) {
    const QByteArray bytes = name.toUtf8();
    sockaddr_un address{};
    if (bytes.isEmpty() || size_t(bytes.size()) + 1 > sizeof(address.sun_path)) return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, bytes.constData(), size_t(bytes.size()));
    return std::pair{address, socklen_t(offsetof(sockaddr_un, sun_path) + 1 + bytes.size())};
}

// True when something accepts connections on the address. A full backlog
// (EAGAIN) still means a live holder.
bool someoneListens(const sockaddr_un &address, socklen_t length) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    const int result = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), length);
    const int error = errno;
    ::close(fd);
    return result == 0 || error == EAGAIN || error == EINPROGRESS;
}
#endif

QByteArray littleEndian32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

}  // namespace

QString defaultGuardName() {
    return QStringLiteral("QRX-") + userIdText() + qEnvironmentVariable("QUIRE_INSTANCE_SUFFIX");
}
QString defaultCompanionName() {
    return QStringLiteral("Zemblor-") + userIdText() + qEnvironmentVariable("QUIRE_INSTANCE_SUFFIX");
}

InstanceGuard::InstanceGuard(const QString &name) : m_name(name) {}

InstanceGuard::~InstanceGuard() {
    stopServing();  // closing the socket frees the name
}

InstanceGuard::Claim InstanceGuard::claim() {
    if (m_claimed) return Claim::Claimed;
#ifdef Q_OS_LINUX
    // Raw sockets: Qt's server cannot watch for connections before the
    // application object exists, and the claim must come first.
    const auto address = abstractAddress(m_name);
    if (!address) return Claim::Failed;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return Claim::Failed;
    const auto *raw = reinterpret_cast<const sockaddr *>(&address->first);
    if (::bind(fd, raw, address->second) == 0 && ::listen(fd, 16) == 0) {
        m_descriptor = fd;
        m_claimed = true;
        return Claim::Claimed;
    }
    const int error = errno;
    ::close(fd);
    if (error == EADDRINUSE && someoneListens(address->first, address->second))
        return Claim::HeldByAnother;
    return Claim::Failed;
#else
    // Elsewhere the name is a plain one: a viewer that answers holds it.
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(200)) return Claim::HeldByAnother;
    m_claimed = true;
    return Claim::Claimed;
#endif
}

bool InstanceGuard::startServing(Handler handler) {
    if (!m_claimed || m_server) return false;
    m_handler = std::move(handler);
    m_server = new QLocalServer(this);
#ifdef Q_OS_LINUX
    if (!m_server->listen(m_descriptor)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    m_descriptor = -1;  // the server owns it now
#else
    if (!m_server->listen(m_name)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
#endif
    connect(m_server, &QLocalServer::newConnection, this, &InstanceGuard::acceptPending);
    return true;
}

void InstanceGuard::stopServing() {
    delete m_server;
    m_server = nullptr;
#ifdef Q_OS_LINUX
    if (m_descriptor >= 0) ::close(int(m_descriptor));
    m_descriptor = -1;
#endif
    m_claimed = false;
}

void InstanceGuard::acceptPending() {
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        QTimer::singleShot(kIdleConnectionMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        readRequest(socket);
    }
}

void InstanceGuard::readRequest(QLocalSocket *socket) {
    if (socket->property("quireHandled").toBool()) return;
    if (socket->bytesAvailable() < kLengthPrefix) return;
    const QByteArray prefix = socket->peek(kLengthPrefix);
    const quint32 declared = qFromLittleEndian<quint32>(prefix.constData());
    // Only the code and the name are ever read, so a long block is not waited for.
    const qint64 wanted = qMin<qint64>(declared, kRequestNameOffset + kRequestNameMax);
    if (socket->bytesAvailable() < kLengthPrefix + wanted) return;
    socket->read(kLengthPrefix);
    const QByteArray block = socket->read(wanted);
    socket->setProperty("quireHandled", true);

    // The handler may run nested event loops (switching pages processes
    // events), during which the client can go away.
    QPointer<QLocalSocket> guard(socket);
    std::optional<quint32> reply;
    const auto request = parseCopyData(block);
    if (request)
        qCDebug(lcShell, "Request on %s: code %d, %s", qUtf8Printable(m_name), int(request->Code),
                qUtf8Printable(request->Name));
    else
        qCDebug(lcShell, "A request of %d bytes on %s is too short to read", int(block.size()), qUtf8Printable(m_name));
    if (request && m_handler) reply = m_handler(*request);
    if (!guard) return;
    if (reply) {
        qCDebug(lcShell, "Answered the request with %u", uint(*reply));
        socket->write(littleEndian32(*reply));
        socket->flush();
    }
    socket->disconnectFromServer();
}

std::optional<quint32> sendRequest(const QString &serverName, quint16 code,
                                   const QByteArray &name, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    useAbstractName(socket);
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(int(deadline.remainingTime()))) return std::nullopt;
    const QByteArray block = makeCopyDataBlock(code, name);
    socket.write(littleEndian32(quint32(block.size())) + block);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) return std::nullopt;
    while (socket.bytesAvailable() < 4) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
    }
    if (socket.bytesAvailable() < 4) return std::nullopt;
    const QByteArray reply = socket.read(4);
    return qFromLittleEndian<quint32>(reply.constData());
}

std::optional<quint32> sendRequest(quint16 code, const QByteArray &name, int timeoutMs) {
    return sendRequest(defaultGuardName(), code, name, timeoutMs);
}

void askCompanionToClose(const QString &serverName, int timeoutMs) {
    QLocalSocket socket;
    useAbstractName(socket);
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs)) return;
    socket.write("close");
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
}
