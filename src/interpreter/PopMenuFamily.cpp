// Pop-up menus as objects of a structure file: built on the window (they
// are not laid out), their items read from the section, an item's action
// run when it is chosen, and the items shown in the state dump.

#include "interpreter/ControlFamily.h"
#include "interpreter/SkForm.h"
#include "interpreter/SkPopMenu.h"
#include "interpreter/SkStract.h"

#include <QJsonArray>
#include <QKeySequence>

namespace {

QJsonArray itemsJson(const TSkPopMenu *menu) {
    QJsonArray items;
    for (const QPointer<TSkItem> &item : menu->ItemList) {
        if (!item) continue;
        items.append(QJsonObject{
            {"caption", item->text()},
            {"action", item->Action},
            {"link", item->Link},
            {"checked", item->isChecked()},
            {"shortcut", item->shortcut().toString(QKeySequence::PortableText)},
        });
    }
    return items;
}

}  // namespace

void registerPopMenuFamily() {
    ControlFamily family;
    family.name = QStringLiteral("pop_menu");
    family.types = {QStringLiteral("pop_menu")};
    family.placed = false;
    family.create = [](TSkStract &sk, const QString &, QWidget *window) -> QWidget * {
        auto *menu = new TSkPopMenu(window);
        TSkStract *interpreter = &sk;
        // Every item made from the section, and every favorite added later,
        // runs its Action when chosen.
        QObject::connect(menu, &TSkPopMenu::itemChosen, interpreter,
                         [interpreter](TSkItem *item) { interpreter->ControlClick(item); });
        return menu;
    };
    family.keysApplied = [](TSkStract &sk, QObject *object, const QString &) {
        if (auto *menu = qobject_cast<TSkPopMenu *>(object)) sk.BuildPopMenu(menu, menu->objectName());
    };
    family.click = [](TSkStract &, QObject *control, RHelpAction &action) {
        auto *item = qobject_cast<TSkItem *>(control);
        if (!item) return false;
        action.Text = item->Action;
        return true;
    };
    family.dump = [](const QObject *object, QJsonObject &json) {
        auto *menu = qobject_cast<const TSkPopMenu *>(object);
        if (!menu) return false;
        json["items"] = itemsJson(menu);
        return true;
    };
    RegisterControlFamily(family);
}
