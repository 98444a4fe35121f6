/*
 * Tests the interpreter's action runner on one loaded window, main.txt, reloaded by SetUp for each
 * test with the ui records cleared. Actions run as text with RunActionText, as a record with
 * ExecuteAction, or through clicks; their effects are read from the controls and from what
 * RecordingUi collects: messages, errors and dialog filters. The "test" word leaves its arguments
 * as one message, so "test*a*b" records "a*b", which is how most tests see what ran and in what
 * order. Unknown words go to OnUnknownAction when it is set.
 */
#include "interpreter/ActionFixture.h"

#include "controls/SkButtons.h"
#include "controls/SkPanels.h"
#include "interpreter/SkPopMenu.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace {

// A form with a registry key, a pop-up menu, a panel holding button b1, a button "loop" that
// clicks itself, a speed button without an action, and "menubut", which opens menu1.
const char *kMain = R"([main]
type=form
left=30
top=40
width=400
height=300
reg_dat=Software\Quire\Tests

[menu1]
type=pop_menu
caption=One
action=test*one*1

[panel1]
type=panel
left=0
top=0
width=200
height=100

[b1]
type=button
master=panel1
left=10
top=20
width=80
height=25
action=test*b1*clicked

[loop]
type=button
left=100
top=110
width=40
height=20
action=test*loop*pressed//click_but*loop

[sb1]
type=sp_button
left=100
top=150
width=30
height=22

[menubut]
type=button
left=50
top=200
width=60
height=24
action=menu_show*menu1
)";

class DispatcherTest : public ActionTest {
protected:
    // Records made by loading itself are cleared, so each test sees only what its own steps leave.
    void SetUp() override {
        ActionTest::SetUp();
        window = load(QStringLiteral("main.txt"), kMain);
        ASSERT_TRUE(window.sk);
        sk = window.sk.get();
        ui.messages.clear();
        ui.errors.clear();
    }
    // The window goes first, interpreter before form, while the process state set up by ActionTest
    // is still in place.
    void TearDown() override {
        window.close();
        ActionTest::TearDown();
    }
    // The hook keeps a reference to HANDED, so the list must outlive every action run until the
    // hook is replaced or cleared, as the Grammar loop does each round.
    void handOverTo(QList<RHelpAction> &handed) {
        sk->OnUnknownAction = [&handed](const RHelpAction &action) { handed.append(action); };
    }

    LoadedWindow window;
    TSkStract *sk = nullptr;
};

TEST_F(DispatcherTest, Grammar) {
    // One case: the text, whether the hand-over hook is set, the messages and the handed texts
    // expected. Per the rows, empty text and nil do nothing, a word matches regardless of case and
    // is handed on in lower case, and an unknown word takes the rest of its chain with it, so
    // "test*a*b//Go_Main**X//test*c**d" records only "a*b".
    const struct {
        const char *text;
        bool hook;
        QStringList messages;
        QStringList handed;
    } cases[] = {
        {"", true, {}, {}},
        {"nil", true, {}, {}},
        {"NIL*anything", true, {}, {}},
        {"test*a*b", false, {"a*b"}, {}},
        {"test", false, {"*"}, {}},
        {"GO_FIND*View", true, {}, {"go_find*View"}},
        {"//frobnicate*Tree", true, {}, {"frobnicate*Tree"}},
        {"go_main//html_load*view*a.htm", true, {}, {"go_main//html_load*view*a.htm"}},
        // The command is rebuilt (empty arguments dropped), the rest is passed as written.
        {"test*a*b//Go_Main**X//test*c**d", true, {"a*b"}, {"go_main*X//test*c**d"}},
        {"go_main*X*Y//test*a*b", false, {"a*b"}, {}},
        {"test*1*2//test*3*4", false, {"1*2", "3*4"}, {}},
        // A bad number ends the whole run.
        {"form_close*abc//test*a*b", false, {"'abc' is not a valid integer value"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ui.messages.clear();
        QList<RHelpAction> handed;
        // Without a hook an unknown word is dropped and the chain goes on: "go_main*X*Y//test*a*b"
        // still records "a*b".
        if (c.hook) handOverTo(handed);
        else sk->OnUnknownAction = nullptr;
        sk->RunActionText(QString::fromUtf8(c.text));
        EXPECT_EQ(ui.messages, c.messages);
        QStringList texts;
        for (const RHelpAction &action : handed) texts.append(action.Text);
        EXPECT_EQ(texts, c.handed);
    }
}

TEST_F(DispatcherTest, HandedRecordKeepsTheNumbersAndTheArgumentsAsWritten) {
    QList<RHelpAction> handed;
    handOverTo(handed);
    // The open-file dialog answers with this path; the handed text keeps open_file(.HTM) all the
    // same, and Height 5, X 6, Y 7 come out as they went in.
    ui.dialogAnswers = {QStringLiteral("/tmp/chosen.htm")};
    sk->ExecuteAction(RHelpAction{QStringLiteral("go_find*view*open_file(.HTM)"), 5, 6, 7});
    // The arguments were fetched (the dialog ran) before the word was looked at.
    EXPECT_EQ(ui.dialogFilters, QStringList{QStringLiteral("*.htm")});
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0].Text, QStringLiteral("go_find*view*open_file(.HTM)"));
    EXPECT_EQ(handed[0].Height, 5);
    EXPECT_EQ(handed[0].X, 6);
    EXPECT_EQ(handed[0].Y, 7);
}

// open_file(.EXT) asks a dialog filtered on "*" plus the extension in lower case, a bare open_file
// on "*", and text after the bracket is dropped; the chosen path becomes the argument, and with no
// answer queued the argument is empty, so "test*open_file(.avi)tail*x" records "*x".
TEST_F(DispatcherTest, OpenFileArgumentsAreTheChosenFile) {
    const struct {
        const char *text;
        QStringList answers;
        const char *filter;
        const char *message;
    } cases[] = {
        {"test*open_file(.HTM)*x", {"/tmp/a.htm"}, "*.htm", "/tmp/a.htm*x"},
        {"test*x*Open_File", {"/tmp/b"}, "*", "x*/tmp/b"},
        {"test*open_file(.avi)tail*x", {}, "*.avi", "*x"},  // cancelled: empty
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ui.messages.clear();
        ui.dialogFilters.clear();
        ui.dialogAnswers = c.answers;
        sk->RunActionText(QString::fromUtf8(c.text));
        EXPECT_EQ(ui.dialogFilters, QStringList{QString::fromUtf8(c.filter)});
        EXPECT_EQ(ui.messages, QStringList{QString::fromUtf8(c.message)});
    }
}

TEST_F(DispatcherTest, ControlCommands) {
    QWidget *panel = sk->Get<TSkPanel>(QStringLiteral("panel1"));
    TSkButton *b1 = sk->Get<TSkButton>(QStringLiteral("b1"));
    TSkSpeedButton *sb1 = sk->Get<TSkSpeedButton>(QStringLiteral("sb1"));
    ASSERT_TRUE(panel && b1 && sb1);

    // The empty argument is dropped, so "false" is the value that hides the panel; the next line
    // shows that no value means true and that case does not matter.
    sk->RunActionText(QStringLiteral("visible*panel1**false"));
    EXPECT_TRUE(panel->isHidden());
    sk->RunActionText(QStringLiteral("visible*PANEL1"));
    EXPECT_FALSE(panel->isHidden());
    sk->RunActionText(QStringLiteral("enabled*b1*0"));
    EXPECT_FALSE(b1->isEnabled());
    sk->RunActionText(QStringLiteral("enabled*b1"));
    EXPECT_TRUE(b1->isEnabled());

    sk->RunActionText(QStringLiteral("button_show_or_hide*b1"));
    EXPECT_TRUE(b1->isHidden());
    sk->RunActionText(QStringLiteral("button_show_or_hide*b1"));
    EXPECT_FALSE(b1->isHidden());

    // spbutton_down sets both Down and StickyDown; an argument of 0 clears both.
    sk->RunActionText(QStringLiteral("spbutton_down*sb1"));
    EXPECT_TRUE(sb1->Down());
    EXPECT_TRUE(sb1->StickyDown);
    sk->RunActionText(QStringLiteral("spbutton_down*sb1*0"));
    EXPECT_FALSE(sb1->Down());
    EXPECT_FALSE(sb1->StickyDown);
    sk->RunActionText(QStringLiteral("sbutton_down*sb1//sbutton_down*sb1"));
    EXPECT_FALSE(sb1->Down());
    sk->RunActionText(QStringLiteral("spbutton_show_or_hide*sb1"));
    EXPECT_TRUE(sb1->isHidden());

    // panel_show_or_hide flips visibility; shown again, the panel is back at (0, 0), its place in
    // the file, though it was moved to (77, 66) while hidden.
    sk->RunActionText(QStringLiteral("panel_show_or_hide*panel1"));
    EXPECT_TRUE(panel->isHidden());
    panel->move(77, 66);
    sk->RunActionText(QStringLiteral("panel_show_or_hide*panel1"));
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->pos(), QPoint(0, 0));

    sk->RunActionText(QStringLiteral("click_but*b1"));
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("b1*clicked")});
    EXPECT_TRUE(ui.errors.isEmpty());
}

TEST_F(DispatcherTest, MissingControlIsReportedAndTheRunGoesOn) {
    // visible finds no control, and click_but finds sb1 but wants a button; each reports, and the
    // chain still reaches test*a*b.
    sk->RunActionText(QStringLiteral("visible*nosuch*0//click_but*sb1//test*a*b"));
    ASSERT_EQ(ui.errors.size(), 2);
    EXPECT_TRUE(ui.errors[0].endsWith(QStringLiteral("GetControl. Не найден контрол: nosuch")));
    // A speed button is no button.
    EXPECT_TRUE(ui.errors[1].endsWith(QStringLiteral("GetComponent. Не найден контрол: sb1")));
    EXPECT_EQ(ui.messages.last(), QStringLiteral("a*b"));
}

TEST_F(DispatcherTest, ButtonThatClicksItselfStopsAtTheDepthLimit) {
    // loop's action records "loop*pressed" and then clicks loop again, so only the depth limit
    // ends it.
    sk->ControlClick(sk->Get<TSkButton>(QStringLiteral("loop")));
    // The first click and sixteen nested ones run; the seventeenth is refused once.
    EXPECT_EQ(ui.messages.count(QStringLiteral("loop*pressed")), 17);
    EXPECT_EQ(ui.messages.last(), QStringLiteral("click_but. Слишком глубокая вложенность нажатий: loop"));
    EXPECT_EQ(sk->Actions.clickDepth(), 0);
    // The guard is spent per chain, not for good.
    ui.messages.clear();
    sk->RunActionText(QStringLiteral("click_but*b1"));
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("b1*clicked")});
}

// Buttons that set each other off: the whole chain is bounded, not only its
// depth, and the reader is told once.
TEST_F(DispatcherTest, AChainOfClicksIsBoundedAndReportedOnce) {
    // Three self-clicks: 3^16 clicks under the depth limit alone.
    QString tripleLoop = QStringLiteral("[main]\ntype=form\n[loop3]\ntype=button\n"
                                        "action=test*loop3*pressed//click_but*loop3//click_but*loop3//click_but*loop3\n");
    // A fan of 70 buttons clicking a leaf 70 times each: 4,970 clicks, none deeper than 2.
    QString fan = QStringLiteral("[main]\ntype=form\n[leaf]\ntype=button\naction=nil\n[fan]\ntype=button\naction=");
    // fan clicks b0 to b69 in turn, each of which clicks leaf seventy times, so the count grows
    // far past the depth limit while the chain stays two clicks deep.
    for (int i = 0; i < 70; ++i) fan += QStringLiteral("click_but*b%1//").arg(i);
    fan += QStringLiteral("test*fan*done\n");
    for (int i = 0; i < 70; ++i) {
        fan += QStringLiteral("[b%1]\ntype=button\naction=").arg(i);
        for (int j = 0; j < 70; ++j) fan += QStringLiteral("click_but*leaf//");
        fan += QStringLiteral("nil\n");
    }
    const struct {
        const char *what;
        QString file;
        const char *button;
        QString limitMessage;
        int pressed;  // "…*pressed" messages
    } cases[] = {
        {"depth", tripleLoop, "loop3", QStringLiteral("click_but. Слишком глубокая вложенность нажатий: loop3"), 17},
        {"breadth", fan, "fan", QStringLiteral("click_but. Слишком много нажатий подряд: leaf"), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        LoadedWindow other = load(QStringLiteral("chain.txt"), c.file.toUtf8().constData());
        ASSERT_TRUE(other.sk);
        other.sk->ControlClick(other.sk->Get<TSkButton>(QString::fromLatin1(c.button)));
        EXPECT_EQ(ui.messages.count(c.limitMessage), 1) << ui.messages.mid(0, 5).join(QLatin1Char('|')).toStdString();
        // One limit message of either kind in the whole run. The triple loop presses 17 times, as
        // the single loop does, though two more click_but steps wait at every level: once refused,
        // no later click in the chain presses.
        EXPECT_EQ(ui.messages.filter(QStringLiteral("Слишком")).size(), 1);
        EXPECT_EQ(ui.messages.count(QStringLiteral("loop3*pressed")), c.pressed);
        EXPECT_EQ(other.sk->Actions.clickDepth(), 0);
        other.close();
    }
}

TEST_F(DispatcherTest, MenuShowPosition) {
    window.form->show();
    TSkPopMenu *menu = sk->Get<TSkPopMenu>(QStringLiteral("menu1"));
    QWidget *menubut = sk->Get<TSkButton>(QStringLiteral("menubut"));
    QWidget *sb1 = sk->Get<TSkSpeedButton>(QStringLiteral("sb1"));
    ASSERT_TRUE(menu && menubut && sb1);
    // A menu shown from a control is expected at the control's bottom-left corner in screen
    // coordinates.
    const QPoint belowMenubut = menubut->mapToGlobal(QPoint(0, menubut->height()));
    const QPoint belowSb1 = sb1->mapToGlobal(QPoint(0, sb1->height()));
    ASSERT_NE(belowMenubut, belowSb1);
    // Where Qt puts a menu asked for at (0, 0): the screen's edge moves it in.
    menu->popup(QPoint(0, 0));
    // The fallback place is measured, not assumed, since the screen can move a menu asked for at
    // (0, 0).
    const QPoint origin = menu->pos();
    menu->hide();

    // Worked numbers for the record case: Height 20, X 100, Y 50 put the menu at (100, 50 + 20) =
    // (100, 70). With no button named, the menu opens below the clicked control; a name matching
    // nothing leaves it at the fallback, with a message.
    const struct {
        const char *what;
        std::function<void()> run;
        QPoint expected;
        QStringList messages;
    } cases[] = {
        {"clicked button", [&] { sk->ControlClick(menubut); }, belowMenubut, {}},
        {"record position", [&] { sk->ExecuteAction({QStringLiteral("menu_show*menu1"), 20, 100, 50}); }, {100, 70}, {}},
        {"named speed button", [&] { sk->RunActionText(QStringLiteral("menu_show*menu1*SB1")); }, belowSb1, {}},
        {"named button", [&] { sk->RunActionText(QStringLiteral("menu_show*menu1*menubut")); }, belowMenubut, {}},
        {"missing button", [&] { sk->RunActionText(QStringLiteral("menu_show*menu1*nobut")); }, origin,
         {QStringLiteral("menu_show. Не найден контрол nobut")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        menu->hide();
        c.run();
        // popup returns at once: the menu is open while the run goes on.
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->pos(), c.expected);
        EXPECT_EQ(ui.messages, c.messages);
        // The button lookups are quiet: no "not found" report besides the message.
        EXPECT_TRUE(ui.errors.isEmpty());
    }
    menu->hide();
}

// Triggering the item's QAction runs its action text, test*one*1.
TEST_F(DispatcherTest, MenuItemRunsItsAction) {
    TSkPopMenu *menu = sk->Get<TSkPopMenu>(QStringLiteral("menu1"));
    ASSERT_TRUE(menu && menu->ItemAt(0));
    menu->ItemAt(0)->trigger();
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("one*1")});
}

// The zero-delay timer fires inside the modal loop, and ShowModal returns form_close's argument.
TEST_F(DispatcherTest, FormCloseWithResultEndsTheModalRun) {
    LoadedWindow dialog = load(QStringLiteral("dlg.txt"), "[dlg]\ntype=form\nwidth=200\nheight=100\n");
    QTimer::singleShot(0, dialog.sk.get(), [&] { dialog.sk->RunActionText(QStringLiteral("form_close*1")); });
    // Should the command fail, the window still closes, with result 0.
    QTimer::singleShot(5000, dialog.form.get(), [&] { dialog.form->close(); });
    EXPECT_EQ(dialog.form->ShowModal(), 1);
    EXPECT_FALSE(dialog.form->isVisible());
    dialog.close();
}

TEST_F(DispatcherTest, FormShowRunsTheWindowModallyAndFreesIt) {
    writeFile(QStringLiteral("sub.txt"), "[sub]\ntype=form\nwidth=200\nheight=100\n");
    const qsizetype formsBefore = TSkForm::allForms().size();
    QString ownerOk;
    // Acts once the modal window is up (loading may let timers run earlier).
    QTimer poll;
    poll.setInterval(5);
    // The poll finds sub.txt's interpreter by file name once its window is visible, notes its
    // owner, then records a message and closes it with result 2.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TSkStract *inner = nullptr;
        for (TSkStract *candidate : TSkStract::allInterpreters())
            if (candidate->FileName == QStringLiteral("sub.txt")) inner = candidate;
        if (!inner || !inner->Form->isVisible()) return;
        poll.stop();
        ownerOk = inner->Form->parent() == window.form.get() ? QStringLiteral("owned") : QStringLiteral("other owner");
        inner->RunActionText(QStringLiteral("test*inside*modal//form_close*2"));
    });
    poll.start();
    // Against a hang: any modal window still open after five seconds is closed.
    QTimer::singleShot(5000, sk, [] {
        if (QWidget *modal = QApplication::activeModalWidget()) modal->close();
    });
    // form_show returns only once the sub window has closed; the rest of the chain runs after it,
    // and the window and its interpreter are freed.
    sk->RunActionText(QStringLiteral("form_show*sub.txt//test*after*show"));
    EXPECT_EQ(ownerOk, QStringLiteral("owned"));
    EXPECT_EQ(ui.messages, (QStringList{QStringLiteral("inside*modal"), QStringLiteral("after*show")}));
    EXPECT_EQ(TSkForm::allForms().size(), formsBefore);
    for (TSkStract *candidate : TSkStract::allInterpreters()) EXPECT_NE(candidate->FileName, QStringLiteral("sub.txt"));

    // No file name: nothing opens.
    sk->RunActionText(QStringLiteral("form_show"));
    EXPECT_EQ(TSkForm::allForms().size(), formsBefore);
}

// Ending the program leaves every event loop of this process for good, so it
// is tried in a child run of this same test program.
TEST_F(DispatcherTest, DISABLED_FormCloseWithoutResultEndsTheProgram) {
    // In the child run only: form_close without a result must end the event loop with code 0;
    // otherwise the timer ends it with 99.
    window.form->show();
    QTimer::singleShot(0, sk, [this] { sk->RunActionText(QStringLiteral("form_close")); });
    QTimer::singleShot(5000, sk, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(window.form->isVisible());
}

// Runs this test program again with only the disabled test above enabled, and expects exit code 0
// and one passed test.
TEST(FormCloseTest, WithoutResultTheProgramEndsWithCodeZero) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=DispatcherTest.DISABLED_FormCloseWithoutResultEndsTheProgram")});
    ASSERT_TRUE(child.waitForFinished(30000));
    const QByteArray output = child.readAllStandardOutput();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
}

}  // namespace
