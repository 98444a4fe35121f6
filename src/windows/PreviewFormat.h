#pragma once
// The preview's texts: the labels' patterns filled with numbers.

#include <QList>
#include <QString>

// The pattern with its "%" fields ("%d", "%s", "%.1f", "%3.0f", …) filled
// in order with the numbers; "%%" is a percent sign. A "%d" or "%s" gets the
// number rounded; a field without a number left stays as it is written.
QString FormatNumbers(const QString &pattern, const QList<double> &numbers);

