// Reading structure files: how sections, keys and values are found, and the
// limits on values and on the lists of names.

#include "base/Cp1251.h"
#include "language/StructureFile.h"

#include <gtest/gtest.h>

namespace {

// Encodes the UTF-8 test text into Cp1251 bytes, the form parse takes, so Cyrillic names reach the
// parser in the code page.
StructureFile parseUtf8(const char *text) { return StructureFile::parse(Cp1251::encode(QString::fromUtf8(text))); }

// A nullopt expectation means the key must not be found at all, which the tests keep apart from a
// present but empty value.
struct ValueCase {
    const char *what;
    const char *file;
    const char *section;
    const char *key;
    std::optional<QString> expected;
};

// Names match without regard to case, Cyrillic included. A section written twice is read as one,
// and the first writing of a key wins. Blanks around names and values are trimmed, and then one
// pair of matching outer quotes is removed. A ";" opens a comment only as the first non-blank
// character of a line. Lines without "=", keys before any section and keys under an empty section
// name are dropped.
TEST(StructureFile, ValuesAreFoundAsTheProfileRulesSay) {
    const QList<ValueCase> cases = {
        {"section and key in another case", "[Main]\r\nCaption=Hi\r\n", "MAIN", "caption", QStringLiteral("Hi")},
        {"Cyrillic names fold too", "[Окно]\r\nЦвет=1\r\n", "окно", "ЦВЕТ", QStringLiteral("1")},
        {"first of two equal keys", "[a]\r\nk=1\r\nK=2\r\n", "a", "k", QStringLiteral("1")},
        {"section written twice merges, first key still wins", "[a]\r\nk=1\r\n[b]\r\n[A]\r\nk=2\r\nj=3\r\n",
         "a", "k", QStringLiteral("1")},
        {"keys of the second writing are seen", "[a]\r\nk=1\r\n[b]\r\n[A]\r\nj=3\r\n", "a", "j",
         QStringLiteral("3")},
        {"blanks around names and values", "  [ a ]  \r\n\t key \t=  some value \t\r\n", "a", "key",
         QStringLiteral("some value")},
        {"double quotes removed", "[a]\r\nk=\" padded \"\r\n", "a", "k", QStringLiteral(" padded ")},
        {"single quotes removed", "[a]\r\nk='x'\r\n", "a", "k", QStringLiteral("x")},
        {"mismatched quotes kept", "[a]\r\nk=\"x'\r\n", "a", "k", QStringLiteral("\"x'")},
        {"a lone quote kept", "[a]\r\nk=\"\r\n", "a", "k", QStringLiteral("\"")},
        {"inner quotes kept", "[a]\r\nk=say \"x\"\r\n", "a", "k", QStringLiteral("say \"x\"")},
        {"only the first = splits", "[a]\r\nk=x=y\r\n", "a", "k", QStringLiteral("x=y")},
        {"empty value is present", "[a]\r\nk=\r\n", "a", "k", QStringLiteral("")},
        {"comment line ignored", "[a]\r\n;k=1\r\n k=2\r\n", "a", "k", QStringLiteral("2")},
        {"comment after blanks ignored", "[a]\r\n   ;k=1\r\n", "a", ";k", std::nullopt},
        {"semicolon inside a value kept", "[a]\r\nk=1;2;\r\n", "a", "k", QStringLiteral("1;2;")},
        {"line without = names no key", "[a]\r\nlonely\r\n", "a", "lonely", std::nullopt},
        {"key before any section ignored", "k=1\r\n[a]\r\n", "a", "k", std::nullopt},
        {"lone LF and lone CR end lines", "[a]\nk=1\rj=2\n", "a", "j", QStringLiteral("2")},
        {"bracket line without ] is a key line", "[a]\r\n[b=1\r\n", "a", "[b", QStringLiteral("1")},
        {"nameless section owns nothing", "[a]\r\n[]\r\nk=1\r\n", "a", "k", std::nullopt},
        {"unknown section", "[a]\r\nk=1\r\n", "b", "k", std::nullopt},
    };
    // Every case parses its own file, so no case can affect another.
    for (const ValueCase &c : cases) {
        const StructureFile file = parseUtf8(c.file);
        EXPECT_EQ(file.value(QString::fromUtf8(c.section), QString::fromUtf8(c.key)), c.expected) << c.what;
    }
}

// The name lists keep the spelling and order of each name's first appearance, and later writings
// in another case add no duplicate. The nameless section is not listed, and hasSection rejects an
// empty name. The three-argument value returns its default only when the key is missing.
TEST(StructureFile, NamesListInFileOrderAsFirstWritten) {
    const StructureFile file = parseUtf8(
        "; header\r\n\r\n[Main]\r\ntype=form\r\nTYPE=panel\r\nCaption=x\r\n[tools]\r\nmaster=main\r\n"
        "[main]\r\nwidth=5\r\n[]\r\nghost=1\r\n");
    EXPECT_EQ(file.sectionNames(), QStringList({"Main", "tools"}));
    EXPECT_EQ(file.keyNames(QStringLiteral("MAIN")), QStringList({"type", "Caption", "width"}));
    EXPECT_TRUE(file.hasSection(QStringLiteral("TOOLS")));
    EXPECT_FALSE(file.hasSection(QString()));
    EXPECT_TRUE(file.keyNames(QStringLiteral("nowhere")).isEmpty());
    EXPECT_EQ(file.value(QStringLiteral("main"), QStringLiteral("height"), QStringLiteral("7")), QStringLiteral("7"));
    EXPECT_EQ(file.value(QStringLiteral("main"), QStringLiteral("type"), QStringLiteral("7")), QStringLiteral("form"));
}

// Both values are 3000 bytes, well past kMaxValueLength. The plain one is cut to exactly that
// length.
TEST(StructureFile, ValuesAreCutTo2047Characters) {
    const QByteArray longValue(3000, 'v');
    const StructureFile file = StructureFile::parse("[a]\r\nk=" + longValue + "\r\nq=\"" + longValue + "\"\r\n");
    EXPECT_EQ(file.value(QStringLiteral("a"), QStringLiteral("k"))->size(), StructureFile::kMaxValueLength);
    // The quotes go before the cut, so the value holds no quote at all.
    const QString quoted = *file.value(QStringLiteral("a"), QStringLiteral("q"));
    EXPECT_EQ(quoted, QString(StructureFile::kMaxValueLength, u'v'));
}

// Names of 99 characters take 100 bytes each in the list; with the final zero
// 163 of them fill 16301 bytes. A last name of 82 characters fills the buffer
// to the byte (16384); one of 83 no longer fits. The names are padded with a
// Cyrillic letter, one byte in the code page, two in UTF-8.
QByteArray namesFile(bool sections, int lastLength) {
    // Keys need a section to belong to, so only the key variant starts with "[s]". The section
    // variant puts each name in brackets instead.
    QByteArray bytes = sections ? QByteArray() : QByteArray("[s]\r\n");
    auto name = [](int i, int length) {
        // The five-digit number in front keeps every name distinct. Without it, all padded names
        // of one length would be equal and would merge as duplicates.
        QByteArray n = QByteArray::number(i).rightJustified(5, '0');
        return n + QByteArray(length - n.size(), '\xFF');  // 'я'
    };
    for (int i = 0; i < 163; ++i)
        bytes += sections ? "[" + name(i, 99) + "]\r\n" : name(i, 99) + "=1\r\n";
    // The "after" entry follows the boundary name, so the test can check that a name cut from the
    // list is still readable.
    bytes += sections ? "[" + name(163, lastLength) + "]\r\n[after]\r\n" : name(163, lastLength) + "=1\r\nafter=1\r\n";
    return bytes;
}

TEST(StructureFile, NameListsStopAtTheirByteLimit) {
    struct Case {
        bool sections;
        int lastLength;
        int listed;
    };
    // With a last name of 82 characters all 164 names are listed. With 83, the list stops at the
    // 163 full-length ones.
    for (const Case c : {Case{true, 82, 164}, Case{true, 83, 163}, Case{false, 82, 164}, Case{false, 83, 163}}) {
        const StructureFile file = StructureFile::parse(namesFile(c.sections, c.lastLength));
        const QStringList names = c.sections ? file.sectionNames() : file.keyNames(QStringLiteral("s"));
        EXPECT_EQ(names.size(), c.listed) << (c.sections ? "sections " : "keys ") << c.lastLength;
        // The sum starts at 1 for the final zero and adds each name's code-page length plus one.
        // For the 163 full names that gives 163 × 100 + 1 = 16301 bytes.
        qsizetype bytes = 1;
        for (const QString &n : names) bytes += Cp1251::encode(n).size() + 1;
        EXPECT_LE(bytes, StructureFile::kNameListBytes);
        // What the list no longer shows can still be read by name.
        if (c.sections)
            EXPECT_TRUE(file.hasSection(QStringLiteral("after")));
        else
            EXPECT_EQ(file.value(QStringLiteral("s"), QStringLiteral("after")), QStringLiteral("1"));
    }
}

}  // namespace
