/*
 * Checks the helpers that page actions use to handle their text. They fill a value into an action
 * template, pick star-separated fields, strip the program folder from paths, map alignment and
 * border words, wrap lines in an HTML page and fetch arguments. An open_file argument asks the
 * reader for a file instead of being returned. Most tests walk a table of inputs and expected
 * outputs, tracing each row so that a failure names its input. The folder tests set the program
 * folder through a fixture. The argument tests create a RecordingUi first and then read back the
 * dialog filters, answers and messages it recorded.
 */
#include "base/Align.h"
#include "base/TextUtils.h"
#include "language/Arguments.h"
#include "text/HtmlWrap.h"

#include "support/ProcessState.h"
#include "support/RecordingUi.h"

#include "base/PathUtils.h"

#include <gtest/gtest.h>

namespace {

// Every exact "insert" word takes the value. With append set and no such word, the value is added
// after a star, and no extra star is added when the template already ends in one, as "run*" shows.
// An empty template stays empty whatever the flag.
TEST(InsertValueTest, FillsTemplates) {
    const struct {
        const char *templateText;
        const char *value;
        bool append;
        const char *expected;
    } cases[] = {
        {"html_load*view*insert", "a.htm", false, "html_load*view*a.htm"},
        {"html_load*view*insert", "a.htm", true, "html_load*view*a.htm"},
        {"a*insert*insert", "x", false, "a*x*x"},
        {"tree_go*tree1", "a.htm", true, "tree_go*tree1*a.htm"},
        {"tree_go*tree1", "a.htm", false, "tree_go*tree1"},
        {"run*", "x.exe", true, "run*x.exe"},
        {"", "x", true, ""},
        {"", "x", false, ""},
        // Only the exact word is a place for the value.
        {"go*Insert", "x", true, "go*Insert*x"},
        // A value that is itself the word fills the place; nothing is appended.
        {"go*insert", "insert", true, "go*insert"},
        {"go*insert", "", true, "go*"},
    };
    for (const auto &c : cases) {
        // The flag is part of the trace because some rows differ only in append, and a failure
        // must say which of the two it was.
        SCOPED_TRACE(std::string(c.templateText) + " / " + c.value + (c.append ? " / append" : ""));
        EXPECT_EQ(InsertValue(QString::fromLatin1(c.templateText), QString::fromLatin1(c.value), c.append),
                  QString::fromLatin1(c.expected));
    }
}

// Fields are counted from 1, and any number below 1 or past the last field gives an empty string.
// Two stars in a row enclose an empty field of their own, so in "a**c" field 2 is empty and "c" is
// field 3.
TEST(StarFieldTest, CountsFieldsFromOne) {
    const struct {
        const char *text;
        int n;
        const char *expected;
    } cases[] = {
        {"skin.tsk*panel1", 1, "skin.tsk"}, {"skin.tsk*panel1", 2, "panel1"}, {"skin.tsk*panel1", 3, ""},
        {"skin.tsk*panel1", 0, ""},         {"skin.tsk*panel1", -1, ""},      {"a**c", 2, ""},
        {"a**c", 3, "c"},                   {"", 1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.n));
        EXPECT_EQ(StarField(QString::fromLatin1(c.text), c.n), QString::fromLatin1(c.expected));
    }
}

class StripExeDirTest : public ::testing::Test {
protected:
    const ScopedProcessState state{QStringLiteral("C:\\Prog\\")};
};

TEST_F(StripExeDirTest, CutsTheProgramFolderOffRootedPaths) {
    const struct {
        const char *path;
        const char *expected;
    } cases[] = {
        {"C:\\Prog\\html\\a.htm", "html\\a.htm"},
        {"c:/prog/html/a.htm", "html/a.htm"},  // any case, either separator
        {"html\\a.htm", "html\\a.htm"},
        // Elsewhere, even as long as the folder or a sibling of the same
        // length, a path keeps its whole name.
        {"D:\\a\\b\\x.htm", "D:\\a\\b\\x.htm"},
        {"C:\\Prug\\html\\a.htm", "C:\\Prug\\html\\a.htm"},
        {"/opt/pr/html/a.htm", "/opt/pr/html/a.htm"},
        {"C:\\a", "C:\\a"},
        {"C:\\Prog\\", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(StripExeDir(QString::fromLatin1(c.path)), QString::fromLatin1(c.expected));
    }
}

// Words match without regard to case. Any word not in the list, an empty one included, maps to
// alNone.
TEST(AlignmentWordsTest, TextToAlign) {
    const struct {
        const char *word;
        TAlign expected;
    } cases[] = {
        {"top", alTop},     {"Bottom", alBottom}, {"LEFT", alLeft},  {"right", alRight},  {"client", alClient},
        {"Client", alClient}, {"custom", alCustom}, {"none", alNone}, {"middle", alNone}, {"", alNone},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(TextToAlign(QString::fromLatin1(c.word)), c.expected);
    }
}

// Anything but left or right, including empty and unknown words, gives horizontal centring.
TEST(AlignmentWordsTest, TextToAlignment) {
    const struct {
        const char *word;
        Qt::Alignment expected;
    } cases[] = {
        {"left", Qt::AlignLeft},      {"RIGHT", Qt::AlignRight},   {"Center", Qt::AlignHCenter},
        {"", Qt::AlignHCenter},       {"justify", Qt::AlignHCenter},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(TextToAlignment(QString::fromLatin1(c.word)), c.expected);
    }
}

TEST(AlignmentWordsTest, BoolToBorder) {
    EXPECT_EQ(BoolToBorder(true), bsSingle);
    EXPECT_EQ(BoolToBorder(false), bsNone);
}

// The head puts three lines in front and passes its argument into the body tag as written. The
// tail appends the two closing lines after the existing ones.
TEST(HtmlWrapTest, HeadGoesBeforeAndTailAfterTheLines) {
    QStringList lines{QStringLiteral("a"), QStringLiteral("b")};
    AddHtmlHead(lines, QStringLiteral("bgcolor=#FFFFFF"));
    AddHtmlTail(lines);
    EXPECT_EQ(lines, (QStringList{"<html>", "<head></head>", "<body bgcolor=#FFFFFF>", "a", "b", "</body>",
                                  "</html>"}));
}

// Text that merely contains open_file, or wraps it in brackets, is returned unchanged. Indexes
// outside the list, and any index into an empty list, give an empty string. The empty
// dialogFilters list shows that none of these calls opened a file dialog.
TEST(FetchArgumentTest, PlainArgumentsAndRange) {
    RecordingUi ui;
    const QStringList args{QStringLiteral("Maps\\A.htm"), QStringLiteral("open_file_x"),
                           QStringLiteral("(open_file)")};
    EXPECT_EQ(FetchArgument(args, 0), QStringLiteral("Maps\\A.htm"));
    EXPECT_EQ(FetchArgument(args, 1), QStringLiteral("open_file_x"));
    EXPECT_EQ(FetchArgument(args, 2), QStringLiteral("(open_file)"));
    EXPECT_EQ(FetchArgument(args, 3), QString());
    EXPECT_EQ(FetchArgument(args, -1), QString());
    EXPECT_EQ(FetchArgument({}, 0), QString());
    EXPECT_TRUE(ui.dialogFilters.isEmpty());
}

// An argument that starts with open_file, in any case, is replaced by the file the dialog returns.
// The bracketed extension becomes a lower-case "*.ext" filter, and text after the bracket or a
// missing closing bracket does not change it. No brackets, or empty ones, give the filter "*".
TEST(FetchArgumentTest, OpenFileAsksTheReader) {
    const struct {
        const char *argument;
        const char *filter;
    } cases[] = {
        {"open_file(.avi)", "*.avi"},
        {"OPEN_FILE(.AVI)", "*.avi"},
        {"open_file", "*"},
        {"Open_File(.txt)tail", "*.txt"},
        {"open_file(.htm", "*.htm"},
        {"open_file()", "*"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.argument);
        // A fresh recorder per row means each row's filter list holds exactly the one request that
        // row made.
        RecordingUi ui;
        // The queued answer stands for the reader's choice, and it comes back exactly as given,
        // with its case untouched.
        ui.dialogAnswers << QStringLiteral("/home/reader/Film.AVI");
        EXPECT_EQ(FetchArgument({QStringLiteral("x"), QString::fromLatin1(c.argument)}, 1),
                  QStringLiteral("/home/reader/Film.AVI"));
        EXPECT_EQ(ui.dialogFilters, QStringList{QString::fromLatin1(c.filter)});
    }
}

// With no answer queued, the dialog counts as cancelled. The argument comes back empty, the filter
// was still requested, and no message was shown.
TEST(FetchArgumentTest, CancelledDialogGivesEmptyArgument) {
    RecordingUi ui;
    EXPECT_EQ(FetchArgument({QStringLiteral("open_file(.wav)")}, 0), QString());
    EXPECT_EQ(ui.dialogFilters, QStringList{QStringLiteral("*.wav")});
    EXPECT_TRUE(ui.messages.isEmpty());
}

}  // namespace
