#pragma once
// The platform's HTML parser spends time on every element that grows with how
// deep the element sits, so a page nested a hundred thousand levels deep takes
// minutes to parse. Before a page reaches that parser its nesting is bounded:
// start tags that would open an element deeper than the limit are left out,
// with the end tags that would close them, and the content of those elements
// joins their parent. A page within the limit comes out as it went in.
//
// Depth is counted the way the platform's parser builds its element tree, not
// the way a browser would: every '<' opens a tag (also "< b" in text), an
// element with no end tag stays open, "<td>" closes up to its row, a new "<p>"
// or "<li>" closes one directly around it, "<br>", "<hr>", "<img>" and
// "<meta>" never hold content, and "<input>" and the other empty elements of
// HTML do unless written "<input/>". Where the platform's rules are not
// mirrored exactly the count errs high, never low.

#include <QString>
#include <QStringView>

struct NestingLimits {
    // Deep enough for any page written by hand or by a tool (table layouts
    // nest a few dozen elements, unclosed <font> tags a few dozen more), and
    // shallow enough that the parser's cost, which grows with depth times
    // elements, stays small.
    int depth = 256;
    // Tables inside tables: laying them out takes about twice as long for each
    // level (16 levels take seconds), and page layouts use a handful.
    int tables = 8;

    // Flat shapes the platform also takes seconds over, however shallow: its
    // parser's work grows with the square of the pictures in one paragraph,
    // of the style elements and of the items of one list, and every table
    // cell costs it as much as some dozen paragraphs. Pictures past the cap
    // are left out, and so are style elements (with their rules); past the
    // caps, table and list markup is flattened: a row or an item starts a
    // new line, a cell is a space, and the rest of the markup goes. Each cap
    // is far above what a page written by hand or by a tool holds (a long
    // page of a thousand small tables keeps them all).
    int pictures = 1000;
    int styles = 64;
    int cells = 10000;
    int listItems = 20000;
    int itemsInOneList = 1000;
};
constexpr int kPageNestingLimit = NestingLimits().depth;
constexpr int kPageTableNestingLimit = NestingLimits().tables;

// The page with no element deeper than the limits allow and no more of the
// flat shapes than their caps. Start tags past the depths are dropped with
// their end tags, and so is everything opened inside one; the empty elements
// of HTML ("<input>", "<col>", ...) are closed in place ("<input/>") instead,
// as they hold nothing. The same string (not a copy) when nothing is past a
// limit.
QString BoundPageNesting(const QString &html, NestingLimits limits = {});

// How many of the elements the flat caps count the page holds, as the bound
// counts them: pictures, style elements, table cells and list items.
struct PageElementCounts {
    int pictures = 0;
    int styles = 0;
    int cells = 0;
    int listItems = 0;
    int itemsInOneList = 0;  // the most in one list
};
PageElementCounts CountPageElements(QStringView html);

// How deep the platform's parser would nest the elements of the page.
int PageNestingDepth(QStringView html);
// How deep it would nest tables in tables.
int PageTableNestingDepth(QStringView html);
