/*
 * Draws a one-pixel box holding the type word and a grey "not built yet" note, wrapped and centred
 * inside.
 */
#include "controls/Placeholder.h"

#include <QPainter>

TSkPlaceholder::TSkPlaceholder(const QString &typeWord, QWidget *parent) : QFrame(parent), m_type(typeWord) {
    setFrameShape(QFrame::Box);
    setLineWidth(1);
}

void TSkPlaceholder::paintEvent(QPaintEvent *event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    QFont small = font();
    // The note is 80% of the widget's font but never below 6 points, so a 9-point font draws at
    // 7.2.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
    painter.setFont(small);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawText(contentsRect().adjusted(3, 2, -3, -2), Qt::AlignCenter | Qt::TextWordWrap,
                     m_type + QStringLiteral(u" \u2014 not built yet"));
}
