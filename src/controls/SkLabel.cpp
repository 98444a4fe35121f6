/*
 * Gives a label plain text at the top left, and a link look that switches underline, colour and
 * cursor together.
 */
#include "controls/SkLabel.h"

#include "toolkit/OwnFont.h"

#include <QApplication>

TSkLabel::TSkLabel(QWidget *parent) : QLabel(parent) {
    // Captions are shown as written, never read as markup; they sit at the top.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TSkLabel::SetLinkLook(bool on) {
    QFont look = font();
    look.setUnderline(on);
    // Switching the look off also clears bold, italic and strike-out, so the label ends up with a
    // plain font whatever it had before.
    if (!on) {
        look.setBold(false);
        look.setItalic(false);
        look.setStrikeOut(false);
    }
    setOwnFont(this, look);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText,
                     on ? QColor(0x00, 0x00, 0xFF) : QApplication::palette(this).color(QPalette::WindowText));
    setPalette(colours);
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
