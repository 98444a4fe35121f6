/*
 * Draws a page number in 8-point Arial at the top right of a page. The painter's state is saved
 * and restored around the drawing. Placement uses the text width measured on the painter's own
 * device, scaled by the print scale.
 */
#include "paper/PageNumber.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

void DrawPageNumber(QPainter &canvas, int page, int width, double printScale) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    canvas.save();
    canvas.setFont(font);
    canvas.setBackgroundMode(Qt::TransparentMode);
    const QString text = QString::number(page);
    const QFontMetrics metrics(font, canvas.device());
    const int textWidth = metrics.horizontalAdvance(text);
    // nearbyint rounds halves to even in the default rounding mode.
    const int right = width - 5 - int(std::nearbyint(textWidth * printScale));
    const int top = int(std::nearbyint(30 * printScale)) + 10;
    canvas.drawText(QRect(right - textWidth, top, textWidth, metrics.height()), Qt::AlignRight | Qt::AlignTop, text);
    canvas.restore();
}
