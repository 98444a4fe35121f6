// The splitter as the interpreter sees it: its keys (it takes no anchor)
// and its command.

#include "controls/SkSplitter.h"
#include "interpreter/ControlFamily.h"
#include "interpreter/KeyValues.h"
#include "interpreter/SkStract.h"

// Registers the splitter under the type word "split", styled by default and taking no anchor keys.
// It also registers the command that hides or shows a named splitter.
void registerSplitterFamily() {
    ControlFamily family;
    family.name = QStringLiteral("split");
    family.types = {QString(TSkSplitter::TypeWord)};
    family.defaultStyled = family.types;
    family.anchored = false;
    family.create = [](TSkStract &, const QString &, QWidget *container) -> QWidget * {
        return new TSkSplitter(container);
    };
    family.setKey = [](TSkStract &, QObject *control, const QString &, const QString &key, const QString &value) {
        auto *splitter = qobject_cast<TSkSplitter *>(control);
        // Only "action" and "skin" are taken. Any other key, or a control that is no splitter,
        // returns false.
        if (!splitter) return false;
        if (key == QLatin1String("action")) splitter->Action = value;
        else if (key == QLatin1String("skin")) ApplyStyleObject(splitter, value);
        else return false;
        return true;
    };
    RegisterControlFamily(family);
    RegisterCommand(QStringLiteral("split_show_or_hide"), [](CommandCall &c) {
        // When Get finds no splitter by the first argument, the command does nothing.
        if (auto *splitter = c.sk.Get<TSkSplitter>(c.a1)) splitter->ToggleVisible();
    });
}
