#include "shell/PeerCredentials.h"

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif

UserId currentUserId() {
#ifdef Q_OS_UNIX
    return UserId(::getuid());
#else
    return 0;
#endif
}

std::optional<UserId> peerUserId(qintptr descriptor) {
    if (descriptor < 0) return std::nullopt;
#if defined(Q_OS_LINUX)
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof credentials)
        return std::nullopt;
    return UserId(credentials.uid);
#elif defined(Q_OS_UNIX)
    uid_t user = 0;
    gid_t group = 0;
    if (::getpeereid(int(descriptor), &user, &group) != 0) return std::nullopt;
    return UserId(user);
#else
    return std::nullopt;
#endif
}

bool peerIsUser(qintptr descriptor, UserId user) {
#ifdef Q_OS_UNIX
    const auto peer = peerUserId(descriptor);
    return peer && *peer == user;
#else
    // Windows has no peer credentials on a pipe; the pipe's default access
    // rights already keep other users from writing to it.
    Q_UNUSED(descriptor);
    Q_UNUSED(user);
    return true;
#endif
}
