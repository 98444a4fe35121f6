// Reading the bundled sample manual end to end: the viewer runs on the
// packed sample with a script, and the state dumps show what a reader would
// see: the page and its history, the contents tree following it, where each
// kind of link leads, and the rules of the settings window's input controls.

#include "integration/SampleManualTest.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

namespace {

// Runs the viewer on the packed sample manual under scripts and checks, from the JSON state dumps,
// what a reader would see. That covers the page shown and its history, the contents tree following
// it, the history and favorites menus, and where each kind of link leads. It also covers a page
// request sent from a second process and the settings window's input rules. The Reading fixture's
// static helpers each pull one control or value out of a dump, mostly from the structure named by
// kShow, so a test only states expected values; kInputs names the settings window's structure.
// Each run() call asks for as many dumps as its script writes, and each test asserts the exit code
// before reading them.
const QString kShow = QStringLiteral("struct_show.txt");
const QString kInputs = QStringLiteral("struct_inputs.txt");

class Reading : public SampleManualTest {
protected:
    // view and tree return the html_see and tree controls of the reading page from a dump; the
    // readers below take single keys from view.
    static QJsonObject view(const QJsonObject &dump) { return object(dump, kShow, QStringLiteral("html_see")); }
    static QJsonObject tree(const QJsonObject &dump) { return object(dump, kShow, QStringLiteral("tree")); }

    static QString currentFile(const QJsonObject &dump) { return view(dump)[QStringLiteral("currentFile")].toString(); }
    // historyFiles lists each history entry's file in the order the dump gives them, so its size
    // is the history's length.
    static QStringList historyFiles(const QJsonObject &dump) {
        QStringList files;
        for (const QJsonValue &entry : view(dump)[QStringLiteral("history")].toArray())
            files.append(entry[QStringLiteral("file")].toString());
        return files;
    }
    // Each reader has its own fallback for a missing key: -1 here, -2 for activePage and -3 for
    // pageOf, so comparing activePage with pageOf can never pass on two missing values.
    static int historyIndex(const QJsonObject &dump) { return view(dump)[QStringLiteral("historyIndex")].toInt(-1); }

    // shown joins every message text with '|' into a std::string, so a run without messages
    // compares equal to "" and a failure prints them all.
    static std::string shown(const QJsonObject &dump) {
        return messageTexts(dump).join(QLatin1Char('|')).toStdString();
    }
    // Only messages of kind error are joined.
    static QString errorsOf(const QJsonObject &dump) { return messageTexts(dump, QStringLiteral("error")).join(QLatin1Char('|')); }
    static int activePage(const QJsonObject &dump) {
        // The main window comes first in the windows array; its activePage is compared with an
        // interpreter's pageIndex to tell which structure file's page is on screen.
        return dump[QStringLiteral("windows")][0][QStringLiteral("activePage")].toInt(-2);
    }
    static int pageOf(const QJsonObject &dump, const QString &file) {
        return interpreterOf(dump, file)[QStringLiteral("pageIndex")].toInt(-3);
    }
    // The captions of the windows shown besides the main one (the search
    // window lives hidden for the whole run).
    static QStringList otherWindows(const QJsonObject &dump) {
        QStringList captions;
        const QJsonArray windows = dump[QStringLiteral("windows")].toArray();
        // Starting at 1 skips the main window, and hidden windows are not counted.
        for (qsizetype i = 1; i < windows.size(); ++i)
            if (windows[i][QStringLiteral("visible")].toBool())
                captions.append(windows[i][QStringLiteral("caption")].toString());
        return captions;
    }
    // One html_load action per page, in the order given, with no wait between them.
    static QString loads(const QStringList &pages) {
        QString script;
        for (const QString &page : pages)
            script += QStringLiteral("action struct_show.txt html_load*html_see*%1\n").arg(page);
        return script;
    }
};

// Pages in the order the contents tree lists them; more than the history holds.
const QStringList kPages = {
    QStringLiteral("pages\\intro.htm"),          QStringLiteral("pages\\specs.htm"),
    QStringLiteral("pages\\layout.htm"),         QStringLiteral("pages\\safety.htm"),
    QStringLiteral("pages\\safety_clothes.htm"), QStringLiteral("pages\\safety_ice.htm"),
    QStringLiteral("pages\\controls.htm"),       QStringLiteral("pages\\dashboard.htm"),
    QStringLiteral("pages\\engine.htm"),         QStringLiteral("pages\\engine_cooling.htm"),
    QStringLiteral("pages\\engine_oil.htm"),     QStringLiteral("pages\\engine_plugs.htm"),
    QStringLiteral("pages\\engine_breakin.htm"), QStringLiteral("pages\\variator.htm"),
    QStringLiteral("pages\\variator_belt.htm"),  QStringLiteral("pages\\gearbox.htm"),
    QStringLiteral("pages\\track.htm"),          QStringLiteral("pages\\track_tension.htm"),
    QStringLiteral("pages\\suspension.htm"),     QStringLiteral("pages\\skis.htm"),
    QStringLiteral("pages\\steering.htm"),       QStringLiteral("pages\\brakes.htm"),
};

TEST_F(Reading, TheBookOpensOnItsTitlePageWithTheTreeAndNoComplaints) {
    // but_read opens the reading page, and one dump is taken once the viewer is idle.
    const auto dumps = run(QStringLiteral("click struct_main.txt but_read\nwait idle\ndump DUMP1\n"), 1);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    const QJsonObject dump = dumps[0];
    EXPECT_EQ(activePage(dump), pageOf(dump, kShow));
    EXPECT_TRUE(isPage(currentFile(dump), QStringLiteral("index.htm"))) << currentFile(dump).toStdString();
    // Every type in the viewer's structure file is built by now.
    for (const QJsonValue &object : interpreterOf(dump, kShow)[QStringLiteral("objects")].toArray())
        EXPECT_FALSE(object[QStringLiteral("notBuiltYet")].toBool()) << object[QStringLiteral("name")].toString().toStdString();
    EXPECT_GT(tree(dump)[QStringLiteral("nodeCount")].toInt(), 40);
    // Neither a message nor an error may appear on opening.
    EXPECT_EQ(shown(dump), "");
    EXPECT_EQ(errorsOf(dump), QString());
}

TEST_F(Reading, BackForwardReloadAndTheTwentyPageLimit) {
    // Three loads after the title page give index, intro, specs and layout. Alt+Left and then
    // html_back step back twice to intro, Alt+Right steps forward once to specs, and loading
    // safety_ice there drops layout.
    const auto dumps = run(QStringLiteral("click struct_main.txt but_read\nwait idle\n") +
                               loads(kPages.mid(0, 3)) +
                               QStringLiteral("dump DUMP1\n"
                                              "key main Alt+Left\n"
                                              "action struct_show.txt html_back*html_see\n"
                                              "dump DUMP2\n"
                                              "key main Alt+Right\n"
                                              "dump DUMP3\n") +
                               // a new page while an older one shows drops the newer entries
                               loads({kPages[5]}) +
                               QStringLiteral("dump DUMP4\n") +
                               // the same page again adds nothing
                               loads({kPages[5]}) +
                               QStringLiteral("dump DUMP5\n"
                                              "action struct_show.txt html_load*html_see*pages\\no_such_page.htm\n"
                                              "dump DUMP6\n") +
                               loads(kPages) + QStringLiteral("wait idle\ndump DUMP7\n"
                                                              "action struct_show.txt html_go_history*html_see*19\n"
                                                              "dump DUMP8\n"),
                           8);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();

    // Index 0 is the page shown; older pages follow.
    struct Expect {
        // dump is a zero-based index into dumps; count is the history's length.
        int dump;
        const char *current;
        int index;
        int count;
    };
    // Worked numbers for the last two rows: four entries plus 22 loads make 26, kept to 20 with
    // brakes (kPages[21]) newest; html_go_history 19 counts back 19 from it to kPages[2], layout.
    const Expect expects[] = {
        {0, "pages\\layout.htm", 0, 4},  // index.htm, intro, specs, layout
        {1, "pages\\intro.htm", 2, 4},
        {2, "pages\\specs.htm", 1, 4},
        {3, "pages\\safety_ice.htm", 0, 4},  // safety_ice, specs, intro, index: layout was dropped
        {4, "pages\\safety_ice.htm", 0, 4},
        {5, "pages\\safety_ice.htm", 0, 4},  // a missing page leaves the view as it was
        {6, "pages\\brakes.htm", 0, 20},
        {7, "pages\\layout.htm", 19, 20},  // the oldest kept is the 20th from the newest
    };
    for (const Expect &e : expects) {
        SCOPED_TRACE(e.dump + 1);
        const QJsonObject &dump = dumps[e.dump];
        EXPECT_TRUE(isPage(currentFile(dump), QString::fromUtf8(e.current))) << currentFile(dump).toStdString();
        EXPECT_EQ(historyIndex(dump), e.index);
        EXPECT_EQ(historyFiles(dump).size(), e.count);
    }
    // value(1) is the entry just older than the page shown: specs, which was showing when
    // safety_ice was loaded; value() gives an empty string if the list is shorter.
    EXPECT_TRUE(isPage(historyFiles(dumps[3]).value(1), kPages[1]));
    // The missing page is reported exactly once, under the name it was asked for.
    EXPECT_EQ(messageTexts(dumps[5]).filter(QStringLiteral("Не найден файл: pages\\no_such_page.htm")).size(), 1)
        << shown(dumps[5]);
}

TEST_F(Reading, TheTitleLabelAndTheTreeFollowThePage) {
    const auto dumps = run(QStringLiteral("click struct_main.txt but_read\nwait idle\n"
                                          "action struct_show.txt html_load*html_see*pages\\brakes_parking.htm\n"
                                          "dump DUMP1\n"
                                          // "tree_go" selects without running the tree's action
                                          "action struct_show.txt tree_go*tree*pages\\engine.htm\n"
                                          "dump DUMP2\n"),
                           2);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    // A direct load sets the title label and selects the tree node whose link is that page.
    EXPECT_EQ(object(dumps[0], kShow, QStringLiteral("label_html"))[QStringLiteral("caption")].toString(),
              QStringLiteral("Стояночный тормоз"));
    EXPECT_EQ(tree(dumps[0])[QStringLiteral("selected")].toString(), QStringLiteral("Стояночный тормоз"));
    EXPECT_EQ(tree(dumps[0])[QStringLiteral("selectedLink")].toString(), QStringLiteral("pages\\brakes_parking.htm"));

    // After tree_go the selection is on the engine node, while brakes_parking stays shown.
    EXPECT_EQ(tree(dumps[1])[QStringLiteral("selected")].toString(), QStringLiteral("Двигатель"));
    EXPECT_TRUE(isPage(currentFile(dumps[1]), QStringLiteral("pages\\brakes_parking.htm")));
}

TEST_F(Reading, TreeNextPreviousAndItsOwnHistory) {
    // These are the html_load actions the tree records for the two brake pages, compared with its
    // historyActions.
    const QString parking = QStringLiteral("html_load*html_see*pages\\brakes_parking.htm");
    const QString fluid = QStringLiteral("html_load*html_see*pages\\brakes_fluid.htm");
    const auto dumps = run(QStringLiteral("click struct_main.txt but_read\nwait idle\n"
                                          "action struct_show.txt html_load*html_see*pages\\brakes_parking.htm\n"
                                          "click struct_show.txt but_next\n"
                                          "wait idle\n"
                                          "dump DUMP1\n"
                                          "action struct_show.txt tree_back*tree\n"
                                          "dump DUMP2\n"
                                          "action struct_show.txt tree_forward*tree\n"
                                          "dump DUMP3\n"
                                          "action struct_show.txt tree_go*tree*pages\\links.htm\n"
                                          "dump DUMP4\n"),
                           4);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    struct Expect {
        const char *selected;
        const char *page;
        int historyPos;
        QStringList actions;  // oldest first
    };
    // historyPos counts back from the newest action while actions are listed oldest first, so pos
    // 1 in {parking, fluid} is parking. but_next recorded fluid after parking. tree_go to
    // links.htm adds its action to the tree's history yet leaves brakes_fluid on screen.
    const Expect expects[] = {
        {"Тормозная жидкость", "pages\\brakes_fluid.htm", 0, {parking, fluid}},
        {"Стояночный тормоз", "pages\\brakes_parking.htm", 1, {parking, fluid}},
        {"Тормозная жидкость", "pages\\brakes_fluid.htm", 0, {parking, fluid}},
        {"Ссылки и документы", "pages\\brakes_fluid.htm", 0,
         {parking, fluid, QStringLiteral("html_load*html_see*pages\\links.htm")}},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        const QJsonObject t = tree(dumps[i]);
        EXPECT_EQ(t[QStringLiteral("selected")].toString(), QString::fromUtf8(expects[i].selected));
        EXPECT_TRUE(isPage(currentFile(dumps[i]), QString::fromUtf8(expects[i].page))) << currentFile(dumps[i]).toStdString();
        EXPECT_EQ(t[QStringLiteral("historyPos")].toInt(-1), expects[i].historyPos);
        EXPECT_EQ(t[QStringLiteral("historyActions")].toVariant().toStringList(), expects[i].actions);
    }
    // The last node of the contents has no next one.
    EXPECT_FALSE(object(dumps[3], kShow, QStringLiteral("but_next"))[QStringLiteral("enabled")].toBool(true));
    EXPECT_TRUE(object(dumps[3], kShow, QStringLiteral("but_prev"))[QStringLiteral("enabled")].toBool());
    // In the first dump the brakes_fluid node is not the last node, so next is on.
    EXPECT_TRUE(object(dumps[0], kShow, QStringLiteral("but_next"))[QStringLiteral("enabled")].toBool());
}

TEST_F(Reading, HistoryMenusListThePagesAndGoThere) {
    // Three loads leave layout shown with three older entries; menu_show opens the back button's
    // history menu, and each menu line picks an item by its caption.
    const auto dumps = run(QStringLiteral("click struct_main.txt but_read\nwait idle\n") + loads(kPages.mid(0, 3)) +
                               QStringLiteral("action struct_show.txt menu_show*menu_hist_back*but_back\n"
                                              "wait idle\n"
                                              "dump DUMP1\n"
                                              "menu Введение\n"
                                              "wait idle\n"
                                              "dump DUMP2\n"
                                              "action struct_show.txt menu_show*menu_hist_forward*but_forward\n"
                                              "wait idle\n"
                                              "dump DUMP3\n"
                                              "menu Общее устройство\n"
                                              "wait idle\n"
                                              "dump DUMP4\n"),
                           4);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    auto captions = [](const QJsonObject &dump, const char *menu) {
        QStringList list;
        for (const QJsonValue &item : object(dump, kShow, QString::fromUtf8(menu))[QStringLiteral("items")].toArray())
            list.append(item[QStringLiteral("caption")].toString());
        return list;
    };
    // Older pages, the newest of them first; then, from the oldest, the newer ones.
    EXPECT_EQ(captions(dumps[0], "menu_hist_back"),
              QStringList({QStringLiteral("Технические характеристики"), QStringLiteral("Введение"),
                           QStringLiteral("Снегоход «Полярник-М». Руководство по эксплуатации")}));
    // Choosing Введение from the back menu shows intro; the forward menu then lists both newer
    // pages, so moving within the history keeps them.
    EXPECT_TRUE(isPage(currentFile(dumps[1]), kPages[0]));
    EXPECT_EQ(captions(dumps[2], "menu_hist_forward"),
              QStringList({QStringLiteral("Общее устройство"), QStringLiteral("Технические характеристики")}));
    EXPECT_TRUE(isPage(currentFile(dumps[3]), kPages[2]));
    // Choosing the forward item for layout returns to the newest entry, index 0.
    EXPECT_EQ(historyIndex(dumps[3]), 0);
}

TEST_F(Reading, ATreeFavoriteIsListedChosenAndRemoved) {
    const QString brakes = QStringLiteral("html_load*html_see*pages\\brakes.htm");
    // Adds the selected tree node (brakes) as a favorite and moves to intro. It then picks the
    // favorite by caption from the menu that the favorites button opens, and menu_del_favore
    // removes it by its action.
    const auto dumps = run(QStringLiteral("click struct_main.txt but_read\nwait idle\n"
                                          "action struct_show.txt html_load*html_see*pages\\brakes.htm\n"
                                          "action struct_show.txt tree_add_favorite*tree\n"
                                          "action struct_show.txt html_load*html_see*pages\\intro.htm\n"
                                          "click struct_show.txt but_favorites\n"
                                          "wait idle\n"
                                          "menu Тормозная система\n"
                                          "wait idle\n"
                                          "dump DUMP1\n"
                                          "action struct_show.txt menu_del_favore*html_load*html_see*pages\\brakes.htm\n"
                                          "dump DUMP2\n"),
                           2);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    // Only items with a non-empty link are kept, each as caption=action, so items without a link
    // are left out.
    auto favorites = [](const QJsonObject &dump) {
        QStringList list;
        for (const QJsonValue &item : object(dump, kShow, QStringLiteral("menu_favorites"))[QStringLiteral("items")].toArray())
            if (!item[QStringLiteral("link")].toString().isEmpty())
                list.append(item[QStringLiteral("caption")].toString() + QLatin1Char('=') + item[QStringLiteral("action")].toString());
        return list;
    };
    // The entry keeps the tree's action; the menu runs it as it is.
    EXPECT_EQ(favorites(dumps[0]), QStringList({QStringLiteral("Тормозная система=") + brakes}));
    EXPECT_TRUE(isPage(currentFile(dumps[0]), QStringLiteral("pages\\brakes.htm"))) << currentFile(dumps[0]).toStdString();
    // After removal no linked item remains and no error was reported.
    EXPECT_EQ(favorites(dumps[1]), QStringList());
    EXPECT_EQ(errorsOf(dumps[1]), QString());
}

// Links of links.htm in page order: each run focuses the page, moves to the
// link with Tab and follows it with Enter, as a reader at the keyboard would.
TEST_F(Reading, EachKindOfLinkGoesWhereItShould) {
    // Tab on html_see focuses the page, and each further link takes one more Tab on main, so link
    // 3 gets three Tabs in all before Return.
    auto follow = [](int link) {
        QString script = QStringLiteral("click struct_main.txt but_read\nwait idle\n"
                                        "action struct_show.txt html_load*html_see*pages\\links.htm\n"
                                        "wait idle\n"
                                        "key struct_show.txt html_see Tab\n");
        for (int i = 1; i < link; ++i)
            script += QStringLiteral("key main Tab\n");
        return script + QStringLiteral("key main Return\nwait idle\ndump DUMP1\n");
    };
    struct Case {
        int link;
        const char *what;
    };
    const Case cases[] = {
        {1, "$go_main_menu"}, {2, "$test"}, {3, "picture"}, {4, "picture with caption"}, {5, "page#anchor"}, {6, "$html_load"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is a fresh run; after the link, Esc goes to the active window and a second
        // dump follows, which only the captioned-picture case reads.
        const auto dumps = run(follow(c.link) + QStringLiteral("key active Esc\nwait idle\ndump DUMP2\n"), 2);
        ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
        const QJsonObject &dump = dumps[0];
        switch (c.link) {
        case 1:  // handed to the main window, which shows the main menu
            // The main window's structure file must be the active page, with no message shown.
            EXPECT_EQ(activePage(dump), pageOf(dump, QStringLiteral("struct_main.txt")));
            EXPECT_EQ(shown(dump), "");
            break;
        case 2:
            // The command link reports its text as one message and leaves links.htm shown.
            EXPECT_EQ(shown(dump), "Ссылка*команда");
            EXPECT_TRUE(isPage(currentFile(dump), QStringLiteral("pages\\links.htm")));
            break;
        case 3:  // the picture viewer is open, modal, over the page that stays
            EXPECT_EQ(otherWindows(dump), QStringList({QStringLiteral("Увеличенное изображение")}));
            EXPECT_TRUE(isPage(currentFile(dump), QStringLiteral("pages\\links.htm")));
            break;
        case 4:  // img\track.cap names the window
            EXPECT_EQ(otherWindows(dump), QStringList({QStringLiteral("Проверка натяжения гусеницы")}));
            EXPECT_EQ(otherWindows(dumps[1]), QStringList()) << "Esc closes the picture viewer";
            break;
        case 5:
            // The linked page opens and the tree selects its node.
            EXPECT_TRUE(isPage(currentFile(dump), QStringLiteral("pages\\brakes.htm"))) << currentFile(dump).toStdString();
            EXPECT_EQ(tree(dump)[QStringLiteral("selected")].toString(), QStringLiteral("Тормозная система"));
            break;
        case 6:
            // The $html_load link opens the glossary, and the tree follows it.
            EXPECT_TRUE(isPage(currentFile(dump), QStringLiteral("pages\\glossary.htm"))) << currentFile(dump).toStdString();
            EXPECT_EQ(tree(dump)[QStringLiteral("selected")].toString(), QStringLiteral("Словарь терминов"));
            break;
        }
    }
}

// The reply to a request of code 0 is checked by the shell's tests; here the
// page it names shows, with the contents tree on it. The script waits for
// the tree to follow the page, the last thing the request does.
TEST_F(Reading, APageRequestFromAnotherProgramShowsThePageInTheTree) {
    // dir.write saves the script and returns its path; the script waits up to 30 s for the tree to
    // select track_tension, then writes its dump to dumpFile(1).
    const QString script = dir.write(
        QStringLiteral("script.txt"),
        QStringLiteral("wait until struct_show.txt tree selectedLink pages\\track_tension.htm timeout 30000\ndump %1\n")
            .arg(dumpFile(1))
            .toUtf8());
    QProcess viewer;
    // The viewer and every client get the same environment, built from settings.
    viewer.setProcessEnvironment(viewerEnvironment(settings));
    viewer.start(QStringLiteral(QUIRE_PATH), {QStringLiteral("--archive"), archive, QStringLiteral("--script"), script});
    ASSERT_TRUE(viewer.waitForStarted(10000));

    QByteArray reply;
    const QDeadlineTimer deadline(20000);
    // Retries the request until a client prints something, the 20-second deadline passes or the
    // viewer stops running. A new client process runs for each attempt, with a 200 ms pause after
    // an empty reply.
    while (reply.isEmpty() && !deadline.hasExpired() && viewer.state() == QProcess::Running) {
        QProcess client;
        client.setProcessEnvironment(viewerEnvironment(settings));
        client.start(QStringLiteral(QUIRE_PATH),
                     {QStringLiteral("--request"), QStringLiteral("0"), QStringLiteral("pages\\track_tension.htm")});
        // Each client gets 5 s; its standard output, trimmed of whitespace, is the reply.
        client.waitForFinished(5000);
        reply = client.readAllStandardOutput().trimmed();
        if (reply.isEmpty())
            QThread::msleep(200);
    }
    // The viewer must end within 40 s, and its script dumps only once the tree follows the page.
    ASSERT_TRUE(viewer.waitForFinished(40000));
    EXPECT_EQ(viewer.exitCode(), 0) << viewer.readAllStandardError().toStdString();
    // The reply is compared byte for byte with the expected text.
    EXPECT_EQ(reply, QByteArray("1690"));
    // The dump was written by the viewer's own script, not by run(), so it is read from its file.
    const QJsonObject dump = readDump(dumpFile(1));
    EXPECT_EQ(activePage(dump), pageOf(dump, kShow));
    EXPECT_TRUE(isPage(currentFile(dump), QStringLiteral("pages\\track_tension.htm"))) << currentFile(dump).toStdString();
    EXPECT_EQ(tree(dump)[QStringLiteral("selected")].toString(), QStringLiteral("Натяжение гусеницы"));
}

TEST_F(Reading, TheSettingsWindowKeepsTheRulesOfItsInputControls) {
    // edit_next gets 3, then edit_km gets 1x-5, of which only the digits stay; selecting all of
    // edit_next and typing 2 puts a value below the mileage.
    const auto dumps = run(QStringLiteral("click struct_main.txt but_inputs\n"
                                          "wait idle\n"
                                          "dump DUMP1\n"
                                          // digits only; the mileage is the least the next service can be
                                          "type struct_inputs.txt edit_next 3\n"
                                          "type struct_inputs.txt edit_km 1x-5,\n"
                                          "key struct_inputs.txt edit_km Return\n"
                                          "key struct_inputs.txt edit_next Ctrl+A\n"
                                          "type struct_inputs.txt edit_next 2\n"
                                          // the check box switches its controls and says its state
                                          "click struct_inputs.txt check_heat\n"
                                          "click struct_inputs.txt r_pair\n"
                                          "key struct_inputs.txt spin_people Up\n"
                                          "key struct_inputs.txt spin_people Up\n"
                                          "key struct_inputs.txt spin_people Up\n"
                                          "click struct_inputs.txt but_check_all\n"
                                          "action struct_inputs.txt treeex_go*checklist*pages\\battery.htm\n"
                                          "key struct_inputs.txt checklist Space\n"
                                          "wait idle\n"
                                          "dump DUMP2\n"
                                          "click struct_inputs.txt check_heat\n"
                                          "click struct_inputs.txt but_fuel_season\n"
                                          "wait idle\n"
                                          "dump DUMP3\n"
                                          "click struct_inputs.txt but_close\n"
                                          "wait idle\n"
                                          "dump DUMP4\n"),
                           4);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    // in(n, name) reads a control of struct_inputs.txt from the nth dump, counting from 0.
    auto in = [&](int dump, const char *name) { return object(dumps[dump], kInputs, QString::fromUtf8(name)); };
    // values lists each item as caption=value, so an item without a value ends in '=', as with the
    // fourth interval below.
    auto values = [](const QJsonObject &control) {
        QStringList list;
        for (const QJsonValue &item : control[QStringLiteral("items")].toArray())
            list.append(item[QStringLiteral("caption")].toString() + QLatin1Char('=') + item[QStringLiteral("value")].toString());
        return list;
    };

    // As opened: every control built, the first fuel chosen, the heater's controls off.
    for (const QJsonValue &object : interpreterOf(dumps[0], kInputs)[QStringLiteral("objects")].toArray())
        EXPECT_FALSE(object[QStringLiteral("notBuiltYet")].toBool()) << object[QStringLiteral("name")].toString().toStdString();
    EXPECT_EQ(in(0, "combo_fuel")[QStringLiteral("selectedValue")].toString(), QStringLiteral("pages\\fuel.htm"));
    EXPECT_EQ(values(in(0, "list_intervals")).value(3), QStringLiteral("Ремень вариатора — по износу="));
    EXPECT_FALSE(in(0, "track_heat")[QStringLiteral("enabled")].toBool(true));
    EXPECT_TRUE(in(0, "r_solo")[QStringLiteral("checked")].toBool());
    EXPECT_EQ(in(0, "spin_people")[QStringLiteral("value")].toInt(), 1);

    // From 1x-5, only 1 and 5 are kept.
    EXPECT_EQ(in(1, "edit_km")[QStringLiteral("text")].toString(), QStringLiteral("15"));
    // raised to the mileage, and put back when typed lower
    EXPECT_EQ(in(1, "edit_next")[QStringLiteral("text")].toString(), QStringLiteral("15"));
    EXPECT_TRUE(in(1, "check_heat")[QStringLiteral("checked")].toBool());
    EXPECT_TRUE(in(1, "track_heat")[QStringLiteral("enabled")].toBool());
    EXPECT_TRUE(in(1, "label_heat")[QStringLiteral("enabled")].toBool());
    // Clicking r_pair takes the check off r_solo; three Up presses on spin_people leave it at 2.
    EXPECT_TRUE(in(1, "r_pair")[QStringLiteral("checked")].toBool());
    EXPECT_FALSE(in(1, "r_solo")[QStringLiteral("checked")].toBool(true));
    EXPECT_EQ(in(1, "spin_people")[QStringLiteral("value")].toInt(), 2);
    // Counts the checklist's boxes; any box that is off must be Батарея's.
    int checked = 0, unchecked = 0;
    for (const QJsonValue &check : in(1, "checklist")[QStringLiteral("checks")].toArray()) {
        const bool on = check[QStringLiteral("checked")].toBool();
        (on ? checked : unchecked)++;
        if (!on) {
            EXPECT_EQ(check[QStringLiteral("caption")].toString(), QStringLiteral("Батарея"));
        }
    }
    EXPECT_EQ(checked, 7);  // headings carry no box; the space bar took Батарея's off
    EXPECT_EQ(unchecked, 1);
    // The space bar acted on the item that treeex_go selected.
    EXPECT_EQ(in(1, "checklist")[QStringLiteral("selected")].toString(), QStringLiteral("Батарея"));
    const QStringList said = messageTexts(dumps[1]);
    // Each of these messages is a caption and a value joined by '*', and each must be among those
    // shown.
    EXPECT_TRUE(said.contains(QStringLiteral("Пробег*записан"))) << shown(dumps[1]);
    EXPECT_TRUE(said.contains(QStringLiteral("Подогрев*1"))) << shown(dumps[1]);
    EXPECT_TRUE(said.contains(QStringLiteral("Проверка*pages\\battery.htm"))) << shown(dumps[1]);
    EXPECT_FALSE(said.filter(QStringLiteral("Загрузка")).size()) << "a radio button's action runs by nothing";

    // The second click on check_heat turns the heater controls off again and reports 0.
    EXPECT_FALSE(in(2, "track_heat")[QStringLiteral("enabled")].toBool(true));
    EXPECT_TRUE(messageTexts(dumps[2]).contains(QStringLiteral("Подогрев*0"))) << shown(dumps[2]);
    // combo_load fills the list anew and chooses its first item
    EXPECT_EQ(values(in(2, "combo_fuel")),
              QStringList({QStringLiteral("Зима (от -45 до -10 °C)=winter"), QStringLiteral("Весна (от -10 до +5 °C)=spring")}));
    // but_fuel_season gave the combo two season items.
    EXPECT_EQ(in(2, "combo_fuel")[QStringLiteral("selectedValue")].toString(), QStringLiteral("winter"));
    // After but_close the window's interpreter is gone, so interpreterOf gives an empty object.
    EXPECT_TRUE(interpreterOf(dumps[3], kInputs).isEmpty());
    EXPECT_EQ(errorsOf(dumps[3]), QString());
}

}  // namespace
