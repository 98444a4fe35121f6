// What a page's markup becomes before the parser gets it: hidden elements cut
// out, linked style sheets typed and listed, link tags closed in place.

#include "text/PageMarkup.h"

#include <gtest/gtest.h>

namespace {

// An element whose style attribute holds display:none is cut together with its content up to its
// own end tag, and nested elements of the same name are counted. The match ignores case and spaces
// around the colon. A never-closed element loses only its tag. The same words in another
// attribute, a style element or the text are kept.
TEST(StripHidden, CutsWhatTheStyleHides) {
    struct Case {
        const char *html;
        const char *expected;
    };
    const Case cases[] = {
        {"<p>a</p><div style=\"display:none\">x<div>y</div>z</div><p>b</p>", "<p>a</p><p>b</p>"},
        {"<img style='display: NONE' src=a.png>text", "text"},
        {"<br style=display:none/>text", "text"},
        {"a<p style=\"color:red; display : none;\">b", "ab"},  // never closed: only the tag goes
        {"<p style=\"display:block\">kept</p>", "<p style=\"display:block\">kept</p>"},
        {"<p title=\"display:none\">kept</p>", "<p title=\"display:none\">kept</p>"},
        {"<style>.x{display:none}</style><p>kept</p>", "<style>.x{display:none}</style><p>kept</p>"},
        {"text about display:none", "text about display:none"},
        {"<span style=\"display:none\">a<span>b</span></span>c<span style=\"display:none\">d</span>e", "ce"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StripHiddenElements(QString::fromLatin1(c.html)), QString::fromLatin1(c.expected)) << c.html;
}

// Each link tag is closed with "/>" in place, and a space before its '>' goes. A stylesheet link
// without a type gets `type="text/css"` right after its name, and its href is listed in page
// order. A hidden link is cut before any of this, so it is not listed.
TEST(PreparePageMarkup, TypesClosesAndListsTheLinkedStyleSheets) {
    struct Case {
        const char *html;
        const char *markup;
        QStringList styleSheets;
    };
    const Case cases[] = {
        {"<link rel=stylesheet href=a.css><p>x</p>", "<link type=\"text/css\" rel=stylesheet href=a.css/><p>x</p>",
         {"a.css"}},
        {"<LINK REL=\"stylesheet\" TYPE=\"text/css\" HREF='css\\b.css' >",
         "<LINK REL=\"stylesheet\" TYPE=\"text/css\" HREF='css\\b.css'/>", {"css\\b.css"}},
        {"<link rel=icon href=i.ico><link rel=\"stylesheet\" href=\"c.css\"/>",
         "<link rel=icon href=i.ico/><link type=\"text/css\" rel=\"stylesheet\" href=\"c.css\"/>", {"c.css"}},
        {"<link rel=stylesheet>", "<link type=\"text/css\" rel=stylesheet/>", {}},
        {"<link style=\"display:none\" rel=stylesheet href=h.css><p>x</p>", "<p>x</p>", {}},
        {"<p>no links</p>", "<p>no links</p>", {}},
    };
    for (const Case &c : cases) {
        // The markup and the style-sheet list come from one call, so both are checked on the same
        // prepared page.
        const PreparedPage page = PreparePageMarkup(QString::fromLatin1(c.html));
        EXPECT_EQ(page.markup, QString::fromLatin1(c.markup)) << c.html;
        EXPECT_EQ(page.styleSheets, c.styleSheets) << c.html;
    }
}

}  // namespace
