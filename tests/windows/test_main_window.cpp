/*
 * Exercises TfrmMain against a small archive built in memory: the state at start, action words on
 * the main and show pages, the about dialog's modal run, requests from another program arriving
 * over a local socket or by direct call, closing, a damaged archive and requests for files outside
 * the manual. The fixture builds the archive from three interface descriptions plus the shared
 * search structure, writes it into a temporary folder, sets the process state to that folder and
 * only then creates the window from the archive's path. Messages the window would show end up in
 * the RecordingUi member's list, and most checks compare that list. Modal runs are driven by short
 * timers that poll QApplication::activeModalWidget and close the dialog once it is the modal one.
 */
#include "windows/MainWindow.h"

#include "archive/Archive.h"
#include "archive/ArchiveWriter.h"
#include "base/SystemUtils.h"
#include "controls/SkButtons.h"
#include "controls/SkLabel.h"
#include "interpreter/SkStract.h"
#include "shell/InstanceGuard.h"
#include "support/AuthorText.h"
#include "support/FakeSystem.h"
#include "support/ProcessState.h"
#include "support/RecordingUi.h"
#include "support/SearchFixture.h"
#include "support/ShellTestSupport.h"
#include "support/TempDir.h"
#include "support/TestPictures.h"
#include "views/HtmlViewer.h"
#include "views/SkHtml.h"
#include "windows/AboutWindow.h"
#include "windows/PreviewWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The main page's description, stored as struct_main.txt after passing through structure(): a form
// with a caption and size, and one label.
const char *const kMain = R"([main]
type=form
caption=Главное меню
width=400
height=300

[title]
type=label
caption=Руководство
)";

// The show page's description: a tree that starts hidden, two speed buttons whose visibility
// visible_but_tree toggles (the hide button also starts hidden), and label_html, whose caption the
// first test expects to find emptied once the window is up.
const char *const kShow = R"([main]
type=form

[tree]
type=tree
align=left
width=100
visible=0

[but_tree_open]
type=sp_button
action=tree_open

[but_tree_hide]
type=sp_button
visible=0
action=tree_hide

[label_html]
type=label
caption=Будет очищено
)";

// A dialog form that Esc closes, with one label whose caption the about test reads while the
// dialog runs modally.
const char *const kAbout = R"([about]
type=form
dialog=1
esc_close=1

[about_text]
type=label
caption=О программе
)";

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The archive holds three structure files from this test plus the minimal search
        // structure; restart writes it again under the same name.
        const QByteArray archive = ArchiveWriter::build({
            {"struct_main.txt", structure(kMain)},
            {"struct_show.txt", structure(kShow)},
            {"struct_about.txt", structure(kAbout)},
            {"struct_search.txt", QByteArray(kMinimalSearchStructure)},
        });
        archivePath = dir.write(QStringLiteral("interface.dat"), archive);
        // The process state is set to the temporary folder before the window is built from the
        // archive, and it lives in an optional so TearDown can end it and SetUp can start a new
        // one.
        state.emplace(dir.path());
        window = std::make_unique<TfrmMain>(archivePath);
        // The shell sets the same hook to this user's companion.
        window->AskCompanionToClose = [name = companionName] { askCompanionToClose(name); };
    }
    void TearDown() override {
        // The window goes before the process state it was built under, the reverse of SetUp's
        // order.
        window.reset();
        state.reset();
    }
    // A fresh window for the next case of a table.
    const QString companionName = testSocketName(QStringLiteral("companion"));
    // Each table case that depends on state kept by the window calls this, so it starts from the
    // same window and archive as the first case.
    void restart() {
        TearDown();
        SetUp();
    }
    // Which page shows is told by comparing the window's current page with the page index each
    // interpreter got.
    bool showPageShows() const { return window->currentPage() == window->ShowStract->PageIndex; }
    bool mainPageShows() const { return window->currentPage() == window->MainStract->PageIndex; }
    QWidget *showWidget(const char *name) const {
        // Error reporting is off only for the lookup and back on afterwards, so a name the show
        // page lacks yields null; callers assert on the result.
        window->ShowStract->ReportErrors = false;
        auto *widget = qobject_cast<QWidget *>(window->ShowStract->GetControl(QString::fromLatin1(name)));
        window->ShowStract->ReportErrors = true;
        return widget;
    }

    TempDir dir;
    QString archivePath;
    RecordingUi ui;
    std::optional<ScopedProcessState> state;
    std::unique_ptr<TfrmMain> window;
};

}  // namespace

// At start nothing has been shown, both interpreters exist on different pages, the main page is
// current, and label_html is empty though its description gives it a caption.
TEST_F(MainWindowTest, StartsOnTheMainMenuWithTheShowLabelEmptied) {
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();
    ASSERT_NE(window->MainStract, nullptr);
    ASSERT_NE(window->ShowStract, nullptr);
    EXPECT_NE(window->MainStract->PageIndex, window->ShowStract->PageIndex);
    EXPECT_TRUE(mainPageShows());
    TSkLabel *label = window->ShowStract->Get<TSkLabel>(QStringLiteral("label_html"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString());
}

TEST_F(MainWindowTest, GoMainSwitchesToTheShowPageAndRunsTheRestThere) {
    // go_main alone only switches pages and shows nothing.
    window->MainAction({QStringLiteral("go_main")});
    EXPECT_TRUE(showPageShows());
    EXPECT_TRUE(ui.messages.isEmpty());

    window->ShowAction({QStringLiteral("go_main_menu")});
    EXPECT_TRUE(mainPageShows());

    // The rest runs as an action text: "test" shows its two arguments.
    window->MainAction({QStringLiteral("go_main//test*a*b")});
    // The text after the double slash ran after the switch, and "test" shows its arguments joined
    // again with the star: "a*b".
    EXPECT_TRUE(showPageShows());
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("a*b")});

    // A word only the show page knows works after the switch.
    window->ShowAction({QStringLiteral("go_main_menu")});
    ui.messages.clear();
    // visible_but_tree is a show-page word; with the tree hidden it hides the open button, which
    // shows it ran on the show page.
    window->MainAction({QStringLiteral("go_main//visible_but_tree")});
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(showWidget("but_tree_open")->isHidden());
}

TEST_F(MainWindowTest, UnknownWordsShowTheWholeText) {
    struct Case {
        const char *page;
        QString text;
    };
    // In each case the message is the whole action text, not only the word that was not known.
    const Case cases[] = {
        {"main", QStringLiteral("bogus*1*2//form_close")},
        {"main", QStringLiteral("go_main_menu")},  // a show-page word on the main page
        {"show", QStringLiteral("go_main//x")},    // and the other way round
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ui.messages.clear();
        // The case's page name picks which of the window's two action entries gets the text.
        const bool onMain = QByteArray(c.page) == "main";
        onMain ? window->MainAction({c.text}) : window->ShowAction({c.text});
        EXPECT_EQ(ui.messages, QStringList{c.text});
    }
}

TEST_F(MainWindowTest, VisibleButTreeRemembersTheButtonsWhileTheTreeIsHidden) {
    // open starts visible, hide starts hidden; the tree starts hidden.
    struct Case {
        // How many times visible_but_tree runs before the tree is shown; the two flags are the
        // buttons' expected visibility after the run that follows.
        int runsWhileHidden;
        bool openAfterShowing;
        bool hideAfterShowing;
    };
    // Traced: with one run, open (visible) and hide (hidden) are stored and both hidden; after the
    // tree shows, the next run gives them back, open shown and hide hidden. With two runs, the
    // second run stores the already hidden pair, so both stay hidden.
    const Case cases[] = {
        {1, true, false},   // the buttons come back as they were
        {2, false, false},  // the second run stored the hidden state
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.runsWhileHidden);
        // Each case needs the buttons at their starting visibility, because the runs store it in
        // the window.
        restart();
        QWidget *tree = showWidget("tree");
        QWidget *open = showWidget("but_tree_open");
        QWidget *hide = showWidget("but_tree_hide");
        ASSERT_TRUE(tree && open && hide);
        ASSERT_FALSE(open->isHidden());
        for (int i = 0; i < c.runsWhileHidden; ++i) {
            window->ShowAction({QStringLiteral("visible_but_tree")});
            EXPECT_TRUE(open->isHidden());
            EXPECT_TRUE(hide->isHidden());
        }
        // The tree is shown directly, not by an action, so the next run sees it visible.
        tree->setVisible(true);
        window->ShowAction({QStringLiteral("visible_but_tree")});
        EXPECT_EQ(!open->isHidden(), c.openAfterShowing);
        EXPECT_EQ(!hide->isHidden(), c.hideAfterShowing);
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(MainWindowTest, AboutRunsModallyAndIsFreedAfterwards) {
    // The about action is checked from both pages; each run must leave the form and its
    // interpreter freed before the next.
    for (const char *page : {"main", "show"}) {
        SCOPED_TRACE(page);
        QString seenText;
        bool aboutWasOpen = false;
        // Close the window once it runs modally (loading processes events
        // before that, so a plain zero timer would fire too early).
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            // Ticks before the form exists, or while it is not yet the modal widget, do nothing,
            // so the timer keeps polling every 10 ms.
            if (!window->AboutForm || QApplication::activeModalWidget() != window->AboutForm) return;
            aboutWasOpen = window->AboutStract != nullptr;
            if (TSkLabel *label = window->AboutStract->Get<TSkLabel>(QStringLiteral("about_text")))
                seenText = label->text();
            // Ending the modal run with a result lets MainAction or ShowAction return, after which
            // the loop checks that the form pointer and interpreter were cleared.
            window->AboutForm->closeWithResult(1);
        });
        closer.start(10);
        const RHelpAction about{QStringLiteral("about")};
        QByteArray(page) == "main" ? window->MainAction(about) : window->ShowAction(about);
        closer.stop();
        EXPECT_TRUE(aboutWasOpen);
        EXPECT_EQ(seenText, QString::fromUtf8("О программе"));
        EXPECT_TRUE(window->AboutForm.isNull());
        EXPECT_EQ(window->AboutStract, nullptr);
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(MainWindowTest, ShowPageRequestsAreAnsweredWith1690OverTheSocket) {
    const QString name = testSocketName(QStringLiteral("viewer"));
    // This test takes the viewer's socket name itself and hands every request to WMCopyData, as
    // the shell would.
    InstanceGuard guard(name);
    ASSERT_EQ(guard.claim(), InstanceGuard::Claim::Claimed);
    ASSERT_TRUE(guard.startServing([this](const CopyDataRequest &r) { return window->WMCopyData(r); }));

    struct Case {
        quint16 code;
        std::optional<quint32> reply;
        bool showPageAfter;
        QStringList messages;
    };
    // The cases run in order and the last switches to the show page, so the two earlier ones,
    // which expect the main page still current, must come first.
    const Case cases[] = {
        // Print a picture: no reply, no switch; here no printer to print on.
        {1, std::nullopt, false, {QStringLiteral("Принтер не найден.")}},
        {7, std::nullopt, false, {}},  // unknown codes do nothing
        {0, 1690, true, {}},           // the page need not exist
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        ui.messages.clear();
        // Each case asks for the same page, which the archive does not hold, with the case's code.
        const auto reply = whileServing([&] { return sendRequest(name, c.code, "pages\\нет.htm", 3000); });
        EXPECT_EQ(reply, c.reply);
        // Only the print case expects a message; it has no reply, so the test serves on until the
        // message has arrived before comparing.
        if (!c.messages.isEmpty()) serveUntil([&] { return !ui.messages.isEmpty(); });
        EXPECT_EQ(showPageShows(), c.showPageAfter);
        EXPECT_EQ(ui.messages, c.messages);
    }
}

TEST_F(MainWindowTest, ClosingShutsTheArchiveAsksTheCompanionAndFreesTheInterpreters) {
    // Closing is checked both with no companion listening and with one; the window must close in
    // either case.
    for (const bool companionListens : {false, true}) {
        SCOPED_TRACE(companionListens);
        // A fresh window and archive for each case, since closing the last one freed its
        // interpreters and shut the archive.
        restart();
        QLocalServer companion;
        // The companion listens in the abstract namespace under the fixture's companion name,
        // which the hook set in SetUp passes to askCompanionToClose.
        companion.setSocketOptions(QLocalServer::AbstractNamespaceOption);
        QByteArray said;
        if (companionListens) {
            ASSERT_TRUE(companion.listen(companionName));
            QObject::connect(&companion, &QLocalServer::newConnection, [&] {
                QLocalSocket *socket = companion.nextPendingConnection();
                QObject::connect(socket, &QLocalSocket::readyRead, [&said, socket] { said += socket->readAll(); });
            });
        }
        // The archive is open before closing, so the null after close shows that closing shut it.
        ASSERT_NE(DatPack().ArchiveStream, nullptr);

        EXPECT_TRUE(window->close());
        EXPECT_EQ(window->MainStract, nullptr);
        EXPECT_EQ(window->ShowStract, nullptr);
        EXPECT_EQ(DatPack().ArchiveStream, nullptr);

        if (companionListens) {
            // Waits up to 200 rounds of 10 ms for the companion's bytes, which the window sends as
            // it closes.
            for (int i = 0; i < 200 && said.isEmpty(); ++i) {
                companion.waitForNewConnection(10);
                QCoreApplication::processEvents();
            }
            EXPECT_EQ(said, QByteArray("close"));
        }
    }
}

namespace {

// Messages shown, and requests from another program that arrive while one
// is open, as a burst would.
class BurstUi : public UiServices {
public:
    // Installs itself as the UI services for its lifetime and puts back the previous ones when
    // destroyed.
    BurstUi() : m_previous(setUiServices(this)) {}
    ~BurstUi() override { setUiServices(m_previous); }
    // Counts how deep messages nest, records the deepest, and while this message is open delivers
    // the pending burst of requests; std::exchange zeroes the burst, so only the first message
    // opened after it was set delivers it.
    void showMessage(const QString &text) override {
        ++depth;
        deepest = std::max(deepest, depth);
        shown << text;
        const int arriving = std::exchange(burst, 0);
        for (int i = 0; i < arriving; ++i)
            replies << window->WMCopyData({0, QStringLiteral("pages\\missing%1.htm").arg(i)});
        --depth;
    }
    QString openFileDialog(const QString &) override { return {}; }

    TfrmMain *window = nullptr;
    int burst = 0;  // requests that arrive while the next message is open
    // Current and greatest nesting of showMessage; a value of 1 for deepest means no message
    // opened inside another.
    int depth = 0, deepest = 0;
    QStringList shown;
    QList<std::optional<quint32>> replies;

private:
    UiServices *m_previous;
};

}  // namespace

// A burst of requests for missing pages is handled one at a time, never
// inside the message an earlier one opened, and told in one message per run.
TEST(MainWindowRequests, ABurstOfBadRequestsNeitherNestsNorFloodsTheReader) {
    TempDir dir;
    ScopedProcessState state(dir.path());
    const char *show = "[main]\ntype=form\n[html_see]\ntype=html\nalign=client\n";
    const QString archive = dir.write(QStringLiteral("interface.dat"),
                                      ArchiveWriter::build({
                                          {"struct_main.txt", structure(kMain)},
                                          {"struct_show.txt", structure(show)},
                                          {"struct_search.txt", QByteArray(kMinimalSearchStructure)},
                                          {"pages\\a.htm", "<html><body><p>page a</p></body></html>"},
                                      }));
    BurstUi ui;
    TfrmMain window(archive);
    ui.window = &window;
    // The next message opened gets 1000 requests for missing pages delivered while it is open.
    ui.burst = 1000;

    // Traced: first.htm is missing, so a message naming it opens; inside it the 1000 requests
    // arrive and are handled without a second message opening inside it; afterwards one message
    // names missing0.htm and ends with the count of the other 999, 1 + 999 = 1000.
    EXPECT_EQ(window.WMCopyData({0, QStringLiteral("pages\\first.htm")}), std::optional<quint32>(kShowPageReply));
    ASSERT_EQ(ui.shown.size(), 2) << ui.shown.mid(0, 3).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui.shown[0].contains(QStringLiteral("pages\\first.htm")));
    EXPECT_FALSE(ui.shown[0].contains(QStringLiteral("ещё")));
    EXPECT_TRUE(ui.shown[1].contains(QStringLiteral("pages\\missing0.htm")));
    EXPECT_TRUE(ui.shown[1].endsWith(QStringLiteral("(и ещё 999)"))) << ui.shown[1].toStdString();
    EXPECT_EQ(ui.deepest, 1);
    EXPECT_EQ(ui.replies.size(), 1000);
    // Every request in the burst still got the show-page reply, though all of them share one
    // message.
    EXPECT_EQ(ui.replies.count(std::optional<quint32>(kShowPageReply)), 1000);

    // Afterwards a request for a page of the manual shows it at once.
    ui.shown.clear();
    window.WMCopyData({0, QStringLiteral("pages\\a.htm")});
    // The page appears in the show page's html_see view, found through the interpreter's objects.
    auto *view = qobject_cast<TSkHtml *>(window.ShowStract->Objects.find(QStringLiteral("html_see")));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->CurrentFile().endsWith(QStringLiteral("pages\\a.htm"))) << view->CurrentFile().toStdString();
    EXPECT_TRUE(ui.shown.isEmpty());
}

// A damaged archive is told first, naming it; what the manual then lacks
// (its structure files) follows from it.
TEST(MainWindowArchive, ADamagedArchiveIsToldFirstNamingIt) {
    TempDir dir;
    ScopedProcessState state(dir.path());
    QByteArray bytes = ArchiveWriter::build({{"struct_main.txt", structure(kMain)}});
    // Cutting three bytes off the end leaves the archive's directory short, so its contents cannot
    // be read.
    bytes.chop(3);  // the directory's last entry cut short
    const QString archive = dir.write(QStringLiteral("interface.dat"), bytes);
    RecordingUi ui;
    TfrmMain window(archive);
    ASSERT_GE(ui.messages.size(), 2) << ui.messages.join(QLatin1Char('|')).toStdString();
    // The first message is a fixed text, a line break and the archive's full path.
    EXPECT_EQ(ui.messages[0], QStringLiteral("Архив повреждён \r\n") + archive);
    // The second names the structure file the manual then lacks.
    EXPECT_TRUE(ui.messages[1].contains(QStringLiteral("struct_main.txt"))) << ui.messages[1].toStdString();
}

// A page asked for by another program comes from the manual or not at all:
// a climb, a rooted name or a link that leads out shows nothing of the
// reader's own files and says the page is missing.
TEST(MainWindowRequests, ARequestForAFileOutsideTheManualShowsNothing) {
    TempDir dir, elsewhere;
    ScopedProcessState state(dir.path());
    // A page outside the manual's folder that no request should ever show.
    const QString secret = elsewhere.write(QStringLiteral("private/secret.htm"), "<p>private text</p>");
    const char *show = "[main]\ntype=form\n[html_see]\ntype=html\nalign=client\n";
    const QString archive = dir.write(QStringLiteral("interface.dat"),
                                      ArchiveWriter::build({
                                          {"struct_main.txt", structure(kMain)},
                                          {"struct_show.txt", structure(show)},
                                          {"struct_search.txt", QByteArray(kMinimalSearchStructure)},
                                      }));
    dir.write(QStringLiteral("pages/own.htm"), "<p>own page</p>");
    // A symbolic link inside the manual's pages folder that points at the outside page.
    ASSERT_TRUE(QFile::link(secret, dir.path() + QStringLiteral("pages/leak.htm")));
    RecordingUi ui;
    TfrmMain window(archive);
    auto *view = qobject_cast<TSkHtml *>(window.ShowStract->Objects.find(QStringLiteral("html_see")));
    ASSERT_NE(view, nullptr);

    // A relative name that climbs two levels from the manual's folder and comes down into the
    // other temporary folder.
    const QString climb =
        QStringLiteral("..\\..\\") + QDir(elsewhere.path()).dirName() + QStringLiteral("\\private\\secret.htm");
    // Three ways out: the absolute path, the climb, and the link; each must get the usual reply,
    // show none of the private text and give exactly one "not found" message.
    for (const QString &name : {secret, climb, QStringLiteral("pages\\leak.htm")}) {
        SCOPED_TRACE(name.toStdString());
        ui.messages.clear();
        EXPECT_EQ(window.WMCopyData({0, name}), std::optional<quint32>(kShowPageReply));
        EXPECT_FALSE(view->Viewer->toPlainText().contains(QStringLiteral("private text")));
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_TRUE(ui.messages[0].startsWith(QString::fromUtf8("Не найден файл"))) << ui.messages[0].toStdString();
    }
    // A loose page of the manual's own folder is shown as before.
    ui.messages.clear();
    // A file lying in the manual's folder but not in the archive is still found and shown.
    window.WMCopyData({0, QStringLiteral("pages\\own.htm")});
    EXPECT_TRUE(view->Viewer->toPlainText().contains(QStringLiteral("own page")));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();
}

// A picture another program asks to print is previewed (no answer goes
// back); requests that arrive while its preview is open wait until it
// closes, and a second picture gets a preview of its own after the first.
// The preview window the program keeps from its start never shows.
TEST(MainWindowRequests, APictureToPrintIsPreviewedAndLaterRequestsWaitTheirTurn) {
    TempDir dir;
    // A fake system with a printer named "office", passed to the process state, so printing finds
    // a printer.
    FakeSystem system(QStringLiteral("office"));
    ScopedProcessState state(dir.path(), {QString(), &system});
    const char *show = "[main]\ntype=form\n[html_see]\ntype=html\nalign=client\n";
    const QString archive = dir.write(QStringLiteral("interface.dat"),
                                      ArchiveWriter::build({
                                          {"struct_main.txt", structure(kMain)},
                                          {"struct_show.txt", structure(show)},
                                          {"struct_search.txt", QByteArray(kMinimalSearchStructure)},
                                          {"struct_print.txt", "[print]\ntype=form\n[ScrollBox]\ntype=scroll_box\n"
                                                               "align=client\n"},
                                          {"pages\\a.htm", "<html><body><p>page a</p></body></html>"},
                                          {"pics\\p.png", pngOf(40, 30)},
                                      }));
    RecordingUi ui;
    TfrmMain window(archive);
    // The preview window kept from start exists, is hidden and has no pages; the watcher below
    // ignores it.
    ASSERT_NE(window.PreviewForm, nullptr);
    EXPECT_FALSE(window.PreviewForm->isVisible());
    EXPECT_EQ(window.PreviewForm->pageCount(), 0);
    auto *view = qobject_cast<TSkHtml *>(window.ShowStract->Objects.find(QStringLiteral("html_see")));
    ASSERT_NE(view, nullptr);

    int previews = 0, mostOpen = 0;
    QStringList shownDuring;  // the show page's file while each preview is open
    QList<std::optional<quint32>> replies;
    bool sent = false;
    QPointer<TfrmPreviewForm> last;
    QTimer watch;
    watch.setInterval(10);
    // Each tick looks at the modal widget; a new preview window is counted once, with how many
    // previews are visible then and which file the show page holds at that moment.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *shown = qobject_cast<TfrmPreviewForm *>(QApplication::activeModalWidget());
        if (!shown || shown == window.PreviewForm) return;
        if (shown != last) {
            last = shown;
            ++previews;
            const QList<TfrmPreviewForm *> all = window.findChildren<TfrmPreviewForm *>();
            mostOpen = std::max<int>(mostOpen, int(std::count_if(all.begin(), all.end(), [](TfrmPreviewForm *p) {
                                         return p->isVisible();
                                     })));
            shownDuring << view->CurrentFile();
        }
        // On the first preview only, two requests are queued through a zero timer so they run
        // inside that preview's modal loop.
        if (previews == 1 && !sent) {
            // Two more requests arrive, as from the socket, while it is open.
            sent = true;
            QTimer::singleShot(0, [&] {
                replies << window.WMCopyData({0, QStringLiteral("pages\\a.htm")});
                replies << window.WMCopyData({1, QStringLiteral("pics\\p.png")});
            });
            return;
        }
        // The first preview stays open until both queued calls have returned; their replies come
        // back while it is open, and the page load and second preview happen only after it closes.
        if (previews == 1 && replies.size() < 2) return;
        shown->close();
    });
    watch.start();
    // The print request itself gets no reply and returns once both previews have closed.
    EXPECT_EQ(window.WMCopyData({1, QStringLiteral("pics\\p.png")}), std::nullopt);
    EXPECT_EQ(previews, 2);
    // The second preview opened only after the first had closed, so at most one was visible.
    EXPECT_EQ(mostOpen, 1);
    EXPECT_EQ(replies, (QList<std::optional<quint32>>{kShowPageReply, std::nullopt}));
    ASSERT_EQ(shownDuring.size(), 2);
    EXPECT_FALSE(shownDuring[0].endsWith(QStringLiteral("pages\\a.htm")));
    EXPECT_TRUE(shownDuring[1].endsWith(QStringLiteral("pages\\a.htm"))) << shownDuring[1].toStdString();
    EXPECT_FALSE(window.PreviewForm->isVisible());
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();
}
