/*
 * Builds and edits the items of a pop-up menu, keeping ItemList in step with the menu's own action
 * list so that an index into ItemList matches menu order. Each item gets its caption shortened to
 * MaxLength, a shortcut from its key text, and a connection that emits itemChosen with itself.
 * Removal takes the item out of both lists and deletes it; matching by action or link ignores case
 * and stops at the first hit.
 */
#include "interpreter/SkPopMenu.h"

#include "base/TextUtils.h"
#include "language/SkHotKey.h"

#include <QKeySequence>

TSkItem::TSkItem(QObject *owner) : QAction(owner) {}

TSkPopMenu::TSkPopMenu(QWidget *owner) : QMenu(owner) {}

namespace {
// The key text ('Ctrl+F') as the item's shortcut; a text that names no single
// key leaves the item without one rather than with an unknown key.
QKeySequence shortcutFromText(const QString &keyText) {
    const int value = TextToShortCut(keyText);
    return value ? QKeySequence(value) : QKeySequence();
}
}  // namespace

static TSkItem *makeItem(TSkPopMenu *menu, const QString &caption, const QString &keyText,
                         const QString &action) {
    auto *item = new TSkItem(menu);
    item->Action = action;
    item->setText(ShortenText(caption, menu->MaxLength));
    item->setShortcut(shortcutFromText(keyText));
    // The item passes itself, so the receiver knows which item fired without searching ItemList.
    QObject::connect(item, &QAction::triggered, menu, [menu, item] { emit menu->itemChosen(item); });
    return item;
}

TSkItem *TSkPopMenu::AddItem(const QString &caption, const QString &action, const QString &keyText) {
    TSkItem *item = makeItem(this, caption, keyText, action);
    ItemList.append(item);
    addAction(item);
    return item;
}

TSkItem *TSkPopMenu::InsertItem(int index, const QString &caption, const QString &keyText,
                                const QString &action) {
    // An index past the end (or before the start) appends, so a caller that
    // counted wrong still gets its item instead of a crash.
    if (index < 0 || index >= ItemList.size()) return AddItem(caption, action, keyText);
    TSkItem *item = makeItem(this, caption, keyText, action);
    // The new action goes in front of the item now at index, so it takes that index in both lists;
    // index 0 puts it first.
    insertAction(ItemList[index], item);
    ItemList.insert(index, item);
    return item;
}

void TSkPopMenu::DeleteItem(int index) {
    if (index < 0 || index >= ItemList.size()) return;
    // An entry whose item was already destroyed is null but is still taken out, so later indexes
    // still shift down by one.
    QPointer<TSkItem> item = ItemList.takeAt(index);
    if (item) {
        removeAction(item);
        delete item.data();
    }
}

int TSkPopMenu::DeleteByAction(const QString &action) {
    const QString wanted = action.toLower();
    for (int i = 0; i < ItemList.size(); ++i) {
        if (ItemList[i] && ItemList[i]->Action.toLower() == wanted) {
            DeleteItem(i);
            // The index the item had; the items after it have moved down by one.
            return i;
        }
    }
    return -1;
}

int TSkPopMenu::DeleteByLink(const QString &link) {
    const QString wanted = link.toLower();
    for (int i = 0; i < ItemList.size(); ++i) {
        if (ItemList[i] && ItemList[i]->Link.toLower() == wanted) {
            DeleteItem(i);
            return i;
        }
    }
    return -1;
}

void TSkPopMenu::ClearItems() {
    // ItemList is emptied before the deletes, so it never holds entries for items being deleted.
    const QList<QPointer<TSkItem>> items = std::exchange(ItemList, {});
    for (const QPointer<TSkItem> &item : items) delete item.data();
    clear();
}

TSkItem *TSkPopMenu::ItemAt(int index) const {
    // Gives nullptr both out of range and for an entry whose item is gone.
    return index >= 0 && index < ItemList.size() ? ItemList[index].data() : nullptr;
}
