// The script language: how lines become steps, which lines are refused
// before anything runs, and how "wait until" reads a field of a dump.

#include "shell/Automation.h"
#include "shell/AutomationUi.h"
#include "shell/DesktopUi.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// One line that parseScript must accept as exactly one step, with the verb in lower case and the
// words that follow it as args.
struct Accepted {
    const char *line;
    const char *verb;
    // The last argument keeps its inner spaces, so "answer /tmp/my pages/a.htm" yields the single
    // argument "/tmp/my pages/a.htm".
    QStringList args;
};

TEST(ScriptParse, StepsSplitIntoWordsWithTheTrailingTextWhole) {
    // Surrounding blanks are dropped, and a verb in any case is stored in lower case. "wait until"
    // always ends up with six args, and the timeout defaults to "10000". A bare trailing "timeout"
    // with no number stays part of the value, giving "a timeout". A quoted value is unescaped, and
    // a "timeout" inside the quotes is not taken as the timeout. Example: "... caption Текст  не
    // найден timeout 250" yields the value "Текст  не найден" with its double space, and the
    // timeout "250".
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
        // wait until: the value is the rest of the line; the timeout is always filled in
        {"wait until struct_search.txt but_find caption Искать", "wait",
         {"until", "struct_search.txt", "but_find", "caption", "Искать", "10000"}},
        {"wait until active label_status caption Текст  не найден timeout 250", "wait",
         {"until", "active", "label_status", "caption", "Текст  не найден", "250"}},
        {"Wait UNTIL main but_read geometry.width 100 TIMEOUT 0", "wait",
         {"until", "main", "but_read", "geometry.width", "100", "0"}},
        {"wait until main list_rez items.0.caption a timeout", "wait",
         {"until", "main", "list_rez", "items.0.caption", "a timeout", "10000"}},
        {"wait until main tree historyActions [\"a\",\"b\"]", "wait",
         {"until", "main", "tree", "historyActions", "[\"a\",\"b\"]", "10000"}},
        {"wait until main label_status caption \"\"", "wait", {"until", "main", "label_status", "caption", "", "10000"}},
        {"wait until main label_status caption \" two \\\"words\\\" timeout 5\" timeout 70", "wait",
         {"until", "main", "label_status", "caption", " two \"words\" timeout 5", "70"}},
        {"wait until window main activePage 1", "wait", {"until", "window", "main", "activePage", "1", "10000"}},
        {"wait until WINDOW struct_search.txt visible false timeout 3000", "wait",
         {"until", "window", "struct_search.txt", "visible", "false", "3000"}},
        {"screenshot main /tmp/a b.png", "screenshot", {"main", "/tmp/a b.png"}},
        {"move main 10 20", "move", {"main", "10", "20"}},
        {"move main 10 20 300 200", "move", {"main", "10", "20", "300", "200"}},
        {"quit", "quit", {}},
        {"quit 7", "quit", {"7"}},
    };
    for (const Accepted &c : cases) {
        const ScriptParse parse = parseScript(QString::fromUtf8(c.line));
        // ASSERT stops at the first refused line and prints the parser's message, so steps[0]
        // below is never read from an empty list.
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

// A script parseScript must refuse, and the 1-based line it must report in errorLine.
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
        {"wait until", 1},
        {"wait until main", 1},
        {"wait until main but_find", 1},                          // no field
        {"wait until main but_find caption", 1},                  // no value
        {"wait until main but_find caption timeout 500", 1},      // the timeout leaves no value
        {"wait until main but_find caption \"open", 1},           // a quote never closed
        {"wait until main but_find caption \"a\" b", 1},          // text after the quoted value
        {"wait until main but_find .caption x", 1},               // empty names in the path
        {"wait until main but_find items..caption x", 1},
        {"wait until main but_find caption. x", 1},
        {"wait until main but_find caption x timeout 99999999999", 1},
        {"wait until window main", 1},
        {"wait until window main visible", 1},
        {"wait until window", 1},
        {"wait 5 until main but_find caption x", 1},
    };
    for (const Refused &c : cases) {
        const ScriptParse parse = parseScript(QString::fromUtf8(c.script));
        // EXPECT rather than ASSERT, so every refused case is reported in one run, since nothing
        // is indexed afterwards.
        EXPECT_FALSE(parse.error.isEmpty()) << c.script;
        EXPECT_EQ(parse.errorLine, c.line) << c.script;
    }
}

// dumpField follows a dotted path step by step. Keys match with their case. Array steps must be
// decimal indexes within range. Any step into a string or a bool gives no value (an empty
// optional).
TEST(DumpField, DottedPathsReachIntoObjectsAndArrays) {
    const QJsonObject object = QJsonDocument::fromJson(R"({
        "caption": "Read", "visible": true, "geometry": {"x": 4, "width": 100},
        "items": [{"caption": "One"}, {"caption": "Two", "checked": false}], "empty": []
    })").object();
    struct Case {
        const char *path;
        // nullptr marks paths that must yield no value at all, as opposed to an empty or null
        // value.
        const char *text;  // nullptr: the path leads nowhere
    };
    const Case cases[] = {
        {"caption", "Read"},
        {"geometry.width", "100"},
        {"items.1.caption", "Two"},
        {"items.1.checked", "false"},
        {"items.0", R"({"caption":"One"})"},
        {"Caption", nullptr},            // names keep their case
        {"geometry.height", nullptr},
        {"items.2.caption", nullptr},    // past the end
        {"items.-1.caption", nullptr},
        {"items.first", nullptr},        // arrays take indexes
        {"empty.0", nullptr},
        {"caption.length", nullptr},     // nothing inside a string
        {"visible.0", nullptr},
    };
    for (const Case &c : cases) {
        const std::optional<QJsonValue> value = dumpField(object, QString::fromUtf8(c.path));
        if (!c.text) {
            // value_or lets the failure message print what was wrongly found without dereferencing
            // an empty optional.
            EXPECT_FALSE(value) << c.path << " gave " << dumpValueText(value.value_or(QJsonValue())).toStdString();
            continue;
        }
        ASSERT_TRUE(value) << c.path;
        // A path that ends at an object returns the whole object, and it prints as compact JSON
        // with no spaces: {"caption":"One"}.
        EXPECT_EQ(dumpValueText(*value), QString::fromUtf8(c.text)) << c.path;
    }
}

// These are the texts that "wait until" compares its value with. Strings come out bare and
// unescaped. Numbers come out as written: 640, -1, 0.5. Booleans and null come out as words.
// Arrays and objects come out as compact JSON.
TEST(DumpField, ValuesReadAsTheDumpFileWritesThem) {
    const struct {
        QJsonValue value;
        const char *text;
    } cases[] = {
        {QJsonValue(QStringLiteral("Текст не найден")), "Текст не найден"},
        {QJsonValue(QString()), ""},
        {QJsonValue(QStringLiteral("say \"hi\"")), "say \"hi\""},  // strings are not quoted again
        {QJsonValue(640), "640"},
        {QJsonValue(-1), "-1"},
        {QJsonValue(0.5), "0.5"},
        {QJsonValue(true), "true"},
        {QJsonValue(false), "false"},
        {QJsonValue(QJsonValue::Null), "null"},
        {QJsonValue(QJsonArray{QStringLiteral("struct_main.txt"), 2}), R"(["struct_main.txt",2])"},
        {QJsonValue(QJsonArray{}), "[]"},
        {QJsonValue(QJsonObject{{"width", 100}}), R"({"width":100})"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dumpValueText(c.value), QString::fromUtf8(c.text)) << c.text;
}

// With an AutomationUi in place, uiServices() logs each message and error. Each openFileDialog
// logs its filter and then returns the next queued answer, oldest first. A queued cancel returns
// an empty string.
TEST(AutomationUi, MessagesAreLoggedAndDialogsAnswerFromTheQueueInOrder) {
    // The shown-message log outlives this test, so it is cleared here so that older entries don't
    // shift the expected list, and again at the end for the tests that follow.
    clearShownMessages();
    AutomationUi ui;
    ui.queueAnswer(QStringLiteral("/tmp/a.htm"));
    ui.queueCancel();
    uiServices().showMessage(QStringLiteral("one\r\ntwo"));
    uiServices().showError(QStringLiteral("bad"));
    EXPECT_EQ(uiServices().openFileDialog(QStringLiteral("*.htm")), QStringLiteral("/tmp/a.htm"));
    EXPECT_EQ(uiServices().openFileDialog(QStringLiteral("*.avi")), QString());
    // Only two answers were queued, so this third dialog finds the queue empty and returns an
    // empty string, just like the explicit cancel.
    EXPECT_EQ(uiServices().openFileDialog(QStringLiteral("*")), QString());  // queue empty: cancelled

    QStringList log;
    for (const ShownMessage &m : shownMessages())
        log.append(m.kind + QLatin1Char(':') + m.text);
    // Each dialog leaves two entries, its filter under "fileDialog" and its result under "answer".
    // An empty queue and a cancel both log "answer:", so the log cannot tell them apart. Message
    // text is kept verbatim, "\r\n" included.
    EXPECT_EQ(log, QStringList({"message:one\r\ntwo", "error:bad", "fileDialog:*.htm", "answer:/tmp/a.htm",
                                "fileDialog:*.avi", "answer:", "fileDialog:*", "answer:"}));
    clearShownMessages();
}

}  // namespace
