// The scroll box as the interpreter sees it: a container whose children are
// built into its scrolled contents.

#include "controls/SkPanels.h"
#include "interpreter/ControlFamily.h"
#include "interpreter/KeyValues.h"

void registerScrollBoxFamily() {
    ControlFamily family;
    family.name = QStringLiteral("scroll_box");
    family.types = {QString(TSkScrollBox::TypeWord)};
    // One type word serves as the family's type, its container type and its default-styled type.
    family.containerTypes = family.types;
    family.defaultStyled = family.types;
    family.create = [](TSkStract &, const QString &, QWidget *container) -> QWidget * {
        return new TSkScrollBox(container);
    };
    // Children go into the box's scrolled contents; any other control is its own child area.
    family.childArea = [](QWidget *control) -> QWidget * {
        auto *box = qobject_cast<TSkScrollBox *>(control);
        return box ? box->contents() : control;
    };
    family.setKey = [](TSkStract &, QObject *control, const QString &, const QString &key, const QString &value) {
        auto *box = qobject_cast<TSkScrollBox *>(control);
        // Only the "skin" key of a scroll box is handled here; anything else returns false and
        // changes nothing.
        if (!box || key != QLatin1String("skin")) return false;
        ApplyStyleObject(box, value);
        return true;
    };
    RegisterControlFamily(family);
}
