#pragma once
// One viewer per user, and the channel through which other programs ask the
// running viewer to show a page or print a picture.
//
// The guard is a local socket named "QRX-" + the user id. On Linux it lives
// in the abstract namespace: the kernel refuses a second bind while the
// holder is alive and forgets the name when it dies, so a crash leaves
// nothing stale behind. The name is claimed before any Qt application
// object exists (no event loop yet), and served once one does.
//
// The abstract namespace has no permissions, so both ends check who is at
// the other one (shell/PeerCredentials): the viewer drops a connection from
// another user's process before reading it, and a client neither sends to
// nor believes a listener of another user, nor takes it for this user's
// viewer when claiming.
//
// On the wire a request is the block's length (4 bytes, little-endian,
// unsigned) followed by the block itself:
//   offset 0   2 bytes   request code, unsigned, little-endian
//   offset 16  up to 274 the file name, single-byte Windows-1251 text that
//                        ends at its first zero byte or after 274 bytes
// The reply, when the request has one, is a 4-byte little-endian integer.
// One request per connection; the viewer closes the connection after it.

#include "base/CopyData.h"
#include "shell/PeerCredentials.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

// "QRX-" + the user id: the guard's name for this user. $QUIRE_INSTANCE_SUFFIX,
// when set, is appended to both names, so that test runs keep apart from
// the reader's own viewer and companion.
QString defaultGuardName();
// "Zemblor-" + the user id: where the companion program listens.
QString defaultCompanionName();

class InstanceGuard : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        Claimed,         // this process holds the name
        HeldByAnother,   // a live viewer of the same user holds it: end silently
        HeldByStranger,  // a process not known to be the same user's holds it
        Failed,          // the name could not be taken for another reason
    };
    // The handler answers one request; the value, when there is one, is sent back.
    using Handler = std::function<std::optional<quint32>(const CopyDataRequest &)>;

    // Only processes of the owner may talk to the guard or count as its holder.
    explicit InstanceGuard(const QString &name = defaultGuardName(), UserId owner = currentUserId());
    ~InstanceGuard() override;

    QString name() const { return m_name; }

    // Takes the name. Safe before the application object exists.
    Claim claim();
    bool isClaimed() const { return m_claimed; }

    // Starts answering requests on the claimed name; needs the application
    // object. False when nothing is claimed or serving cannot start.
    bool startServing(Handler handler);
    // Stops answering and frees the name; the application object must still exist.
    void stopServing();

private:
    void acceptPending();
    void readRequest(QLocalSocket *socket);

    QString m_name;
    UserId m_owner;
    bool m_claimed = false;
    qintptr m_descriptor = -1;  // the claimed listening socket until served
    QLocalServer *m_server = nullptr;
    Handler m_handler;
};

struct RequestResult {
    enum class Listener {
        None,      // nothing accepted the connection in time
        Stranger,  // not the owner's process: nothing was sent to it
        Owner,     // the request went to the owner's viewer
    };
    Listener listener = Listener::None;
    bool sent = false;             // the whole request reached the owner's viewer
    std::optional<quint32> reply;  // the owner's viewer answered in time
};

// Sends one request to the owner's viewer listening on the server name and
// waits up to timeoutMs for the reply (none is waited for to a picture to
// print, code 1). Blocking: call it from a thread other than the one that
// serves the name.
RequestResult requestViewer(const QString &serverName, quint16 code, const QByteArray &name,
                            int timeoutMs, UserId owner = currentUserId());
// The reply alone: nothing when no viewer of this user answers, none runs,
// or the request has no reply.
std::optional<quint32> sendRequest(const QString &serverName, quint16 code,
                                   const QByteArray &name, int timeoutMs);
// The same to this user's viewer.
std::optional<quint32> sendRequest(quint16 code, const QByteArray &name, int timeoutMs);

// Asks the owner's companion program listening on the name to close:
// connects, sends "close" and does not wait for it to act. Nothing when no
// companion of the owner listens.
void askCompanionToClose(const QString &serverName = defaultCompanionName(), int timeoutMs = 200,
                         UserId owner = currentUserId());
