#include "text/PagePreview.h"

#include <QLatin1StringView>

#include <algorithm>
#include <array>

namespace {

bool isNameChar(QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; }

bool isOneOf(QStringView name, std::initializer_list<const char *> names) {
    return std::any_of(names.begin(), names.end(),
                       [name](const char *n) { return name.compare(QLatin1StringView(n), Qt::CaseInsensitive) == 0; });
}

// Elements that start a new block: the part before one ends with a complete
// block of its own.
bool startsBlock(QStringView name) {
    return isOneOf(name, {"p", "h1", "h2", "h3", "h4", "h5", "h6", "table", "div", "ul", "ol", "dl", "pre",
                          "blockquote", "hr", "center", "address"});
}

// Elements whose content spans on until their end tag: while one is open,
// the page cannot be cut (a block inside it would lose its formatting).
// Paragraphs, list items and cells close by themselves and need no count.
constexpr std::array kSpanning = {
    "table", "div", "ul", "ol", "dl", "pre", "blockquote", "center", "address", "form", "font", "span", "a", "b",
    "i", "u", "s", "strike", "strong", "em", "small", "big", "sub", "sup", "tt", "code", "kbd", "samp", "var",
    "cite", "nobr", "select", "object", "map", "iframe", "noscript", "label", "button", "fieldset", "q", "abbr",
    "acronym", "dfn", "del", "ins", "marquee", "applet", "frameset", "noframes"};

// Where the name stands in kSpanning; -1 for an element that spans nothing.
int spanningIndex(QStringView name) {
    for (std::size_t k = 0; k < kSpanning.size(); ++k)
        if (name.compare(QLatin1StringView(kSpanning[k]), Qt::CaseInsensitive) == 0) return int(k);
    return -1;
}

// Elements whose content is not markup: skipped to their end tag.
bool holdsRawText(QStringView name) { return isOneOf(name, {"script", "style", "title", "textarea", "xmp"}); }

// The '>' that ends the tag opened at `at`, quoted attribute values skipped.
qsizetype tagEnd(QStringView html, qsizetype at) {
    QChar quote;
    for (qsizetype i = at + 1; i < html.size(); ++i) {
        const QChar c = html[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            // A quote opens a value only right after "=" (with spaces between).
            qsizetype k = i - 1;
            while (k > at && html[k].isSpace()) --k;
            if (html[k] == u'=') quote = c;
        } else if (c == u'>') {
            return i;
        }
    }
    return -1;
}

}  // namespace

qsizetype PagePreviewEnd(QStringView html, qsizetype from) {
    int open = 0;                                // elements spanning content, still open
    std::array<int, kSpanning.size()> counts{};  // of each, by its place in kSpanning
    bool inBody = false;
    qsizetype i = 0;
    while ((i = html.indexOf(u'<', i)) >= 0) {
        if (html.sliced(i).startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(u"-->", i + 4);
            if (end < 0) return -1;
            i = end + 3;
            continue;
        }
        const bool closing = i + 1 < html.size() && html[i + 1] == u'/';
        const qsizetype nameStart = i + (closing ? 2 : 1);
        qsizetype nameEnd = nameStart;
        while (nameEnd < html.size() && isNameChar(html[nameEnd])) ++nameEnd;
        if (nameEnd == nameStart) {
            // A declaration or processing instruction; or a '<' in text.
            if (nameStart < html.size() && (html[nameStart] == u'!' || html[nameStart] == u'?')) {
                const qsizetype end = html.indexOf(u'>', nameStart);
                if (end < 0) return -1;
                i = end + 1;
            } else {
                ++i;
            }
            continue;
        }
        const QStringView name = html.sliced(nameStart, nameEnd - nameStart);
        const qsizetype end = tagEnd(html, nameEnd - 1);
        if (end < 0) return -1;

        if (!closing && inBody && open == 0 && i >= from && startsBlock(name)) return i;
        if (name.compare(QLatin1StringView("body"), Qt::CaseInsensitive) == 0 ||
            (closing && name.compare(QLatin1StringView("head"), Qt::CaseInsensitive) == 0))
            inBody = true;

        if (!closing && holdsRawText(name)) {
            // Its end tag, whatever case it is written in.
            qsizetype close = end + 1;
            for (;;) {
                close = html.indexOf(u"</", close);
                if (close < 0) return -1;
                if (html.sliced(close + 2).startsWith(name, Qt::CaseInsensitive)) break;
                close += 2;
            }
            i = close;
            continue;
        }
        if (const int kind = spanningIndex(name); kind >= 0) {
            if (closing) {
                if (counts[kind] > 0) {
                    --counts[kind];
                    --open;
                }
            } else if (html[end - 1] != u'/') {
                ++counts[kind];
                ++open;
            }
        }
        i = end + 1;
    }
    return -1;
}
