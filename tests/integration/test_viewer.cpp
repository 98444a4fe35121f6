// The viewer end to end: a fixture manual packed with quirectl, the viewer
// started on it with a script, the state dump read back.

#include "base/SettingsStore.h"
#include "integration/ViewerRun.h"
#include "shell/InstanceGuard.h"
#include "support/ProcessState.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QLocalServer>
#include <QProcess>
#include <QThread>

#include <memory>

namespace {

class Viewer : public ::testing::Test {
protected:
    void SetUp() override {
        archive = packFixture(dir, QStringLiteral("basic"));
        ASSERT_FALSE(archive.isEmpty()) << "quirectl could not pack the fixture";
        settings = dir.path() + QStringLiteral("settings.ini");
    }

    // Runs the script; returns the dumps it wrote as dump1.json, dump2.json, ….
    QList<QJsonObject> run(const QString &script, int dumps) {
        QString text = script;
        for (int i = 1; i <= dumps; ++i)
            text.replace(QStringLiteral("DUMP%1").arg(i), dumpFile(i));
        result = runViewer(dir, archive, text, settings);
        QList<QJsonObject> read;
        for (int i = 1; i <= dumps; ++i)
            read.append(readDump(dumpFile(i)));
        return read;
    }
    QString dumpFile(int i) const { return dir.path() + QStringLiteral("dump%1.json").arg(i); }

    // The plain messages of a dump joined with "|", readable when a test fails.
    static std::string shown(const QJsonObject &dump) {
        return messageTexts(dump).join(QLatin1Char('|')).toStdString();
    }
    static int activePage(const QJsonObject &dump) {
        return dump[QStringLiteral("windows")][0][QStringLiteral("activePage")].toInt(-2);
    }
    static int pageOf(const QJsonObject &dump, const QString &file) {
        return interpreterOf(dump, file)[QStringLiteral("pageIndex")].toInt(-3);
    }

    // A viewer that runs beside the test with the script written to NAME;
    // it is stopped when the test ends, should it still run.
    QProcess *startViewer(const QString &name, const QString &script, const QProcessEnvironment &environment) {
        const QString file = dir.write(name, script.toUtf8());
        auto &viewer = started.emplace_back(std::make_unique<QProcess>());
        viewer->setProcessEnvironment(environment);
        viewer->start(QStringLiteral(QUIRE_PATH), {QStringLiteral("--archive"), archive, QStringLiteral("--script"), file});
        return viewer.get();
    }
    QProcess *startViewer(const QString &name, const QString &script) {
        return startViewer(name, script, viewerEnvironment(settings));
    }
    void TearDown() override {
        for (const auto &viewer : started) {
            viewer->kill();
            viewer->waitForFinished(5000);
        }
    }
    // Whether the file turns up; a viewer's first dump says its script runs.
    static bool appears(const QString &file) {
        const QDeadlineTimer deadline(15000);
        while (!QFile::exists(file) && !deadline.hasExpired())
            QThread::msleep(20);
        return QFile::exists(file);
    }
    // Asks the viewer running on this test's settings for a page, as a
    // companion program does; the reply.
    std::optional<quint32> requestPage(const QByteArray &page) const {
        return sendRequest(viewerGuardName(settings), 0, page, 5000);
    }

    TempDir dir;
    QString archive, settings;
    ViewerResult result;
    std::vector<std::unique_ptr<QProcess>> started;
};

// The reading page's place in the main window's page book, which a page
// request shows: the second of its pages (checked below).
const QString kShowPageIndex = QStringLiteral("1");

TEST_F(Viewer, StartsOnTheMainMenuPageWithBothInterpretersOnTheMainWindow) {
    const QString picture = dir.path() + QStringLiteral("main.png");
    const auto dumps = run(QStringLiteral("dump DUMP1\nscreenshot main ") + picture + QLatin1Char('\n'), 1);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    const QJsonObject dump = dumps[0];
    EXPECT_EQ(QImage(picture).size(), QSize(640, 480));
    const QJsonObject window = dump[QStringLiteral("windows")][0].toObject();
    EXPECT_EQ(window[QStringLiteral("structFiles")].toArray(),
              QJsonArray({QStringLiteral("struct_main.txt"), QStringLiteral("struct_show.txt")}));
    EXPECT_TRUE(window[QStringLiteral("visible")].toBool());
    EXPECT_EQ(window[QStringLiteral("pages")].toInt(), 2);
    EXPECT_EQ(activePage(dump), pageOf(dump, QStringLiteral("struct_main.txt")));
    EXPECT_NE(pageOf(dump, QStringLiteral("struct_main.txt")), pageOf(dump, QStringLiteral("struct_show.txt")));

    const QJsonObject button = objectOf(interpreterOf(dump, QStringLiteral("struct_main.txt")), QStringLiteral("but_read"));
    EXPECT_EQ(button[QStringLiteral("type")].toString(), QStringLiteral("button"));
    EXPECT_EQ(button[QStringLiteral("caption")].toString(), QStringLiteral("Read"));
    EXPECT_EQ(button[QStringLiteral("parent")].toString(), QStringLiteral("tools"));
    // The reading page is not shown, yet its controls keep their own Visible flag.
    const QJsonObject note = objectOf(interpreterOf(dump, QStringLiteral("struct_show.txt")), QStringLiteral("note"));
    EXPECT_TRUE(note[QStringLiteral("visible")].toBool());
    // What its "font" key did: face, size, style, and the colour ($BBGGRR, so red).
    EXPECT_EQ(note[QStringLiteral("font")].toObject(),
              (QJsonObject{{"family", "Liberation Serif"}, {"size", 14}, {"bold", true}, {"italic", true},
                           {"underline", false}, {"color", "#ff0000"}}));
    EXPECT_FALSE(button[QStringLiteral("font")][QStringLiteral("bold")].toBool(true));
    EXPECT_TRUE(messageTexts(dump, QStringLiteral("error")).isEmpty());
}

TEST_F(Viewer, GoMainSwitchesToTheReadingPageAndRunsTheRestThere) {
    const auto dumps = run(QStringLiteral("action main go_main//visible*note*false\n"
                                          "wait idle\n"
                                          "dump DUMP1\n"
                                          "click struct_show.txt back\n"
                                          "wait idle\n"
                                          "dump DUMP2\n"),
                           2);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    EXPECT_EQ(activePage(dumps[0]), pageOf(dumps[0], QStringLiteral("struct_show.txt")));
    EXPECT_FALSE(objectOf(interpreterOf(dumps[0], QStringLiteral("struct_show.txt")), QStringLiteral("note"))
                     [QStringLiteral("visible")].toBool(true));
    EXPECT_EQ(activePage(dumps[1]), pageOf(dumps[1], QStringLiteral("struct_main.txt")));
}

TEST_F(Viewer, ButtonClickRunsItsAction) {
    const auto dumps = run(QStringLiteral("click main but_hello\n"
                                          "click struct_main.txt but_read\n"
                                          "wait idle\n"
                                          "dump DUMP1\n"),
                           1);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    EXPECT_EQ(shown(dumps[0]), "hello*world");
    EXPECT_EQ(activePage(dumps[0]), pageOf(dumps[0], QStringLiteral("struct_show.txt")));
}

TEST_F(Viewer, HotKeyDoesWhatThePageShownRegistered) {
    const auto dumps = run(QStringLiteral("key main F5\n"
                                          "click main but_read\n"
                                          "wait idle\n"
                                          "key main F5\n"
                                          "dump DUMP1\n"),
                           1);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    EXPECT_EQ(shown(dumps[0]), "main*f5|show*f5");
    EXPECT_EQ(dumps[0][QStringLiteral("windows")][0][QStringLiteral("hotKeys")].toArray().size(), 2);
}

TEST_F(Viewer, UnknownWordsReachTheMainWindowAndAreShown) {
    const auto dumps = run(QStringLiteral("action main bogus_word*x**y//test*never\n"
                                          "action struct_show.txt nothing_here\n"
                                          "dump DUMP1\n"),
                           1);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    // The handed-over text is the command rebuilt (empty argument dropped)
    // with the rest of the chain, which therefore never ran here.
    EXPECT_EQ(shown(dumps[0]), "bogus_word*x*y//test*never|nothing_here");
}

TEST_F(Viewer, WindowPositionAndFavoritesAreKeptAcrossARestart) {
    const QString key = QStringLiteral("Software\\QuireTests\\Basic");
    {
        // The viewer is started on the settings file in the test's folder.
        const ScopedProcessState state(dir.path());
        ASSERT_EQ(state.settingsFile(), settings);
        SettingsStore::writeString(key, QStringLiteral("favorite_0"), QStringLiteral("B=b.htm"));
        SettingsStore::writeString(key, QStringLiteral("favorite_1"), QStringLiteral("A=a.htm"));
        SettingsStore::sync();
    }

    auto favorites = [](const QJsonObject &dump) {
        QStringList links;
        const QJsonObject menu = objectOf(interpreterOf(dump, QStringLiteral("struct_main.txt")), QStringLiteral("pm_fav"));
        for (const QJsonValue &item : menu[QStringLiteral("items")].toArray())
            links.append(item[QStringLiteral("caption")].toString() + QLatin1Char('=') + item[QStringLiteral("link")].toString());
        return links.join(QLatin1Char('|')).toStdString();
    };

    const auto first = run(QStringLiteral("dump DUMP1\n"
                                          "move main 120 90 600 420\n"
                                          "action struct_main.txt menu_del_favore*b.htm\n"
                                          "quit\n"),
                           1);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    EXPECT_EQ(favorites(first[0]), "B=b.htm|A=a.htm");

    const auto second = run(QStringLiteral("dump DUMP1\n"), 1);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    EXPECT_EQ(favorites(second[0]), "A=a.htm");
    EXPECT_EQ(second[0][QStringLiteral("windows")][0][QStringLiteral("geometry")].toObject(),
              QJsonObject({{"x", 120}, {"y", 90}, {"width", 600}, {"height", 420}}));
}

TEST_F(Viewer, ScriptGoesOnInsideAModalWindowAndAnOpenMenu) {
    const auto dumps = run(QStringLiteral("click main but_dialog\n"
                                          "wait idle\n"
                                          "dump DUMP1\n"
                                          "click struct_dialog.txt but_ok\n"
                                          "wait idle\n"
                                          "dump DUMP2\n"
                                          "click main but_menu\n"
                                          "wait idle\n"
                                          "menu Two\n"
                                          "wait idle\n"
                                          "dump DUMP3\n"),
                           3);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    auto dialogWindow = [](const QJsonObject &dump) { return windowOf(dump, QStringLiteral("struct_dialog.txt")); };
    // Inside the modal run: the dialog shows and the rest of the opening
    // action waits for it.
    EXPECT_TRUE(dialogWindow(dumps[0])[QStringLiteral("visible")].toBool());
    EXPECT_EQ(shown(dumps[0]), "");
    // Closed with form_close*1: its window and interpreter are gone and the
    // action goes on after it.
    EXPECT_TRUE(dialogWindow(dumps[1]).isEmpty());
    EXPECT_TRUE(interpreterOf(dumps[1], QStringLiteral("struct_dialog.txt")).isEmpty());
    EXPECT_EQ(shown(dumps[1]), "after*dialog");
    // The chosen item runs once.
    EXPECT_EQ(shown(dumps[2]), "after*dialog|two*picked");
}

struct FailingScript {
    const char *script;
    const char *expected;  // part of the error line
};

TEST_F(Viewer, AStepThatCannotBeCarriedOutEndsTheRunWithCode3AndItsLine) {
    const FailingScript cases[] = {
        {"click main no_such_button\n", ":1: no control 'no_such_button'"},
        {"action struct_nowhere.txt nil\n", ":1: no window built from 'struct_nowhere.txt'"},
        {"click struct_show.txt back\n", ":1: control 'back' is not on screen"},
        {"menu Open\n", ":1: no pop-up menu is open"},
        {"wait idle\nfly away\n", ":2: unknown step 'fly'"},
        {"wait idle\nwait until main but_read caption Go timeout 200\n",
         ":2: gave up waiting after 200 ms for main but_read caption to be 'Go'; last seen: 'Read'"},
        {"wait until main but_read Caption Read timeout 100\n", ":1: gave up waiting after 100 ms for main but_read Caption "
                                                              "to be 'Read'; last seen: no field 'Caption'"},
        {"wait until main no_such caption x timeout 100\n", "last seen: no object 'no_such' in main"},
        {"wait until struct_dialog.txt but_ok caption OK timeout 100\n",
         "last seen: no window built from 'struct_dialog.txt'"},
        {"wait until window main visible false timeout 0\n", ":1: gave up waiting after 0 ms for window main visible to be "
                                                             "'false'; last seen: 'true'"},
        {"wait until main but_read geometry.width 99 timeout 100\n", "last seen: '100'"},
        {"wait idle\nwait until main but_read caption\n", ":2: wait until takes"},
    };
    for (const FailingScript &c : cases) {
        run(QString::fromUtf8(c.script), 0);
        EXPECT_EQ(result.exitCode, 3) << c.script;
        EXPECT_TRUE(result.stderrText.contains(QString::fromUtf8(c.expected)))
            << c.script << " gave: " << result.stderrText.toStdString();
    }
}

TEST_F(Viewer, WaitUntilGoesOnOnceEachFieldReadsItsValue) {
    // Each line fails the run, naming itself, unless its field reads so.
    const char *conditions[] = {
        "wait until main but_read caption Read",
        "wait until struct_main.txt but_read visible true",
        "wait until main but_read geometry.width 100",
        "wait until main note caption Reading page",  // in the window's other interpreter
        "wait until main tools parent \"\"",
        "wait until main pm_tools items.1.caption Two",  // a menu is no control, yet it counts
        "wait until main pm_tools items.0.checked false",
        "wait until window main structFiles [\"struct_main.txt\",\"struct_show.txt\"]",
        "wait until window struct_show.txt caption Quire test manual",
        "wait until window main geometry {\"height\":480,\"width\":640,\"x\":50,\"y\":40}",
        // inside a modal window and an open menu the script goes on as ever
        "click main but_dialog",
        "wait until window struct_dialog.txt modal true",
        "wait until active but_ok caption OK",
        "click struct_dialog.txt but_ok",
        "click main but_menu",
        "wait until main pm_tools items.1.action test*two*picked",
        "menu Two",
    };
    QString script;
    for (const char *line : conditions)
        script += QString::fromUtf8(line) + QLatin1Char('\n');
    const auto dumps = run(script + QStringLiteral("dump DUMP1\n"), 1);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    EXPECT_EQ(shown(dumps[0]), "after*dialog|two*picked");
}

TEST_F(Viewer, WaitUntilWaitsForWhatHappensLater) {
    // The page request arrives only once the first dump is written, while
    // the script waits for the page it shows.
    QProcess *viewer = startViewer(QStringLiteral("script.txt"),
                                   QStringLiteral("dump %1\nwait until window main activePage %2 timeout 30000\ndump %3\n")
                                       .arg(dumpFile(1), kShowPageIndex, dumpFile(2)));
    ASSERT_TRUE(appears(dumpFile(1))) << "the viewer never ran its script";
    EXPECT_EQ(requestPage("a.htm"), kShowPageReply);
    ASSERT_TRUE(viewer->waitForFinished(30000));
    EXPECT_EQ(viewer->exitCode(), 0) << viewer->readAllStandardError().toStdString();
    const QJsonObject before = readDump(dumpFile(1));
    const QJsonObject after = readDump(dumpFile(2));
    EXPECT_EQ(QString::number(pageOf(before, QStringLiteral("struct_show.txt"))), kShowPageIndex);
    EXPECT_EQ(activePage(before), pageOf(before, QStringLiteral("struct_main.txt")));
    EXPECT_EQ(activePage(after), pageOf(after, QStringLiteral("struct_show.txt")));
}

TEST_F(Viewer, ASecondViewerEndsSilentlyWhileTheFirstRuns) {
    // The first viewer runs until a companion asks it for a page.
    const QString started = dir.path() + QStringLiteral("first.json");
    QProcess *first = startViewer(QStringLiteral("first.txt"),
                                  QStringLiteral("dump %1\nwait until window main activePage %2 timeout 60000\n")
                                      .arg(started, kShowPageIndex));
    ASSERT_TRUE(appears(started)) << "the first viewer never ran its script";

    const QString secondDump = dir.path() + QStringLiteral("second.json");
    QProcess *second = startViewer(QStringLiteral("second.txt"), QStringLiteral("dump ") + secondDump + QLatin1Char('\n'));
    ASSERT_TRUE(second->waitForFinished(15000)) << "the second viewer did not end by itself";
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(second->readAllStandardOutput().isEmpty());
    EXPECT_TRUE(second->readAllStandardError().isEmpty());
    EXPECT_FALSE(QFile::exists(secondDump));
    EXPECT_FALSE(first->waitForFinished(0)) << "the first viewer ended too";

    // The first still answers, and its script ends once it has.
    EXPECT_EQ(requestPage("a.htm"), kShowPageReply);
    ASSERT_TRUE(first->waitForFinished(15000));
    EXPECT_EQ(first->exitCode(), 0) << first->readAllStandardError().toStdString();
}

TEST_F(Viewer, ARestartedViewerWaitsForTheOldOneToLetGo) {
    // Ctrl+Alt+Q starts the new copy while the old one still holds the
    // guard. Here the test holds it: the copy's look at the holder arrives
    // as a connection, and only then is the guard let go.
    QLocalServer old;
    old.setSocketOptions(QLocalServer::AbstractNamespaceOption);
    ASSERT_TRUE(old.listen(viewerGuardName(settings))) << old.errorString().toStdString();

    const QString newDump = dir.path() + QStringLiteral("new.json");
    QProcessEnvironment environment = viewerEnvironment(settings);
    environment.insert(QStringLiteral("QUIRE_RESTARTED"), QStringLiteral("1"));
    QProcess *restarted = startViewer(QStringLiteral("new.txt"), QStringLiteral("dump ") + newDump + QLatin1Char('\n'), environment);
    ASSERT_TRUE(old.waitForNewConnection(15000)) << "the restarted viewer never found the guard held";
    old.close();

    ASSERT_TRUE(restarted->waitForFinished(15000));
    EXPECT_EQ(restarted->exitCode(), 0) << restarted->readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(newDump)) << "the restarted viewer gave up instead of waiting";
}

}  // namespace
