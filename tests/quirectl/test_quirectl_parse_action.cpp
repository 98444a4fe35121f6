/*
 * Checks quirectl parse-action, which takes one action text and prints its commands as a single
 * JSON array line on standard output with status 0. Any other number of arguments prints the usage
 * line on standard error with status 2.
 */
#include "quirectl/QuirectlRun.h"

#include <gtest/gtest.h>

namespace {

// The cases show the word lowercased (ПОИСК becomes поиск), empty arguments dropped from Args but
// kept in ArgText, and Rest holding what follows the first "//".
TEST(QuirectlParseActionTest, PrintsCommandsAsOneJsonLine) {
    const struct {
        const char *text;
        const char *json;
    } cases[] = {
        {"", "[]"},
        {"//*x", "[]"},
        {"Html_Load*view*a.htm//tree_go*tree*a.htm",
         R"([{"Word":"html_load","ArgText":"view*a.htm","Args":["view","a.htm"],"Rest":"tree_go*tree*a.htm"},)"
         R"({"Word":"tree_go","ArgText":"tree*a.htm","Args":["tree","a.htm"],"Rest":""}])"},
        {"visible*panel1**false", R"([{"Word":"visible","ArgText":"panel1**false","Args":["panel1","false"],"Rest":""}])"},
        // Quotes, backslashes and placeholders come out escaped and untouched.
        {R"(run*C:\a "b"*%1)", R"([{"Word":"run","ArgText":"C:\\a \"b\"*%1","Args":["C:\\a \"b\"","%1"],"Rest":""}])"},
        {"ПОИСК*Слово", R"([{"Word":"поиск","ArgText":"Слово","Args":["Слово"],"Rest":""}])"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const CliRun run = quirectl({QStringLiteral("parse-action"), QString::fromUtf8(c.text)});
        EXPECT_EQ(run.exitCode, 0);
        // The output must match byte for byte, with one line break after the JSON.
        EXPECT_EQ(run.out, QByteArray(c.json) + '\n');
        EXPECT_TRUE(run.err.isEmpty());
    }
}

TEST(QuirectlParseActionTest, WantsExactlyOneText) {
    for (const QStringList &args : {QStringList{}, QStringList{QStringLiteral("a"), QStringLiteral("b")}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const CliRun run = quirectl(QStringList{QStringLiteral("parse-action")} + args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains("Usage: quirectl parse-action TEXT"));
    }
}

}  // namespace
