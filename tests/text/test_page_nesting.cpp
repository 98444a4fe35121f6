#include "text/PageNesting.h"

#include <gtest/gtest.h>

namespace {

// Depth as the platform's parser builds it, which is not a browser's.
TEST(PageNesting, DepthFollowsTheParsersRules) {
    const struct {
        const char *html;
        int depth;
    } cases[] = {
        {"plain text", 0},
        {"<div><div>x</div></div><div>y</div>", 2},
        {"<DIV><b>x</DIV><b>", 2},             // names in any case; an end tag closes all inside it
        {"<b>x</i><b>", 2},                    // an end tag that closes nothing is passed over
        {"<b></ b><b>", 2},                    // a space after "</" makes no end tag
        {"<b></b/><b>", 1},                    // "</b/>" is an end tag all the same
        {"<p>a<p>b<p>c", 1},                   // a paragraph closes the one around it
        {"<p><b><i>a<p>b", 3},                 // ... stepping out of inline elements
        {"<p><div>a<p>b", 3},                  // ... but not out of blocks
        {"<ul><li>a<li>b<li>c", 2},            // a list item closes the one directly around it
        {"<ul><li><p>a<li><p>b", 5},           // ... only that one
        {"<table><tr><td>a<td>b<tr><td>c", 3}, // cells and rows close up to their row and table
        {"<div><div><td><td><div>x", 2},       // a cell with no row around it closes everything
        {"<dl><dt>a<dd>b<dt>c<dd>d", 3},      // a definition goes into its term
        {"<head><body>x", 1},                  // the body steps out of the head
        {"<br><br><hr><img src=a.gif><meta>", 0},  // never hold anything
        {"<input><col><wbr>", 3},              // empty in HTML, yet they hold what follows
        {"<input/><div/><div / >", 0},         // unless closed with a '/'
        {"<div/ >", 1},                        // "div/" is a name here, not a closed div
        {"<div a=x/y>", 1},                    // a '/' inside a value closes nothing
        {"<b title='>'><b>", 2},               // quoted values hold '>'
        {"<b title='<i>'>", 1},
        {"<b =\"<i>\">", 1},                   // a '<' or '=' ends the attributes; the tag runs to its '>'
        {"<b title='<i>", 1},                  // an open quote runs to the end of the page
        {"1 < 2 and 3 > 2", 1},                // any '<' starts a tag, even one in text
        {"<>< >x</>", 0},                      // no name, no element
        {"<!-- <div><div> --><b>", 1},
        {"<!--><div>--><b>", 1},               // a comment ends at the first "-->" after "<!--"
        {"<!-- <div> <b>", 0},                 // a comment never closed runs to the end
        {"<!doctype html><b>", 1},
        {"<b<i>", 1},                          // one tag named "b", running to the '>'
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(PageNestingDepth(QString::fromUtf8(c.html)), c.depth);
    }
}

TEST(PageNesting, APageWithinTheLimitIsTheSameString) {
    const struct {
        const char *html;
        int limit;
    } pages[] = {
        {"", 0},
        {"<html><head><title>T</title><link rel=stylesheet href=a.css/></head>"
        "<body><table><tr><td><p>One<p>Two<br><img src=\"a.gif\"></td></tr></table></body></html>",
         6},
        {"<div><div><div>three deep</div></div></div></i></b>", 3},
        {"<ul><li>a<li>b<li>c<li>d</ul><p>x<p>y<p>z<p>w", 2},
        {"<div><div><div><!-- <div><div> --></div></div></div>", 3},
        {"<div><div><div><br><hr><meta><img><input/></div></div></div>", 3},
    };
    for (const auto &page : pages) {
        SCOPED_TRACE(page.html);
        const QString html = QString::fromUtf8(page.html);
        const QString bounded = BoundPageNesting(html, {page.limit, 2});
        EXPECT_EQ(bounded, html);
        EXPECT_EQ(bounded.constData(), html.constData());  // not even copied
    }
}

TEST(PageNesting, StartTagsPastTheLimitGoWithTheirEndTags) {
    const struct {
        const char *html;
        const char *bounded;
    } cases[] = {
        {"<div><div><div><div>x</div></div></div></div>", "<div><div><div>x</div></div></div>"},
        {"<b><i><u><s>x<s>y", "<b><i><u>xy"},                      // never closed
        {"<a><b><c><d><e>x</e></d>y</c>z", "<a><b><c>xy</c>z"},
        {"<a><b><c><d>x</c>y<d>z", "<a><b><c>x</c>y<d>z"},         // closed by an outer end tag: room again
        {"<a><b><c><d>x</i>y", "<a><b><c>x</i>y"},                 // stray end tags stay
        {"<a><b><c><!--<d>--><d>x</d>", "<a><b><c><!--<d>-->x"},
        {"<a><b><c><d title='</d>'>x</d>", "<a><b><c>x"},
        {"<a><b><c>1 < 2 and 3 > 2", "<a><b><c>1  2"},
        {"<a><b><c><d", "<a><b><c>"},                               // a tag the page ends in
        {"<table><tr><td><table><tr><td>x</td></tr></table></td></tr></table>",  // cells past the limit too
         "<table><tr><td>x</td></tr></table>"},
        {"<ul><li>a<ul><li>b<li>c</ul><li>d</ul>", "<ul><li>a<ul>bc</ul><li>d</ul>"},
        {"<div><div><div><p>x<p>y", "<div><div><div>xy"},
        {"<div><div><div><td>x<div>y", "<div><div><div><td>x<div>y"},  // the cell closes all: room again
        // Empty elements are closed in place rather than lost.
        {"<a><b><c><input name=q>x", "<a><b><c><input name=q/>x"},
        {"<a><b><c><col><col span=2>", "<a><b><c><col/><col span=2/>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.html);
        const QString bounded = BoundPageNesting(QString::fromUtf8(c.html), {3, 8});
        EXPECT_EQ(bounded, QString::fromUtf8(c.bounded));
        EXPECT_LE(PageNestingDepth(bounded), 3);
    }
}

TEST(PageNesting, TablesInTablesHaveALimitOfTheirOwn) {
    const struct {
        const char *html;
        const char *bounded;
    } cases[] = {
        {"<table><tr><td>a<table><tr><td>b<table><tr><td>c<div>d</div></td></tr></table>e</td></tr></table>f",
         "<table><tr><td>a<table><tr><td>bcde</td></tr></table>f"},
        // What a left-out table holds is left out with it until it ends.
        {"<table><tr><td><table><tr><td><table><tr><td>c<td>d</table><td>e",
         "<table><tr><td><table><tr><td>cd<td>e"},
        {"<table><tr><td><table><tr><td>x</table><table><tr><td>y", "<table><tr><td><table><tr><td>x</table><table><tr><td>y"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.html);
        const QString bounded = BoundPageNesting(QString::fromUtf8(c.html), {100, 2});
        EXPECT_EQ(bounded, QString::fromUtf8(c.bounded));
        EXPECT_LE(PageTableNestingDepth(bounded), 2);
    }
}

TEST(PageNesting, AHundredThousandLevelsComeDownToTheLimit) {
    const struct {
        const char *open;
        const char *close;
        int depth;  // of the bounded page
    } shapes[] = {
        {"<div>", "</div>", kPageNestingLimit},
        {"<b>", "</b>", kPageNestingLimit},
        {"<table><tr><td>", "</td></tr></table>", 3 * kPageTableNestingLimit},
        {"<ul><li>", "</li></ul>", kPageNestingLimit},
        {"<font color=red>", "", kPageNestingLimit},  // never closed
        {"<li><p>", "", kPageNestingLimit},
    };
    constexpr int levels = 100000;
    for (const auto &shape : shapes) {
        SCOPED_TRACE(shape.open);
        const QString html = QString::fromUtf8(shape.open).repeated(levels) + QStringLiteral("the end") +
                             QString::fromUtf8(shape.close).repeated(levels);
        const QString bounded = BoundPageNesting(html);
        EXPECT_EQ(PageNestingDepth(bounded), shape.depth);
        EXPECT_LE(PageTableNestingDepth(bounded), kPageTableNestingLimit);
        EXPECT_TRUE(bounded.contains(QLatin1String("the end")));
        EXPECT_EQ(BoundPageNesting(bounded), bounded);
    }
}

}  // namespace
