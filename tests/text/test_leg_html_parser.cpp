// The extractor's token rules, errors and walk control. Pages are given
// whole; the walk always sees CR LF after the last line, which the error
// positions below count.

#include "text/ParserRecorder.h"

#include <gtest/gtest.h>

namespace {

// `page` is given whole to `setText`. `expected` is the recorder's event string. `withBlocks` also
// records the raw block events.
struct WalkCase {
    const char *name;
    const char16_t *page;
    const char16_t *expected;
    bool withBlocks = false;
};

// A fresh parser and recorder for each case keep one case's state out of the next. The recorder is
// attached before `setText` and `Parse`, so it sees every event.
std::string walk(const WalkCase &c) {
    TLegHtmlParser parser;
    ParserRecorder recorder(parser, c.withBlocks);
    parser.setText(QString::fromUtf16(c.page));
    parser.Parse();
    return recorder.take();
}

// Where the input ends inside a token, the number after '@' is the page length plus 3. For
// example, "<" gives 1, plus 2 for the CR LF the walk adds, plus 1, which is 4. For a stray '>' or
// '<' it is that character's 1-based column, e.g. 3 in "x > y". Valueless attributes are dropped
// from the list, and entities are decoded in names, values, declarations and text, but not in
// comments or script bodies.
const WalkCase kWalkCases[] = {
    // Tags and attributes
    {"AttributesQuotedUnquotedValueless", u"<p class=a id=\"b c\" nowrap>", u"tag:p[class=a|id=b c]"},
    {"SingleQuotesAndSpacesAroundEquals", u"<a href = 'x y' title= t >", u"tag:a[href=x y|title=t]"},
    {"ValuelessBetweenValues", u"<td nowrap class=a>", u"tag:td[class=a]"},
    {"EmptyNameEndsTheTagAtThatCharacter", u"<p =\"x\">t", u"tag:p[] ; err:5@8"},
    {"EndTagKeepsSlash", u"</P>", u"tag:/P[]"},
    {"SlashGluedToNameStays", u"<br/>", u"tag:br/[]"},
    {"SeparateSlashIsDropped", u"<br />", u"tag:br[]"},
    {"EmptyTag", u"<>x", u"tag:[] ; text:x"},
    {"EntitiesInNamesAndValues", u"<a&amp;b t&lt;=\"&lt;b&gt;\">", u"tag:a&b[t<=<b>]"},
    {"Declaration", u"<!DOCTYPE HTML PUBLIC>", u"dtd:DOCTYPE HTML PUBLIC"},
    {"DeclarationDecoded", u"<!x &amp; y>", u"dtd:x & y"},
    // Comments
    {"Comment", u"<!-- c -->x", u"comment: c  ; text:x"},
    {"CommentWithInnerDashes", u"<!-- a -- b -->", u"comment: a -- b "},
    {"CommentClosedByManyDashes", u"<!--x--->", u"comment:x"},
    {"EmptyComment", u"<!---->", u"comment:"},
    {"CommentSpaceBeforeClose", u"<!-- a --\r\n >", u"comment: a "},
    {"CommentNotDecoded", u"<!--&amp;-->", u"comment:&amp;"},
    {"CommentWithoutClose", u"<!-- abc <p>text", u"err:2@19"},
    {"CommentEndsInBlankAfterDashes", u"<!-- a --   ", u"err:1@15"},
    // Text tokens
    {"TextOnTwoLinesIsOneToken", u"<p>abc\r\ndef</p>", u"tag:p[] ; text:abc\r\ndef ; tag:/p[]"},
    {"TextTrimmedAndDecoded", u"<p> \t a &amp; b \r\n</p>", u"tag:p[] ; text:a & b ; tag:/p[]"},
    {"BlankTextGivesNoTextEvent", u"<p> \r\n </p>", u"tag:p[] ; tag:/p[]"},
    {"GreaterThanInText", u"x > y", u"err:5@3"},
    {"GreaterThanInTextBetweenTags", u"<b>x > y</b>z", u"tag:b[] ; err:5@6 ; tag:/b[] ; text:z"},
    {"TextAfterBrokenTokenStillReported", u"a>b<i>c", u"err:5@2 ; tag:i[] ; text:c"},
    // The one line break after a tag
    {"LineBreakAfterTagSkipped", u"<p>\r\nabc", u"block:<p> ; tag:p[] ; block:abc ; text:abc", true},
    {"OnlyOneLineBreakSkipped", u"<p>\r\n\r\nabc", u"block:<p> ; tag:p[] ; block:\r\nabc ; text:abc", true},
    {"LineBreakAfterCommentSkipped", u"<!--c-->\r\nabc", u"block:<!--c--> ; comment:c ; block:abc ; text:abc", true},
    {"TrailingLineBreakOfTextRemoved", u"abc\r\n\r\n<p>",
     u"block:abc\r\n ; text:abc ; block:<p> ; tag:p[]", true},
    // Broken tags
    {"LessThanInsideTag", u"<a <b>text", u"err:4@4 ; err:5@6"},
    {"LessThanInsideDeclaration", u"<!a<b>", u"err:4@4 ; err:5@6"},
    {"EndInsideQuotedValue", u"<a href=\"x", u"err:1@13"},
    {"EndInsideUnquotedValue", u"<a href=x", u"err:1@12"},
    {"EndInsideTagName", u"<abc", u"err:1@7"},
    {"EndRightAfterLessThan", u"<", u"err:1@4"},
    {"EndInsideDeclaration", u"<!DOCTYPE", u"err:1@12"},
    {"EndAfterAttributeName", u"<a b", u"err:1@7"},
    // Scripts
    {"ScriptBodyUnparsed", u"<script>if (a<b) x();</script>", u"tag:script[] ; script:if (a<b) x(); ; tag:/script[]"},
    {"ScriptBodyWithBlocks", u"<script>a</script>",
     u"block:<script> ; tag:script[] ; block:a ; script:a ; block:</script> ; tag:/script[]", true},
    {"ScriptCommentGoesToOnScript", u"<script>\r\n <!-- code -->\r\n</script>",
     u"tag:script[] ; script: code  ; tag:/script[]"},
    {"ScriptEndTagAnyCase", u"<SCRIPT type=x>a</ScRiPt>x", u"tag:SCRIPT[type=x] ; script:a ; tag:/ScRiPt[] ; text:x"},
    {"ScriptBodyNotDecoded", u"<script>a &amp; b</script>", u"tag:script[] ; script:a &amp; b ; tag:/script[]"},
    {"ScriptNotClosed", u"<script>a<b", u"tag:script[] ; err:6@14"},
    {"ScriptEndsAfterStartTag", u"<script>\r\n   ", u"tag:script[] ; err:6@16"},
    {"NearScriptEndTagIsBody", u"<script></scrip></script>", u"tag:script[] ; script:</scrip> ; tag:/script[]"},
};

// Each `WalkCase` runs as its own test.
class WalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkTest, RaisesTheExpectedEvents) {
    // The expected string is UTF-16 in the table and is converted to match the recorder's
    // `std::string`.
    EXPECT_EQ(walk(GetParam()), QString::fromUtf16(GetParam().expected).toStdString());
}

// The case name becomes the test name. gtest needs it to be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tokens, WalkTest, ::testing::ValuesIn(kWalkCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A "\n" inside one content line is not a line break between lines, so the block keeps it. The
// text event is still trimmed to "abc".
TEST(LegHtmlParser, LoneLineFeedAfterTagIsNotSkipped) {
    TLegHtmlParser parser;
    ParserRecorder recorder(parser, true);
    parser.setContent({QStringLiteral("<p>\nabc")});
    parser.Parse();
    EXPECT_EQ(recorder.take(), "block:<p> ; tag:p[] ; block:\nabc ; text:abc");
}

// With `Translate` off, entity references stay as written in attribute values, text and
// declarations.
TEST(LegHtmlParser, TranslateOffKeepsReferences) {
    TLegHtmlParser parser;
    ParserRecorder recorder(parser);
    parser.Translate = false;
    parser.setText(QStringLiteral("<a t=\"&lt;\">&amp;<!x&gt;>"));
    parser.Parse();
    EXPECT_EQ(recorder.take(), "tag:a[t=&lt;] ; text:&amp; ; dtd:x&gt;");
}

// Blocks are raised without an `OnText` handler. The text is then neither decoded nor stored, so
// `currentText` stays empty.
TEST(LegHtmlParser, NoTextHandlerStillReportsBlocks) {
    TLegHtmlParser parser;
    QStringList blocks;
    parser.OnBlock = [&](const QString &t) { blocks << t; };
    parser.setText(QStringLiteral("<p>a &amp; b"));
    parser.Parse();
    EXPECT_EQ(blocks, QStringList({QStringLiteral("<p>"), QStringLiteral("a &amp; b")}));
    EXPECT_TRUE(parser.currentText().isEmpty());
}

// After the walk, `currentTag` holds the last tag as written and `currentText` the last decoded
// text. The CR LF after `<br>` makes no new text.
TEST(LegHtmlParser, CurrentTagAndText) {
    TLegHtmlParser parser;
    parser.OnText = [](const QString &) {};
    parser.setText(QStringLiteral("<p class=\"x\">one &amp; two<br>\r\n"));
    parser.Parse();
    EXPECT_EQ(parser.currentTag(), QStringLiteral("<br>"));
    EXPECT_EQ(parser.currentText(), QStringLiteral("one & two"));
}

// Each handler keeps its own copy. If the parser's reused buffers showed through those copies, the
// first entries would read "second" and "y=2".
TEST(LegHtmlParser, HandlerMayKeepTokensAndAttributes) {
    // The walk reuses its buffers; a kept copy must not change afterwards.
    TLegHtmlParser parser;
    QStringList texts;
    QList<QStringList> lists;
    parser.OnText = [&](const QString &t) { texts << t; };
    parser.OnTag = [&](const QString &, const QStringList &a) { lists << a; };
    parser.setText(QStringLiteral("<a x=1>first<b y=2>second"));
    parser.Parse();
    EXPECT_EQ(texts, QStringList({QStringLiteral("first"), QStringLiteral("second")}));
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[0], QStringList{QStringLiteral("x=1")});
    EXPECT_EQ(lists[1], QStringList{QStringLiteral("y=2")});
}

// Stopping inside `OnText` raises nothing further, so neither "</p>" nor the second paragraph is
// reported.
TEST(LegHtmlParser, StopParseFromOnTextEndsTheWalk) {
    TLegHtmlParser parser;
    ParserRecorder recorder(parser);
    parser.OnText = [&](const QString &t) {
        recorder.events << QStringLiteral("text:") + t;
        parser.StopParse();
    };
    parser.setText(QStringLiteral("<p>a</p><p>b</p>"));
    parser.Parse();
    EXPECT_EQ(recorder.take(), "tag:p[] ; text:a");
}

// The block comes before its tag's event, yet stopping there still lets that tag's `OnTag` run.
// The text "b" is never reached.
TEST(LegHtmlParser, StopParseLetsTheCurrentTokenFinish) {
    TLegHtmlParser parser;
    ParserRecorder recorder(parser);
    parser.OnBlock = [&](const QString &) { parser.StopParse(); };
    parser.setText(QStringLiteral("<p class=a>b"));
    parser.Parse();
    EXPECT_EQ(recorder.take(), "tag:p[class=a]");
}

// `abortOnError` decides whether the walk stops at the first error. Either way, the "y" after the
// stray '>' is not reported.
TEST(LegHtmlParser, AbortFromOnError) {
    const struct {
        bool abort;
        const char *expected;
    } cases[] = {
        {true, "text:a ; tag:x[] ; err:5@5"},
        {false, "text:a ; tag:x[] ; err:5@5 ; tag:p[] ; text:z"},
    };
    for (const auto &c : cases) {
        TLegHtmlParser parser;
        ParserRecorder recorder(parser);
        recorder.abortOnError = c.abort;
        parser.setText(QStringLiteral("a<x>>y<p>z"));
        parser.Parse();
        SCOPED_TRACE(c.abort);
        EXPECT_EQ(recorder.take(), c.expected);
    }
}

// `Parse` can run again on the same text and gives the same events, so no walk state is left over.
TEST(LegHtmlParser, SecondParseWalksAgain) {
    TLegHtmlParser parser;
    ParserRecorder recorder(parser);
    parser.setText(QStringLiteral("<p>a"));
    parser.Parse();
    const std::string first = recorder.take();
    parser.Parse();
    EXPECT_EQ(first, "tag:p[] ; text:a");
    EXPECT_EQ(recorder.take(), first);
}

// `EndParser` walks only the working text left by an earlier walk. `setText` and `setContent`
// empty that text, and a normal walk fills it and keeps it.
TEST(LegHtmlParser, EndParserWalksOnlyAnEarlierWorkingText) {
    TLegHtmlParser parser;
    ParserRecorder recorder(parser);
    parser.EndParser = true;
    parser.setText(QStringLiteral("<p>a"));
    parser.Parse();
    EXPECT_EQ(recorder.take(), "");

    parser.EndParser = false;
    parser.Parse();
    EXPECT_EQ(recorder.take(), "tag:p[] ; text:a");

    parser.EndParser = true;  // the working text from the walk above stays
    parser.Parse();
    EXPECT_EQ(recorder.take(), "tag:p[] ; text:a");

    parser.setContent({QStringLiteral("<b>c")});  // empties it again
    parser.Parse();
    EXPECT_EQ(recorder.take(), "");
}

// Setting new text inside a handler ends the running walk once the handler returns, and a nested
// `Parse` does nothing. The next `Parse` walks the new text.
TEST(LegHtmlParser, ChangingThePageDuringAWalkEndsIt) {
    TLegHtmlParser parser;
    ParserRecorder recorder(parser);
    parser.OnText = [&](const QString &t) {
        recorder.events << QStringLiteral("text:") + t;
        parser.setText(QStringLiteral("<other>"));
        parser.Parse();  // ignored: the walk is still running
    };
    parser.setText(QStringLiteral("a<p>b"));
    parser.Parse();
    EXPECT_EQ(recorder.take(), "text:a");
    parser.Parse();
    EXPECT_EQ(recorder.take(), "tag:other[]");
}

// `setText` splits as `ListFileLines` does: CR LF, a lone CR and a lone LF each end a line, and LF
// then CR is two breaks. For example "a\r\r\nb" gives "a", "" and "b". Both parsers must then
// raise the same events, blocks included.
TEST(LegHtmlParser, WholeTextSplitsLikeLineByLineLoad) {
    const struct {
        const char *text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\n", {"a", ""}},
        {"\n", {""}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        TLegHtmlParser whole, byLine;
        ParserRecorder wholeEvents(whole, true), lineEvents(byLine, true);
        whole.setText(QString::fromLatin1(c.text));
        byLine.setContent(c.lines);
        EXPECT_EQ(whole.Content(), c.lines);
        whole.Parse();
        byLine.Parse();
        EXPECT_EQ(wholeEvents.take(), lineEvents.take());
    }
}

}  // namespace
