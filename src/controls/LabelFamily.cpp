// The label as the interpreter sees it: its keys, the page view whose title
// it shows, sizing itself to its caption, and dragging the window.

#include "base/Align.h"
#include "base/TextUtils.h"
#include "controls/SkLabel.h"
#include "interpreter/ControlFamily.h"
#include "interpreter/KeyValues.h"
#include "interpreter/SkStract.h"
#include "toolkit/Layout.h"

namespace {

bool setKey(TSkStract &sk, QObject *control, const QString &, const QString &key, const QString &value) {
    auto *label = qobject_cast<TSkLabel *>(control);
    if (!label) return false;
    if (key == QLatin1String("url")) label->SetLinkLook(TextToBool(value, false));
    else if (key == QLatin1String("action")) label->Action = value;
    else if (key == QLatin1String("caption")) label->setText(value);
    else if (key == QLatin1String("hint")) label->setToolTip(value);
    else if (key == QLatin1String("font")) ApplyFontText(label, value);
    else if (key == QLatin1String("text_align")) label->setAlignment(TextToAlignment(value) | Qt::AlignTop);
    else if (key == QLatin1String("html_title")) {
        // A view named before the label exists only when built earlier; a
        // missing one is reported and nothing is linked. The view takes the
        // label itself, as the views sit in a layer above the labels.
        if (QObject *view = sk.GetComponent(value, QStringLiteral("html")))
            QMetaObject::invokeMethod(view, "LinkTitleLabel", Q_ARG(TSkLabel *, label));
    } else if (key == QLatin1String("word_wrap")) label->setWordWrap(TextToBool(value, false));
    else if (key == QLatin1String("auto_size")) label->setProperty("autoSize", TextToBool(value, false));
    else if (key == QLatin1String("skin")) ApplyStyleObject(label, value);
    else return false;
    return true;
}

// A label that sizes itself fits the caption it ended up with.
void keysApplied(TSkStract &, QObject *control, const QString &) {
    auto *label = qobject_cast<TSkLabel *>(control);
    if (!label || !label->property("autoSize").toBool()) return;
    label->adjustSize();
    Layout::setBounds(label, QRect(label->pos(), label->size()));
}

}  // namespace

void registerLabelFamily() {
    ControlFamily family;
    family.name = QStringLiteral("label");
    family.types = {QString(TSkLabel::TypeWord)};
    family.defaultStyled = family.types;
    family.create = [](TSkStract &, const QString &, QWidget *container) -> QWidget * {
        return new TSkLabel(container);
    };
    family.setKey = setKey;
    family.keysApplied = keysApplied;
    family.dragsWindow = [](QObject *control) { return qobject_cast<TSkLabel *>(control) != nullptr; };
    RegisterControlFamily(family);
}
