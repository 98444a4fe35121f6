#pragma once
// Values of keys that several control families read alike: fonts, style
// objects, skin files and size limits.

#include "toolkit/Layout.h"

#include <QString>

class QWidget;
class TSkStract;

// The font text's font ('name*size*colour*style'), and its colour as the
// control's text colour. Throws ConversionError on a bad size or colour.
void ApplyFontText(QWidget *widget, const QString &text);

// The first "*"-field of a "skin" value is the control's style object, when given.
void ApplyStyleObject(QWidget *widget, const QString &value);

// The style object, and the skin file of the second field, which only the
// first control to name it draws from (buttons, combo boxes).
void ApplySkinValue(TSkStract &sk, QWidget *widget, const QString &value);

// One limit of the control's size. Throws ConversionError on a bad number.
void SetConstraintText(QWidget *widget, int Layout::Constraints::*field, const QString &value);
