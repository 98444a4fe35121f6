// The script language: how lines become steps, and which lines are refused
// before anything runs.

#include "shell/Automation.h"
#include "shell/AutomationUi.h"
#include "shell/DesktopUi.h"

#include <gtest/gtest.h>

namespace {

struct Accepted {
    const char *line;
    const char *verb;
    QStringList args;
};

TEST(ScriptParse, StepsSplitIntoWordsWithTheTrailingTextWhole) {
    const Accepted cases[] = {
        {"action main go_main//html_load*html_see*a b.htm", "action", {"main", "go_main//html_load*html_see*a b.htm"}},
        {"  CLICK  struct_main.txt   but_read  ", "click", {"struct_main.txt", "but_read"}},
        {"key main Ctrl+F", "key", {"main", "Ctrl+F"}},
        {"key main edit_find Shift+Ctrl+P", "key", {"main", "edit_find", "Shift+Ctrl+P"}},
        {"type active edit_find два слова", "type", {"active", "edit_find", "два слова"}},
        {"answer /tmp/my pages/a.htm", "answer", {"/tmp/my pages/a.htm"}},
        {"menu Add to favorites", "menu", {"Add to favorites"}},
        {"wait idle", "wait", {"idle"}},
        {"wait 250", "wait", {"250"}},
        {"screenshot main /tmp/a b.png", "screenshot", {"main", "/tmp/a b.png"}},
        {"move main 10 20", "move", {"main", "10", "20"}},
        {"move main 10 20 300 200", "move", {"main", "10", "20", "300", "200"}},
        {"quit", "quit", {}},
        {"quit 7", "quit", {"7"}},
    };
    for (const Accepted &c : cases) {
        const ScriptParse parse = parseScript(QString::fromUtf8(c.line));
        ASSERT_TRUE(parse.error.isEmpty()) << c.line << ": " << parse.error.toStdString();
        ASSERT_EQ(parse.steps.size(), 1) << c.line;
        EXPECT_EQ(parse.steps[0].verb, QLatin1String(c.verb)) << c.line;
        EXPECT_EQ(parse.steps[0].args, c.args) << c.line;
    }
}

TEST(ScriptParse, CommentsAndBlankLinesAreSkippedButCountInLineNumbers) {
    const ScriptParse parse = parseScript(QStringLiteral("# start\n\n   \nwait idle\r\n  # note\nquit 2\n"));
    ASSERT_TRUE(parse.error.isEmpty());
    ASSERT_EQ(parse.steps.size(), 2);
    EXPECT_EQ(parse.steps[0].line, 4);
    EXPECT_EQ(parse.steps[1].line, 6);
}

struct Refused {
    const char *script;
    int line;
};

TEST(ScriptParse, MalformedStepsAreRefusedWithTheirLine) {
    const Refused cases[] = {
        {"fly away", 1},
        {"wait idle\nclick main", 2},             // no control
        {"click main a b", 1},                    // one word too many
        {"action main", 1},                       // no action text
        {"key main Bogus+X", 1},                  // no such key
        {"key main", 1},
        {"wait soon", 1},
        {"wait -5", 1},
        {"quit now", 1},
        {"move main 10", 1},
        {"move main 10 20 30", 1},
        {"move main x 20", 1},
        {"answer", 1},
        {"dump", 1},
        {"screenshot main", 1},
    };
    for (const Refused &c : cases) {
        const ScriptParse parse = parseScript(QString::fromUtf8(c.script));
        EXPECT_FALSE(parse.error.isEmpty()) << c.script;
        EXPECT_EQ(parse.errorLine, c.line) << c.script;
    }
}

TEST(AutomationUi, MessagesAreLoggedAndDialogsAnswerFromTheQueueInOrder) {
    clearShownMessages();
    AutomationUi ui;
    ui.queueAnswer(QStringLiteral("/tmp/a.htm"));
    ui.queueCancel();
    uiServices().showMessage(QStringLiteral("one\r\ntwo"));
    uiServices().showError(QStringLiteral("bad"));
    EXPECT_EQ(uiServices().openFileDialog(QStringLiteral("*.htm")), QStringLiteral("/tmp/a.htm"));
    EXPECT_EQ(uiServices().openFileDialog(QStringLiteral("*.avi")), QString());
    EXPECT_EQ(uiServices().openFileDialog(QStringLiteral("*")), QString());  // queue empty: cancelled

    QStringList log;
    for (const ShownMessage &m : shownMessages())
        log.append(m.kind + QLatin1Char(':') + m.text);
    EXPECT_EQ(log, QStringList({"message:one\r\ntwo", "error:bad", "fileDialog:*.htm", "answer:/tmp/a.htm",
                                "fileDialog:*.avi", "answer:", "fileDialog:*", "answer:"}));
    clearShownMessages();
}

}  // namespace
