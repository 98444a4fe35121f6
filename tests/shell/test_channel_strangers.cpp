// The request channel against a real process of another user. Switching
// users needs root: without it these tests are skipped (the same faults are
// simulated without root in test_instance_guard.cpp).

#include "shell/InstanceGuard.h"
#include "support/ShellTestSupport.h"
#include "support/Stranger.h"

#include <QDeadlineTimer>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// The macro expands to a bare if statement, so it must stand as a statement of its own at the
// start of a test; GTEST_SKIP then returns from the test body.
#define REQUIRE_ROOT()                                                                     \
    if (!stranger::canBecomeAnotherUser())                                                 \
        GTEST_SKIP() << "needs root to run a child as another user (nobody)";

}  // namespace

TEST(ChannelStrangers, ARequestFromAnotherUsersProcessIsDroppedUnanswered) {
    REQUIRE_ROOT();
    const QString name = testSocketName(QStringLiteral("stranger-client"));
    InstanceGuard guard(name);
    ASSERT_EQ(guard.claim(), InstanceGuard::Claim::Claimed);
    QStringList handled;
    ASSERT_TRUE(guard.startServing([&handled](const CopyDataRequest &request) -> std::optional<quint32> {
        handled << request.Name;
        return kShowPageReply;
    }));

    // Framed as the channel reads it: four little-endian length bytes, then the block. Here the
    // block is a 16-byte header, the 24-character name and its zero, 41 bytes, so 29 00 00 00 goes
    // in front.
    QByteArray request = makeCopyDataBlock(0, "/home/reader/private.htm");
    QByteArray prefix(4, '\0');
    qToLittleEndian(quint32(request.size()), prefix.data());
    request.prepend(prefix);
    // The lambda runs in the child as another user; the test expects the child's exit code to be
    // kNotAnswered.
    stranger::Child child([&](int report) { return stranger::sendTo(name.toUtf8(), request, report); });
    ASSERT_TRUE(child.started());
    // Events are processed while waiting so the guard, serving in this thread, can accept and read
    // the stranger's connection; the wait ends on an exit code or after 10 seconds.
    const QDeadlineTimer limit(10000);
    while (!child.exitCode() && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    EXPECT_EQ(child.exitCode(), std::optional<int>(stranger::kNotAnswered));
    EXPECT_TRUE(handled.isEmpty()) << handled.join(QLatin1Char(' ')).toStdString();
}

TEST(ChannelStrangers, ANameAnotherUserListensOnIsNotTheViewerAndGetsNoRequest) {
    REQUIRE_ROOT();
    const QString name = testSocketName(QStringLiteral("stranger-listener"));
    stranger::Child child([&](int report) { return stranger::listenOn(name.toUtf8(), report); });
    ASSERT_TRUE(child.started());
    // The child reports one kListening byte once it listens; waiting for it ensures the stranger
    // holds the name before the guard tries to claim it.
    ASSERT_EQ(child.report(1, 5000), QByteArray(1, stranger::kListening));

    InstanceGuard guard(name);
    EXPECT_EQ(guard.claim(), InstanceGuard::Claim::HeldByStranger);
    const RequestResult result = requestViewer(name, 0, "page.htm", 3000);
    EXPECT_EQ(result.listener, RequestResult::Listener::Stranger);
    EXPECT_EQ(result.reply, std::nullopt);
    // Nothing more reported within half a second means no request reached the stranger.
    EXPECT_EQ(child.report(1, 500), QByteArray()) << "the stranger received a request";
}
