/*
 * Wraps generated lines as an HTML page; the three head lines go in at index 0 in reverse, so
 * "<html>" comes first.
 */
#include "text/HtmlWrap.h"

void AddHtmlHead(QStringList &lines, const QString &bodyAttributes) {
    lines.insert(0, QStringLiteral("<body ") + bodyAttributes + QLatin1Char('>'));
    lines.insert(0, QStringLiteral("<head></head>"));
    lines.insert(0, QStringLiteral("<html>"));
}

void AddHtmlTail(QStringList &lines) {
    lines << QStringLiteral("</body>") << QStringLiteral("</html>");
}
