/*
 * Turns "caption=value" lines into bars, finds the largest bar value and formats a value for a
 * bar's label; only the parser keeps state, a case-folded map of each caption's first value.
 */
#include "text/DiagramData.h"

#include <QHash>
#include <cmath>

namespace {

double numberOf(QString text) {
    text = text.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

}  // namespace

QList<DiagramBar> ParseDiagramLines(const QStringList &lines) {
    QList<DiagramBar> bars;
    QHash<QString, double> first;  // captions compare without case, as names did
    for (const QString &line : lines) {
        const qsizetype mark = line.indexOf(QLatin1Char('='));
        if (mark < 0) continue;
        const QString caption = line.left(mark);
        const QString key = caption.toLower();
        // Only the first line of a caption stores its value; later lines reuse it, so "A=1" then
        // "a=5" make two bars both worth 1.
        if (!first.contains(key)) first.insert(key, numberOf(line.mid(mark + 1)));
        bars.append({caption, first.value(key)});
    }
    return bars;
}

double DiagramMaximum(const QList<DiagramBar> &bars) {
    double maximum = 0;
    for (const DiagramBar &bar : bars) maximum = std::max(maximum, bar.value);
    return maximum;
}

QString DiagramNumber(double value, QChar decimalPoint) {
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), decimalPoint);
    return text;
}
