/*
 * Starts the About window with its caption, a 370 by 230 size and a button-coloured background.
 */
#include "windows/AboutWindow.h"

#include <QPalette>

TfrmAbout::TfrmAbout(QWidget *owner) : TSkForm(owner) {
    setWindowTitle(QStringLiteral("About"));
    resize(370, 230);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
}
