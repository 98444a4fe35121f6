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
#include <sys/time.h>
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

enum class Holder { None, Owner, Stranger };

// Who accepts connections on the address. The probe waits at most a second
// for room in a full backlog; a holder that neither lets it in nor shows
// whose it is in that time is not taken for the owner's viewer.
Holder holderOf(const sockaddr_un &address, socklen_t length, UserId owner) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return Holder::None;
    const timeval limit{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    const int result = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), length);
    const int error = errno;
    Holder holder = Holder::None;
    if (result == 0)
        holder = peerIsUser(fd, owner) ? Holder::Owner : Holder::Stranger;
    else if (error == EAGAIN || error == EINPROGRESS) {
        qCDebug(lcShell, "The holder of the name did not let a probe in within a second");
        holder = Holder::Stranger;
    }
    ::close(fd);
    return holder;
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

InstanceGuard::InstanceGuard(const QString &name, UserId owner) : m_name(name), m_owner(owner) {}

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
    if (error != EADDRINUSE) return Claim::Failed;
    switch (holderOf(address->first, address->second, m_owner)) {
    case Holder::Owner: return Claim::HeldByAnother;
    case Holder::Stranger: return Claim::HeldByStranger;
    case Holder::None: break;
    }
    return Claim::Failed;
#else
    // Elsewhere the name is a plain one: a viewer that answers holds it.
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(200))
        return peerIsUser(probe.socketDescriptor(), m_owner) ? Claim::HeldByAnother : Claim::HeldByStranger;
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
        // Another user's process must not make this user's viewer read files
        // for it, so it is dropped before a byte is read.
        if (!peerIsUser(socket->socketDescriptor(), m_owner)) {
            const auto peer = peerUserId(socket->socketDescriptor());
            qCDebug(lcShell, "Dropped a connection on %s from user %s", qUtf8Printable(m_name),
                    peer ? qUtf8Printable(QString::number(*peer)) : "unknown");
            socket->abort();
            socket->deleteLater();
            continue;
        }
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

namespace {

// Connects to the name and tells whose the listener is. The connection is
// kept only when it is the owner's.
RequestResult::Listener connectToOwner(QLocalSocket &socket, const QString &serverName, int timeoutMs,
                                       UserId owner) {
    useAbstractName(socket);
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs)) return RequestResult::Listener::None;
    if (!peerIsUser(socket.socketDescriptor(), owner)) {
        qCDebug(lcShell, "%s is held by a process of another user; nothing sent", qUtf8Printable(serverName));
        socket.abort();
        return RequestResult::Listener::Stranger;
    }
    return RequestResult::Listener::Owner;
}

}  // namespace

RequestResult requestViewer(const QString &serverName, quint16 code, const QByteArray &name,
                            int timeoutMs, UserId owner) {
    const QDeadlineTimer deadline(timeoutMs);
    RequestResult result;
    QLocalSocket socket;
    result.listener = connectToOwner(socket, serverName, timeoutMs, owner);
    if (result.listener != RequestResult::Listener::Owner) return result;
    const QByteArray block = makeCopyDataBlock(code, name);
    socket.write(littleEndian32(quint32(block.size())) + block);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) return result;
    result.sent = true;
    // A picture to print is never answered (the viewer may keep its print
    // preview open for as long as the reader likes).
    if (code == 1) return result;
    while (socket.bytesAvailable() < 4) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
    }
    if (socket.bytesAvailable() < 4) return result;
    const QByteArray reply = socket.read(4);
    result.reply = qFromLittleEndian<quint32>(reply.constData());
    return result;
}

std::optional<quint32> sendRequest(const QString &serverName, quint16 code,
                                   const QByteArray &name, int timeoutMs) {
    return requestViewer(serverName, code, name, timeoutMs).reply;
}

std::optional<quint32> sendRequest(quint16 code, const QByteArray &name, int timeoutMs) {
    return sendRequest(defaultGuardName(), code, name, timeoutMs);
}

void askCompanionToClose(const QString &serverName, int timeoutMs, UserId owner) {
    QLocalSocket socket;
    if (connectToOwner(socket, serverName, timeoutMs, owner) != RequestResult::Listener::Owner) return;
    socket.write("close");
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
}
