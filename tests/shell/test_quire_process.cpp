// The viewer as a program: one per user, requests from outside, screenshots.

#include "shell/InstanceGuard.h"
#include "support/SearchFixture.h"
#include "support/ShellTestSupport.h"
#include "support/Stranger.h"

#include "archive/ArchiveWriter.h"
#include "support/TempDir.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The main form is 320 by 200, the size the screenshot test expects of the image.
const QByteArray kMain =
    "[main]\r\ntype=form\r\ncaption=Main\r\nwidth=320\r\nheight=200\r\n\r\n"
    "[title]\r\ntype=label\r\ncaption=Quire\r\n";
const QByteArray kShow = "[main]\r\ntype=form\r\n\r\n[label_html]\r\ntype=label\r\n";

class QuireProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The archive holds all three structure files; the test of loading messages builds one
        // without struct_search.txt.
        archive = dir.write(QStringLiteral("interface.dat"),
                            ArchiveWriter::build({{"struct_main.txt", kMain},
                                                  {"struct_show.txt", kShow},
                                                  {"struct_search.txt", QByteArray(kMinimalSearchStructure)}}));
        // The suffix carries this test process's id, keeping the viewer's request name apart from
        // other runs; the viewer gets it through QUIRE_INSTANCE_SUFFIX and guardName rebuilds the
        // same name.
        suffix = QStringLiteral("-test-%1").arg(QCoreApplication::applicationPid());
    }
    void TearDown() override {
        // Each started process is killed, waited for and deleted, since start allocates it with
        // new and only this list holds it.
        for (QProcess *process : started) {
            process->kill();
            process->waitForFinished(5000);
            delete process;
        }
    }
    QProcess *start(const QStringList &arguments) {
        auto *process = new QProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Offscreen lets the viewer build windows with no display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QUIRE_INSTANCE_SUFFIX"), suffix);
        environment.insert(QStringLiteral("QUIRE_SETTINGS"), dir.path() + QStringLiteral("settings.ini"));
        process->setProcessEnvironment(environment);
        // QUIRE_PATH is a build-time macro naming the program to start.
        process->start(QStringLiteral(QUIRE_PATH), arguments);
        started << process;
        return process;
    }
    // With uid 1000 and process id 4321 the name is "QRX-1000-test-4321".
    QString guardName() const { return QStringLiteral("QRX-%1%2").arg(::getuid()).arg(suffix); }

    TempDir dir;
    QString archive;
    QString suffix;
    QList<QProcess *> started;
};

}  // namespace

TEST_F(QuireProcessTest, ASecondStartEndsSilentlyAndRequestsReachTheFirst) {
    QProcess *first = start({QStringLiteral("--archive"), archive});
    ASSERT_TRUE(first->waitForStarted(5000));
    // The first viewer answers once it is up.
    std::optional<quint32> reply;
    // Up to 100 tries, each a 200 ms request and a 100 ms pause, about 30 seconds at most; the
    // loop stops once a reply comes or the viewer has stopped running.
    for (int i = 0; i < 100 && !reply && first->state() == QProcess::Running; ++i) {
        reply = sendRequest(guardName(), 0, "index.htm", 200);
        if (!reply) QThread::msleep(100);
    }
    ASSERT_EQ(reply, std::optional<quint32>(kShowPageReply)) << first->readAllStandardError().toStdString();

    QProcess *second = start({QStringLiteral("--archive"), archive});
    // The second viewer finds the name held by its own user and ends with code 0 and no output.
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(second->readAllStandardOutput(), QByteArray());
    EXPECT_EQ(second->readAllStandardError(), QByteArray());

    struct Case {
        QStringList arguments;
        int exitCode;
        QByteArray output;
    };
    // Code 0 prints the reply 1690; code 1 gets no reply, so nothing is printed; a code that is
    // not a number, or a missing name, ends with exit code 2.
    const Case cases[] = {
        {{QStringLiteral("--request"), QStringLiteral("0"), QString::fromUtf8("страницы\\тормоза.htm")}, 0, "1690\n"},
        {{QStringLiteral("--request"), QStringLiteral("1"), QStringLiteral("pic.bmp")}, 0, ""},
        {{QStringLiteral("--request"), QStringLiteral("x"), QStringLiteral("a.htm")}, 2, ""},
        {{QStringLiteral("--request"), QStringLiteral("0")}, 2, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        QProcess *client = start(c.arguments);
        ASSERT_TRUE(client->waitForFinished(10000));
        EXPECT_EQ(client->exitCode(), c.exitCode);
        EXPECT_EQ(client->readAllStandardOutput(), c.output);
    }
    // None of the clients or the second start ended the first viewer.
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(QuireProcessTest, ScreenshotSavesTheBuiltWindowAndQuits) {
    const QString png = dir.path() + QStringLiteral("main.png");
    QProcess *viewer = start({QStringLiteral("--archive"), archive, QStringLiteral("--screenshot"), png});
    ASSERT_TRUE(viewer->waitForFinished(20000));
    EXPECT_EQ(viewer->exitCode(), 0) << viewer->readAllStandardError().toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(320, 200));
}

// Another user's process listening on the reader's request name first must
// neither end the reader's viewer nor answer the reader's requests.
TEST_F(QuireProcessTest, ANameHeldByAnotherUserIsToldAndTheViewerRunsOnItsOwn) {
    if (!stranger::canBecomeAnotherUser()) GTEST_SKIP() << "needs root to run a child as another user (nobody)";
    const QByteArray name = guardName().toUtf8();
    // The squatter listens, as another user, on the exact name the viewer will look for.
    stranger::Child squatter([&](int report) { return stranger::listenOn(name, report); });
    ASSERT_TRUE(squatter.started());
    // Waiting for kListening ensures the name is held before the viewer starts.
    ASSERT_EQ(squatter.report(1, 5000), QByteArray(1, stranger::kListening));

    const QString png = dir.path() + QStringLiteral("main.png");
    QProcess *viewer = start({QStringLiteral("--archive"), archive, QStringLiteral("--screenshot"), png});
    ASSERT_TRUE(viewer->waitForFinished(20000));
    EXPECT_EQ(viewer->exitCode(), 0);
    // The picture exists only if the viewer went on past the held name to build its window.
    EXPECT_TRUE(QFileInfo::exists(png)) << "the viewer ended before building its window";
    EXPECT_TRUE(viewer->readAllStandardError().contains("is held by a process of another user; this viewer runs without taking requests"));

    QProcess *client = start({QStringLiteral("--request"), QStringLiteral("0"), QStringLiteral("index.htm")});
    ASSERT_TRUE(client->waitForFinished(10000));
    // A stranger on the name gives exit code 1, not the 2 of bad arguments.
    EXPECT_EQ(client->exitCode(), 1);
    EXPECT_EQ(client->readAllStandardOutput(), QByteArray()) << "the stranger's answer was taken";
    EXPECT_TRUE(client->readAllStandardError().contains("is held by a process of another user; the request was not sent"));

    // Nothing reported within half a second means neither the viewer nor the client sent the
    // stranger a request.
    EXPECT_EQ(squatter.report(1, 500), QByteArray()) << "a request reached the stranger";
}

// Nobody is there to close a message box in a screenshot run: what the
// loading has to say goes to standard error and the picture is still taken.
TEST_F(QuireProcessTest, AScreenshotRunTellsLoadingMessagesOnStandardErrorInsteadOfStopping) {
    // Without struct_search.txt, loading has something to say, and standard error must name that
    // file.
    const QString lacking = dir.write(QStringLiteral("lacking/interface.dat"),
                                      ArchiveWriter::build({{"struct_main.txt", kMain}, {"struct_show.txt", kShow}}));
    const QString png = dir.path() + QStringLiteral("lacking.png");
    QProcess *viewer = start({QStringLiteral("--archive"), lacking, QStringLiteral("--screenshot"), png});
    // A message box would wait with nobody to close it; the 20-second limit turns that into a
    // failure.
    ASSERT_TRUE(viewer->waitForFinished(20000)) << "the run stopped at a message box";
    EXPECT_EQ(viewer->exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(viewer->readAllStandardError()).contains(QStringLiteral("struct_search.txt")));
    EXPECT_FALSE(QImage(png).isNull());
}
