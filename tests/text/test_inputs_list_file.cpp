// List files of combo and list boxes: line breaks, separators, the code page,
// and reading through the archive.

#include "support/ProcessState.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"
#include "text/ListFile.h"

#include <gtest/gtest.h>

#include <ostream>

// Gives gtest a readable form of an item, `{caption | value}`, for the messages of failed
// `EXPECT_EQ` checks on item lists.
inline void PrintTo(const ListFileItem &item, std::ostream *os) {
    *os << '{' << item.caption.toStdString() << " | " << item.value.toStdString() << '}';
}

namespace {

// CR LF, a lone LF and a lone CR each end one line, while LF followed by CR counts as two breaks.
// For "a\n\rb" that gives "a", "" and "b". A break at the very end adds no empty line, and spaces
// are never trimmed.
TEST(ListFileTest, Lines) {
    const struct {
        const char *name;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"empty file", "", {}},
        {"one line break", "\r\n", {""}},
        {"no final break", "a\r\nb", {"a", "b"}},
        {"final break adds nothing", "a\r\nb\r\n", {"a", "b"}},
        {"lone LF", "a\nb\n", {"a", "b"}},
        {"lone CR", "a\rb", {"a", "b"}},
        {"blank line kept", "a\r\n\r\nb", {"a", "", "b"}},
        {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
        {"spaces kept", " a ;b \r\n", {" a ;b "}},
    };
    for (const auto &c : cases) EXPECT_EQ(ListFileLines(c.bytes), c.lines) << c.name;
}

// A line splits at the first occurrence of the separator only: the caption is before it and the
// value is everything after. With no separator, or an empty one, the whole line is the caption and
// the value is empty. The list-box separator is "#;#", so a plain ';' stays in the caption.
TEST(ListFileTest, ItemsCutAtTheFirstSeparator) {
    const struct {
        const char *name;
        QByteArray bytes;
        QStringView separator;
        QList<ListFileItem> items;
    } cases[] = {
        {"combo", "One;1\r\nTwo;2", kComboSeparator, {{"One", "1"}, {"Two", "2"}}},
        {"combo, no separator", "Alone", kComboSeparator, {{"Alone", ""}}},
        {"combo, leading separator", ";v", kComboSeparator, {{"", "v"}}},
        {"combo, later separators stay in the value", "a;b;c", kComboSeparator, {{"a", "b;c"}}},
        {"list box", "Page one#;#pages\\p1.htm", kListBoxSeparator, {{"Page one", "pages\\p1.htm"}}},
        {"list box, plain ';' is caption", "a;b#;#c#;#d", kListBoxSeparator, {{"a;b", "c#;#d"}}},
        {"list box, no separator", "a#;b", kListBoxSeparator, {{"a#;b", ""}}},
        {"empty line is an empty item", "\r\nx;1", kComboSeparator, {{"", ""}, {"x", "1"}}},
        {"empty separator", "a;b", QStringView(), {{"a;b", ""}}},
    };
    for (const auto &c : cases) EXPECT_EQ(ParseListFile(c.bytes, c.separator), c.items) << c.name;
}

// The bytes are read as Windows-1251, so each high byte becomes one Cyrillic letter.
TEST(ListFileTest, DecodedFromWindows1251) {
    // "Пуск;старт" in Windows-1251.
    const QByteArray bytes("\xCF\xF3\xF1\xEA;\xF1\xF2\xE0\xF0\xF2");
    const QList<ListFileItem> expected{{QStringLiteral("Пуск"), QStringLiteral("старт")}};
    EXPECT_EQ(ParseListFile(bytes, kComboSeparator), expected);
}

// The process state points at a temporary directory and an archive file written there with no
// content. The list file itself is written loose in that directory.
TEST(ListFileTest, ReadThroughTheArchiveAndMissingFilesReported) {
    TempDir dir;
    RecordingUi ui;
    const ScopedProcessState state(dir.path(), {.archive = dir.write(QStringLiteral("interface.dat"), {})});
    // Reading goes through the archive, so the test cannot go on if it failed to open.
    ASSERT_TRUE(state.archive().isOpen()) << state.archive().lastError().toStdString();
    dir.write(QStringLiteral("lists/a.txt"), "x;1\r\ny;2\r\n");

    const QList<ListFileItem> expected{{"x", "1"}, {"y", "2"}};
    // The name uses a backslash and upper case, yet it finds lists/a.txt.
    EXPECT_EQ(ReadListFile(QStringLiteral("lists\\A.TXT"), kComboSeparator), expected);
    EXPECT_TRUE(ui.messages.isEmpty());

    // A missing file gives an empty list and one message through the UI. The message holds CR LF
    // and then the path as it was passed in.
    EXPECT_TRUE(ReadListFile(QStringLiteral("lists\\none.txt"), kComboSeparator).isEmpty());
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Не найден файл \r\nlists\\none.txt")});
}

}  // namespace
