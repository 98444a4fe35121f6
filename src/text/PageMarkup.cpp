#include "text/PageMarkup.h"

#include "text/PageNesting.h"

#include <QRegularExpression>

namespace {

// Elements that cannot take content: hiding one hides only the tag.
bool isVoidElement(const QString &tag) {
    static const QStringList tags = {QStringLiteral("img"),   QStringLiteral("br"),   QStringLiteral("hr"),
                                     QStringLiteral("input"), QStringLiteral("meta"), QStringLiteral("link"),
                                     QStringLiteral("area"),  QStringLiteral("col"),  QStringLiteral("embed"),
                                     QStringLiteral("param"), QStringLiteral("wbr"),  QStringLiteral("base")};
    return tags.contains(tag);
}

// The tag's style attribute hides the element.
bool hidesElement(QStringView tagText) {
    static const QRegularExpression style(
        QStringLiteral(R"(\bstyle\s*=\s*("[^"]*"|'[^']*'|[^\s>]+))"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression none(QStringLiteral(R"(display\s*:\s*none)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = style.match(tagText);
    return match.hasMatch() && none.match(match.capturedView(1)).hasMatch();
}

// Where the element opened by the tag ending at `from` ends: after its
// matching close tag, nested elements of the same name counted; -1 when
// the page never closes it.
qsizetype elementEnd(const QString &html, const QString &tag, qsizetype from) {
    const QRegularExpression edge(QStringLiteral("<(/?)%1(?=[\\s>/])[^>]*>").arg(QRegularExpression::escape(tag)),
                                  QRegularExpression::CaseInsensitiveOption);
    int depth = 1;
    auto it = edge.globalMatch(html, from);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedLength(1) > 0) {
            if (--depth == 0) return match.capturedEnd(0);
        } else if (!match.captured(0).endsWith(QLatin1String("/>"))) {
            ++depth;
        }
    }
    return -1;
}

// The <link> tags of the page that link a style sheet.
QList<QRegularExpressionMatch> styleSheetLinks(const QString &html) {
    QList<QRegularExpressionMatch> links;
    if (!html.contains(QLatin1String("<link"), Qt::CaseInsensitive)) return links;
    static const QRegularExpression link(QStringLiteral(R"(<link\b[^>]*>)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sheet(QStringLiteral(R"(\brel\s*=\s*["']?stylesheet)"),
                                          QRegularExpression::CaseInsensitiveOption);
    auto it = link.globalMatch(html);
    while (it.hasNext()) {
        QRegularExpressionMatch match = it.next();
        if (sheet.match(match.capturedView(0)).hasMatch()) links.append(std::move(match));
    }
    return links;
}

// The address a link tag names, quotes taken off; empty when it names none.
QString linkAddress(const QRegularExpressionMatch &link) {
    static const QRegularExpression href(QStringLiteral(R"(\bhref\s*=\s*("[^"]*"|'[^']*'|[^\s>]+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString address = href.match(link.capturedView(0)).captured(1);
    if (address.startsWith(QLatin1Char('"')) || address.startsWith(QLatin1Char('\'')))
        address = address.mid(1, address.size() - 2);
    return address;
}

// Linked style sheets reach the resource loader only when they say they
// are CSS; the manual's pages often leave the type out.
QString typeLinkedStyleSheets(const QString &html, const QList<QRegularExpressionMatch> &links) {
    static const QRegularExpression typed(QStringLiteral(R"(\btype\s*=)"), QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch &match : links) {
        if (typed.match(match.capturedView(0)).hasMatch()) continue;
        result += QStringView(html).mid(copied, match.capturedStart(0) + 5 - copied);
        result += QLatin1String(" type=\"text/css\"");
        copied = match.capturedStart(0) + 5;
    }
    if (copied == 0) return html;
    result += QStringView(html).mid(copied);
    return result;
}

// The platform's parser takes a <link> in the body that is not written
// "<link .../>" for an element that runs to the end of the page, and shows
// nothing after it: every link tag is closed in place.
QString closeLinkTags(const QString &html) {
    if (!html.contains(QLatin1String("<link"), Qt::CaseInsensitive)) return html;
    static const QRegularExpression open(QStringLiteral(R"((<link\b[^>]*?)\s*/?\s*>)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return QString(html).replace(open, QStringLiteral("\\1/>"));
}

}  // namespace

QString StripHiddenElements(const QString &html) {
    // Most pages never say "display": leave them untouched at no cost.
    if (!html.contains(QLatin1String("display"), Qt::CaseInsensitive)) return html;
    static const QRegularExpression tagName(QStringLiteral(R"(^<([A-Za-z][A-Za-z0-9]*))"));
    QString result;
    qsizetype copied = 0;
    qsizetype at = 0;
    while ((at = html.indexOf(QLatin1String("display"), at, Qt::CaseInsensitive)) >= 0) {
        const qsizetype open = html.lastIndexOf(QLatin1Char('<'), at);
        const qsizetype closeBefore = html.lastIndexOf(QLatin1Char('>'), at);
        const qsizetype close = html.indexOf(QLatin1Char('>'), at);
        if (open < copied || closeBefore > open || close < 0) {
            at += 7;  // not inside a tag (text, a style block) or inside one already cut
            continue;
        }
        const QStringView tagText = QStringView(html).mid(open, close + 1 - open);
        const QRegularExpressionMatch name = tagName.match(tagText);
        if (!name.hasMatch() || !hidesElement(tagText)) {
            at = close;
            continue;
        }
        const QString tag = name.captured(1).toLower();
        qsizetype end = close + 1;
        if (!isVoidElement(tag) && !tagText.endsWith(QLatin1String("/>"))) {
            const qsizetype elementClose = elementEnd(html, tag, close + 1);
            // An element the page never closes: only its tag goes, as no
            // end can be told.
            if (elementClose >= 0) end = elementClose;
        }
        result += QStringView(html).mid(copied, open - copied);
        copied = end;
        at = end;
    }
    if (copied == 0) return html;
    result += QStringView(html).mid(copied);
    return result;
}

PreparedPage PreparePageMarkup(const QString &html) {
    const QString shown = StripHiddenElements(html);
    const QList<QRegularExpressionMatch> links = styleSheetLinks(shown);
    PreparedPage page;
    for (const QRegularExpressionMatch &link : links) {
        const QString address = linkAddress(link);
        if (!address.isEmpty()) page.styleSheets.append(address);
    }
    // Last, on exactly what the parser gets: however the page nests, its
    // parse stays short.
    page.markup = BoundPageNesting(closeLinkTags(typeLinkedStyleSheets(shown, links)));
    return page;
}
