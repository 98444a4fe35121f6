#pragma once
// The data file of a bar diagram: one bar a line, "caption=value". Read
// without a window, so quirectl and the fuzzing use it too.

#include <QList>
#include <QString>
#include <QStringList>

struct DiagramBar {
    QString caption;
    double value = 0;
    bool operator==(const DiagramBar &) const = default;
};

// The bars of the lines, in order. A value that is not a number counts as
// 0; "," and "." are both taken as the decimal separator, since a manual's
// numbers follow the system it was written on. A line's value is that of
// the first line with the same caption, as the old program looked values up
// by caption. A line without "=" makes no bar.
QList<DiagramBar> ParseDiagramLines(const QStringList &lines);

// The largest value, never below 0.
double DiagramMaximum(const QList<DiagramBar> &bars);

// The value as a bar shows it: up to 15 significant digits, whole numbers
// without decimals, the decimal separator given.
QString DiagramNumber(double value, QChar decimalPoint);
