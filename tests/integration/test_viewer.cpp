// The viewer end to end: a fixture manual packed with quirectl, the viewer
// started on it with a script, the state dump read back.

#include "base/SettingsStore.h"
#include "integration/ViewerRun.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QThread>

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

    TempDir dir;
    QString archive, settings;
    ViewerResult result;
};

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
    SettingsStore::setFileName(settings);
    SettingsStore::writeString(key, QStringLiteral("favorite_0"), QStringLiteral("B=b.htm"));
    SettingsStore::writeString(key, QStringLiteral("favorite_1"), QStringLiteral("A=a.htm"));
    SettingsStore::sync();
    SettingsStore::setFileName(QString());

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
    };
    for (const FailingScript &c : cases) {
        run(QString::fromUtf8(c.script), 0);
        EXPECT_EQ(result.exitCode, 3) << c.script;
        EXPECT_TRUE(result.stderrText.contains(QString::fromUtf8(c.expected)))
            << c.script << " gave: " << result.stderrText.toStdString();
    }
}

TEST_F(Viewer, ASecondViewerEndsSilentlyWhileTheFirstRuns) {
    const QString started = dir.path() + QStringLiteral("first.json");
    const QString firstScript = dir.write(QStringLiteral("first.txt"),
                                          (QStringLiteral("dump ") + started + QStringLiteral("\nwait 4000\nquit\n")).toUtf8());
    QProcess first;
    first.setProcessEnvironment(viewerEnvironment(settings));
    first.start(QStringLiteral(QUIRE_PATH), {QStringLiteral("--archive"), archive, QStringLiteral("--script"), firstScript});
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(started) && clock.elapsed() < 10000)
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(started)) << "the first viewer never ran its script";

    const QString secondDump = dir.path() + QStringLiteral("second.json");
    const QString secondScript = dir.write(QStringLiteral("second.txt"), (QStringLiteral("dump ") + secondDump + QStringLiteral("\n")).toUtf8());
    QProcess second;
    second.setProcessEnvironment(viewerEnvironment(settings));
    second.start(QStringLiteral(QUIRE_PATH), {QStringLiteral("--archive"), archive, QStringLiteral("--script"), secondScript});
    clock.restart();
    ASSERT_TRUE(second.waitForFinished(3000));
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(second.readAllStandardError().isEmpty());
    EXPECT_FALSE(QFile::exists(secondDump));
    EXPECT_FALSE(first.waitForFinished(0)) << "the first viewer ended too";

    first.terminate();
    first.waitForFinished(10000);
}

TEST_F(Viewer, ARestartedViewerWaitsForTheOldOneToLetGo) {
    // Ctrl+Alt+Q starts the new copy while the old one still holds the guard.
    const QString started = dir.path() + QStringLiteral("old.json");
    const QString oldScript = dir.write(QStringLiteral("old.txt"),
                                        (QStringLiteral("dump ") + started + QStringLiteral("\nwait 1000\nquit\n")).toUtf8());
    QProcess old;
    old.setProcessEnvironment(viewerEnvironment(settings));
    old.start(QStringLiteral(QUIRE_PATH), {QStringLiteral("--archive"), archive, QStringLiteral("--script"), oldScript});
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(started) && clock.elapsed() < 10000)
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(started)) << "the old viewer never ran its script";

    const QString newDump = dir.path() + QStringLiteral("new.json");
    const QString newScript = dir.write(QStringLiteral("new.txt"), (QStringLiteral("dump ") + newDump + QStringLiteral("\n")).toUtf8());
    QProcess restarted;
    QProcessEnvironment environment = viewerEnvironment(settings);
    environment.insert(QStringLiteral("QUIRE_RESTARTED"), QStringLiteral("1"));
    restarted.setProcessEnvironment(environment);
    restarted.start(QStringLiteral(QUIRE_PATH), {QStringLiteral("--archive"), archive, QStringLiteral("--script"), newScript});
    ASSERT_TRUE(restarted.waitForFinished(15000));
    EXPECT_EQ(restarted.exitCode(), 0);
    EXPECT_TRUE(old.waitForFinished(5000));
    EXPECT_TRUE(QFile::exists(newDump)) << "the restarted viewer gave up instead of waiting";
}

}  // namespace
