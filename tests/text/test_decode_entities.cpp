// Character references decode to the characters they name; anything that
// names none stays exactly as written.

#include "text/LegHtmlParser.h"

#include <gtest/gtest.h>

namespace {

struct EntityCase {
    const char16_t *input;
    const char16_t *expected;
};

const EntityCase kCases[] = {
    {u"a &amp; b", u"a & b"},
    {u"no references", u"no references"},
    {u"&quot;&lt;&gt;&amp;", u"\"<>&"},
    // Latin-1 names decode to their own characters, not code-page bytes
    {u"&copy; &eacute; &nbsp; &shy; &times; &szlig; &divide; &yuml;", u"\u00A9 \u00E9 \u00A0 \u00AD \u00D7 \u00DF \u00F7 \u00FF"},
    {u"&AElig;&ETH;&THORN;&eth;&thorn;&aelig;", u"\u00C6\u00D0\u00DE\u00F0\u00FE\u00E6"},
    // numbers are code points
    {u"&#65;&#x41;&#X41;&#$41;", u"AAAA"},
    {u"&#1040;&#x44F;", u"\u0410\u044F"},
    {u"&#160;", u"\u00A0"},
    {u"&#x1F600;", u"\U0001F600"},
    {u"&#1114111;", u"\U0010FFFF"},
    // kept literally
    {u"&amp", u"&amp"},
    {u"&foo;", u"&foo;"},
    {u"&AMP;", u"&AMP;"},
    {u"&;", u"&;"},
    {u"&#zz;", u"&#zz;"},
    {u"&#;&#x;&#$;", u"&#;&#x;&#$;"},
    {u"&#-65;&#+65;&#6 5;", u"&#-65;&#+65;&#6 5;"},
    {u"&#0;&#x0;", u"&#0;&#x0;"},
    {u"&#xD800;&#57343;", u"&#xD800;&#57343;"},
    {u"&#x110000;&#99999999999999999999;", u"&#x110000;&#99999999999999999999;"},
    // another "&" before the ";": copied up to it, decoding goes on there
    {u"&a &amp;", u"&a &"},
    {u"&&&amp;", u"&&&"},
    {u"x;&lt;&gt", u"x;<&gt"},
    {u"&lt;&amp;gt;", u"<&gt;"},
    {u"a&lt;b;c&gt;", u"a<b;c>"},
};

TEST(DecodeEntities, Table) {
    for (const EntityCase &c : kCases) {
        const QString input = QString::fromUtf16(c.input);
        SCOPED_TRACE(input.toStdString());
        EXPECT_EQ(DecodeEntities(input), QString::fromUtf16(c.expected));
        QString appended = QStringLiteral("head:");
        DecodeEntities(QStringView(input), appended);
        EXPECT_EQ(appended, QStringLiteral("head:") + QString::fromUtf16(c.expected));
    }
}

}  // namespace
