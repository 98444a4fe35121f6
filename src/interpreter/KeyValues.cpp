/*
 * Applies key values that several control families read the same way: fonts, theme style objects,
 * skin files and size limits, each straight onto the given widget.
 */
#include "interpreter/KeyValues.h"

#include "base/TextUtils.h"
#include "interpreter/SkStract.h"
#include "toolkit/OwnFont.h"
#include "toolkit/Theme.h"

#include <QPalette>
#include <QWidget>

// ParseFont starts from the widget's current font, and the colour is set on three palette roles so
// that labels, buttons and text fields all show it.
void ApplyFontText(QWidget *widget, const QString &text) {
    QColor colour;
    setOwnFont(widget, TSkStract::ParseFont(widget->font(), text, &colour));
    if (!colour.isValid()) return;
    QPalette palette = widget->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, colour);
    widget->setPalette(palette);
}

void ApplyStyleObject(QWidget *widget, const QString &value) {
    const QString object = StarField(value, 1);
    if (!object.isEmpty()) setThemeObject(widget, object);
}

// The skin file is applied only when the interpreter has a skin registry and RegisterSkin accepts
// the file.
void ApplySkinValue(TSkStract &sk, QWidget *widget, const QString &value) {
    ApplyStyleObject(widget, value);
    const QString file = StarField(value, 2);
    if (sk.Skins && sk.Skins->RegisterSkin(file))
        if (const ThemeLink *link = sk.Skins->FindLink(file)) link->applyTo(widget);
}

// The pointer-to-member picks one limit, and the other limits are read back and kept as they were.
// A bad number throws before setConstraints runs, so the widget keeps its old limits.
void SetConstraintText(QWidget *widget, int Layout::Constraints::*field, const QString &value) {
    Layout::Constraints limits = Layout::constraints(widget);
    limits.*field = TextToInt(value);
    Layout::setConstraints(widget, limits);
}
