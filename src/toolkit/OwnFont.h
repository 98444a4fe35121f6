#pragma once
// Gives a widget a font of its own that survives theme changes.

#include <QFont>
#include <QVariant>
#include <QWidget>

// Under an application style sheet, Qt remembers the font a widget had when
// it was first styled and puts that font back whenever the sheet changes
// (another window loading its theme), dropping a font set since. The
// widget is styled first, and the remembered font is then made this one.
inline void setOwnFont(QWidget *widget, const QFont &font) {
    static const char *const kRemembered = "_q_styleSheetWidgetFont";
    widget->ensurePolished();
    widget->setFont(font);
    if (widget->property(kRemembered).isValid())
        widget->setProperty(kRemembered, QVariant::fromValue(widget->font()));
}
