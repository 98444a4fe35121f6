#pragma once
// Who is at the other end of a local socket. The request channel trusts only
// processes of the viewer's own user: on Linux its name lives in the abstract
// namespace, which has no file permissions, so any user could listen on it or
// connect to it, and the kernel's record of the peer is the only guard.

#include <QtGlobal>

#include <optional>

using UserId = quint32;

// The user this process runs as.
UserId currentUserId();

// The user of the process at the other end of a connected local socket, as
// the kernel recorded it when that process connected (or, for a listener,
// began to listen). Nothing when it cannot be told.
std::optional<UserId> peerUserId(qintptr descriptor);

// True only when the peer is known to run as the user: a peer whose user
// cannot be told is nobody's.
bool peerIsUser(qintptr descriptor, UserId user);
