/*
 * Checks how TSkCommand splits action text into commands separated by "//". Each command's first
 * star-separated part is its word, folded to lower case. The remainder is its argument text, which
 * is split at stars into non-empty arguments. Each command also keeps Rest, the raw text after its
 * own separator, so a chain can be resumed from any command. Parameterized cases cover parsing,
 * and separate tests cover reparsing and Rebuild.
 */
#include "language/SkCommand.h"

#include <gtest/gtest.h>

namespace {

// Each field is compared one to one with the RCommand member of the same meaning: Word, ArgText,
// Args and Rest.
struct Expected {
    QString word;
    QString argText;
    QStringList args;
    QString rest;
};

struct ParseCase {
    const char *name;
    QString text;
    QList<Expected> commands;
};

// gtest calls this overload to print a parameter, so a failure shows the case name rather than a
// raw byte dump of the struct.
void PrintTo(const ParseCase &c, std::ostream *os) { *os << c.name; }

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

// Asserting on the count first stops the test before the loop could index past the expected list.
TEST_P(ParseTest, SplitsIntoCommands) {
    const ParseCase &c = GetParam();
    const TSkCommand parsed(c.text);
    ASSERT_EQ(parsed.Count(), c.commands.size());
    for (int i = 0; i < parsed.Count(); ++i) {
        SCOPED_TRACE(i);
        const RCommand &got = parsed.Commands[i];
        const Expected &want = c.commands[i];
        EXPECT_EQ(got.Word, want.word);
        EXPECT_EQ(got.ArgText, want.argText);
        EXPECT_EQ(got.Args, want.args);
        EXPECT_EQ(got.Rest, want.rest);
    }
}

// A command with an empty word, as in "*x", is dropped. So text made only of separators and stars
// yields no command at all. The lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    ActionText, ParseTest,
    ::testing::Values(
        ParseCase{"empty", "", {}},
        ParseCase{"only_separator", "//", {}},
        ParseCase{"no_word", "*x", {}},
        ParseCase{"separators_and_stars", "//*a//*//", {}},
        ParseCase{"word_alone", "Close", {{"close", "", {}, ""}}},
        ParseCase{"empty_arguments_dropped", "a*b**c*", {{"a", "b**c*", {"b", "c"}, ""}}},
        ParseCase{"second_argument_moves_up", "visible*panel1**false",
                  {{"visible", "panel1**false", {"panel1", "false"}, ""}}},
        ParseCase{"two_commands", "Html_Load*view*a.htm//tree_go*tree*a.htm",
                  {{"html_load", "view*a.htm", {"view", "a.htm"}, "tree_go*tree*a.htm"},
                   {"tree_go", "tree*a.htm", {"tree", "a.htm"}, ""}}},
        ParseCase{"rests_of_a_chain", "A*1//B*2//C*3",
                  {{"a", "1", {"1"}, "B*2//C*3"}, {"b", "2", {"2"}, "C*3"}, {"c", "3", {"3"}, ""}}},
        // The skipped command still belongs to the rest of the one before it.
        ParseCase{"empty_word_inside_chain", "a//*x//b",
                  {{"a", "", {}, "*x//b"}, {"b", "", {}, ""}}},
        ParseCase{"doubled_separator", "a////b", {{"a", "", {}, "//b"}, {"b", "", {}, ""}}},
        ParseCase{"trailing_separator", "a*x//", {{"a", "x", {"x"}, ""}}},
        // Only the word is folded; arguments keep their case and spaces.
        ParseCase{"cyrillic_word_and_case_kept", QString::fromUtf8("ПОИСК*Слово Два"),
                  {{QString::fromUtf8("поиск"), QString::fromUtf8("Слово Два"),
                    {QString::fromUtf8("Слово Два")}, ""}}},
        // A single "/" is no separator: it belongs to the argument.
        ParseCase{"single_slash_is_text", "run*a/b.exe", {{"run", "a/b.exe", {"a/b.exe"}, ""}}}),
    [](const auto &info) { return std::string(info.param.name); });

// Parse clears the three earlier commands rather than appending to them.
TEST(TSkCommandTest, ParseReplacesEarlierCommands) {
    TSkCommand command(QStringLiteral("a//b//c"));
    command.Parse(QStringLiteral("d"));
    ASSERT_EQ(command.Count(), 1);
    EXPECT_EQ(command.Commands[0].Word, QStringLiteral("d"));
}

// Rebuild joins the word and arguments with single stars, so empty arguments and a trailing star
// vanish: "Test*x**y" becomes "test*x*y". Indexes outside 0 to Count()-1 give an empty string.
TEST(TSkCommandTest, Rebuild) {
    const TSkCommand command(QStringLiteral("Test*x**y//Close//go*a*"));
    ASSERT_EQ(command.Count(), 3);
    EXPECT_EQ(command.Rebuild(0), QStringLiteral("test*x*y"));
    EXPECT_EQ(command.Rebuild(1), QStringLiteral("close"));
    EXPECT_EQ(command.Rebuild(2), QStringLiteral("go*a"));
    EXPECT_EQ(command.Rebuild(3), QString());
    EXPECT_EQ(command.Rebuild(-1), QString());
}

}  // namespace
