/*
 * Tests how InstanceGuard claims a local socket name, parses a request block, passes requests and
 * replies over the socket, and treats peers of other users. Another user is simulated by giving a
 * guard, or a request, an owner id that is not the current user's, so no root is needed. Each test
 * takes its own name from testSocketName. A request reaches the handler given to startServing only
 * after claim returned Claimed, and the handler's optional reply decides whether the sender gets
 * an answer.
 */
#include "shell/InstanceGuard.h"
#include "support/ShellTestSupport.h"

#include "base/Cp1251.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <memory>

using Claim = InstanceGuard::Claim;

TEST(InstanceGuard, SecondClaimFailsWhileTheFirstLivesAndNothingStaleStaysAfterIt) {
    const QString name = testSocketName(QStringLiteral("guard"));
    // The same checks run with the first guard only claimed and then also serving: either state
    // has to hold the name.
    for (const bool serving : {false, true}) {
        SCOPED_TRACE(serving ? "first guard serving" : "first guard only claimed");
        auto first = std::make_unique<InstanceGuard>(name);
        ASSERT_EQ(first->claim(), Claim::Claimed);
        if (serving) {
            ASSERT_TRUE(first->startServing([](const CopyDataRequest &) { return std::nullopt; }));
        }

        InstanceGuard second(name);
        EXPECT_EQ(second.claim(), Claim::HeldByAnother);
        EXPECT_FALSE(second.isClaimed());
        // A guard that lost the claim refuses to serve.
        EXPECT_FALSE(second.startServing([](const CopyDataRequest &) { return std::nullopt; }));

        // Destroying the first guard must free the name, so a third guard can claim it at once.
        first.reset();
        InstanceGuard third(name);
        EXPECT_EQ(third.claim(), Claim::Claimed);
    }
}

TEST(InstanceGuard, ParsesTheRequestBlock) {
    const QByteArray cyrillic = Cp1251::encode(u"страницы\\тормоза.htm");
    struct Case {
        const char *what;
        QByteArray block;
        bool isRequest;
        quint16 code;
        QString name;
    };
    // The header is 16 bytes; its first two hold the code, little-endian, and the name starts at
    // byte 16.
    const QByteArray header(16, '\0');
    // The cases fix the limits: under 18 bytes there is no request; the name ends at its first
    // zero byte or after 274 bytes, so 300 'b's give 274; the name is decoded from Windows-1251.
    // makeCopyDataBlock(0, "") is 16 header bytes plus the zero, 17, too short for a request.
    const Case cases[] = {
        {"empty", {}, false, 0, {}},
        {"17 bytes", QByteArray(17, 'x'), false, 0, {}},
        {"18 bytes: a two-byte name", header + "ab", true, 0, QStringLiteral("ab")},
        {"code is little-endian", QByteArray("\x34\x12", 2) + QByteArray(14, 'z') + "p.htm", true, 0x1234, QStringLiteral("p.htm")},
        {"name ends at its zero byte", makeCopyDataBlock(1, "page.htm") + "junk", true, 1, QStringLiteral("page.htm")},
        {"274 bytes without a zero taken whole", header + QByteArray(274, 'a'), true, 0, QString(274, QLatin1Char('a'))},
        {"a longer name cut to 274", header + QByteArray(300, 'b'), true, 0, QString(274, QLatin1Char('b'))},
        {"zero just past 274 bytes", header + QByteArray(274, 'c') + '\0', true, 0, QString(274, QLatin1Char('c'))},
        {"Windows-1251 name decoded", makeCopyDataBlock(0, cyrillic), true, 0, QString::fromUtf8("страницы\\тормоза.htm")},
        {"empty name: 17 bytes, no request", makeCopyDataBlock(0, ""), false, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto request = parseCopyData(c.block);
        ASSERT_EQ(request.has_value(), c.isRequest);
        // Without a request there is no code or name to compare.
        if (!request) continue;
        EXPECT_EQ(request->Code, c.code);
        EXPECT_EQ(request->Name, c.name);
    }
}

TEST(InstanceGuard, RequestsTravelTheSocketAndOnlyAnsweredOnesGetAReply) {
    const QString name = testSocketName(QStringLiteral("channel"));
    InstanceGuard guard(name);
    ASSERT_EQ(guard.claim(), Claim::Claimed);
    QList<CopyDataRequest> received;
    ASSERT_TRUE(guard.startServing([&received](const CopyDataRequest &request) -> std::optional<quint32> {
        received << request;
        if (request.Code == 0) return kShowPageReply;
        return std::nullopt;
    }));

    const QByteArray page = Cp1251::encode(u"разделы\\двигатель.htm");
    // The handler's kShowPageReply for code 0 comes back to the sender as 1690.
    EXPECT_EQ(whileServing([&] { return sendRequest(name, 0, page, 3000); }), std::optional<quint32>(1690));
    // A picture to print is never answered: the sender leaves once it is sent.
    const RequestResult print = whileServing([&] { return requestViewer(name, 1, "pic.bmp", 3000); });
    EXPECT_TRUE(print.sent);
    EXPECT_EQ(print.reply, std::nullopt);
    // The print sender does not wait, so the test serves until both requests reach the handler
    // before checking their order and contents.
    ASSERT_TRUE(serveUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[0].Code, 0);
    EXPECT_EQ(received[0].Name, QString::fromUtf8("разделы\\двигатель.htm"));
    EXPECT_EQ(received[1].Code, 1);
    EXPECT_EQ(received[1].Name, QStringLiteral("pic.bmp"));

    // Nobody on the name: no reply.
    EXPECT_EQ(sendRequest(testSocketName(QStringLiteral("nobody")), 0, "x", 3000), std::nullopt);
}

// Another user is simulated by an owner that is not this process's user:
// each end then sees the other as a stranger.
namespace {
// One more than the current user's id can never be the current user.
const UserId kSomeoneElse = currentUserId() + 1;
}

TEST(InstanceGuard, AViewerDropsARequestFromAnotherUserUnread) {
    const QString name = testSocketName(QStringLiteral("drops"));
    // The second argument sets the owner the guard serves for; the current user is then a stranger
    // to it.
    InstanceGuard guard(name, kSomeoneElse);
    ASSERT_EQ(guard.claim(), Claim::Claimed);
    int handled = 0;
    ASSERT_TRUE(guard.startServing([&handled](const CopyDataRequest &) -> std::optional<quint32> {
        ++handled;
        return kShowPageReply;
    }));

    // The client finds the listener its own and sends; the viewer, whose
    // owner the client is not, drops it without an answer.
    const RequestResult result = whileServing([&] { return requestViewer(name, 0, "secret.htm", 3000); });
    EXPECT_EQ(result.listener, RequestResult::Listener::Owner);
    EXPECT_EQ(result.reply, std::nullopt);
    EXPECT_EQ(handled, 0);
}

TEST(InstanceGuard, ANameHeldByAnotherUserIsNeitherTakenForTheViewerNorSentTo) {
    const QString name = testSocketName(QStringLiteral("stranger"));
    InstanceGuard holder(name);
    ASSERT_EQ(holder.claim(), Claim::Claimed);
    int handled = 0;
    ASSERT_TRUE(holder.startServing([&handled](const CopyDataRequest &) -> std::optional<quint32> {
        ++handled;
        return kShowPageReply;
    }));

    // This guard acts for kSomeoneElse, so the holder, run by the current user, is a stranger to
    // it: the claim reports HeldByStranger rather than HeldByAnother.
    InstanceGuard second(name, kSomeoneElse);
    EXPECT_EQ(second.claim(), Claim::HeldByStranger);
    EXPECT_FALSE(second.isClaimed());

    // A client acting for kSomeoneElse sees the listener as a stranger's and does not send, so the
    // handler stays at zero.
    const RequestResult result = whileServing([&] { return requestViewer(name, 0, "page.htm", 3000, kSomeoneElse); });
    EXPECT_EQ(result.listener, RequestResult::Listener::Stranger);
    EXPECT_EQ(result.reply, std::nullopt);
    EXPECT_EQ(handled, 0);
}

// The companion is a listener in this process, so its user is the current one: asking as
// currentUserId matches and "close" arrives, asking as kSomeoneElse connects but sends nothing.
TEST(InstanceGuard, OnlyTheOwnersCompanionIsAskedToClose) {
    struct Case {
        const char *what;
        UserId owner;
        QByteArray said;
    };
    const Case cases[] = {
        {"the companion is the owner's", currentUserId(), "close"},
        {"the companion is another user's", kSomeoneElse, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QLocalServer companion;
        // Listening in the abstract namespace leaves no socket file behind.
        companion.setSocketOptions(QLocalServer::AbstractNamespaceOption);
        ASSERT_TRUE(companion.listen(testSocketName(QStringLiteral("companion"))));
        askCompanionToClose(companion.serverName(), 1000, c.owner);
        // Both cases connect; what arrives before the client's end is told.
        ASSERT_TRUE(companion.waitForNewConnection(3000));
        QLocalSocket *socket = companion.nextPendingConnection();
        ASSERT_NE(socket, nullptr);
        QByteArray said;
        while (socket->waitForReadyRead(3000)) said += socket->readAll();
        said += socket->readAll();
        EXPECT_EQ(said, c.said);
    }
}
