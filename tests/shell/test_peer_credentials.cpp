/*
 * Checks peerUserId and peerIsUser on a Unix socket pair, a pipe and a missing descriptor. Only a
 * socket whose peer runs as the given user counts as that user's; a pipe has no peer and -1 no
 * descriptor, so both give false. Descriptors closes whatever was opened however the test ends,
 * including a failed ASSERT.
 */
#include "shell/PeerCredentials.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Closes the descriptors it holds when the test ends.
struct Descriptors {
    // -1 marks a slot never filled, which the destructor skips.
    int fds[2] = {-1, -1};
    ~Descriptors() {
        for (const int fd : fds)
            if (fd >= 0) ::close(fd);
    }
};

}  // namespace

TEST(PeerCredentials, OnlyAPeerKnownToRunAsTheUserIsTheUsers) {
    Descriptors pair, pipe;
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair.fds), 0);
    ASSERT_EQ(::pipe(pipe.fds), 0);
    const UserId me = currentUserId();
    // currentUserId has to be the real user id for the cases below to mean anything.
    ASSERT_EQ(me, UserId(::getuid()));
    EXPECT_EQ(peerUserId(pair.fds[0]), std::optional<UserId>(me));

    struct Case {
        const char *what;
        qintptr descriptor;
        UserId expected;
        bool same;
    };
    const Case cases[] = {
        {"a local socket of this process, as this user", pair.fds[0], me, true},
        {"the same socket, as another user", pair.fds[0], me + 1, false},
        {"the other end of the pair, as this user", pair.fds[1], me, true},
        {"a pipe: no peer to tell", pipe.fds[0], me, false},
        {"no descriptor", -1, me, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(peerIsUser(c.descriptor, c.expected), c.same);
    }
}
