#pragma once
// The preview's texts: the labels' patterns filled with numbers, and the
// page-number header drawn on printed pages.

#include <QList>
#include <QString>

class QPainter;

// The pattern with its "%" fields ("%d", "%s", "%.1f", "%3.0f", …) filled
// in order with the numbers; "%%" is a percent sign. A "%d" or "%s" gets the
// number rounded; a field without a number left stays as it is written.
QString FormatNumbers(const QString &pattern, const QList<double> &numbers);

// The page's number at the top right of the page: Arial 8, its right end
// 5 units from the right edge less its width times the print scale, its top
// at 30 times the print scale plus 10 (both rounded, halves to even).
void DrawPageNumber(QPainter &canvas, int page, int width, double printScale);
