/*
 * Fills printf-like patterns with numbers by walking each regex match, copying the text between
 * matches and replacing each field in turn.
 */
#include "windows/PreviewFormat.h"

#include <QRegularExpression>

#include <cmath>

QString FormatNumbers(const QString &pattern, const QList<double> &numbers) {
    static const QRegularExpression field(QStringLiteral("%(%|-?\\d*(?:\\.(\\d+))?([dsfgnDSFGN]))"));
    QString out;
    qsizetype from = 0;
    int next = 0;
    for (auto it = field.globalMatch(pattern); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += pattern.mid(from, match.capturedStart() - from);
        from = match.capturedEnd();
        if (match.captured(1) == QLatin1String("%")) {
            out += QLatin1Char('%');
            continue;
        }
        if (next >= numbers.size()) {
            out += match.captured(0);
            continue;
        }
        const double number = numbers.at(next++);
        // Fields take the numbers in order: "Page %d of %d" with {3, 12} gives "Page 3 of 12".
        const QChar kind = match.captured(3).at(0).toLower();
        if (kind == u'd' || kind == u's') {
            out += QString::number(qint64(std::nearbyint(number)));
        } else {
            // Width digits are matched but not used; with no precision, as in "%f" or "%3f", two
            // decimals are written, so 1.5 gives "1.50".
            const int decimals = match.captured(2).isEmpty() ? 2 : match.captured(2).toInt();
            out += QString::number(number, 'f', decimals);
        }
    }
    return out + pattern.mid(from);
}
