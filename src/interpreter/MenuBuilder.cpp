// Pop-up menus and hot keys read from their structure-file sections, and the
// history menus rebuilt each time they pop up.

#include "interpreter/SkStract.h"

#include "interpreter/ControlFamily.h"

#include "base/TextUtils.h"
#include "base/UiServices.h"
#include "interpreter/SkForm.h"
#include "interpreter/SkPopMenu.h"
#include "language/Arguments.h"

namespace {

bool hasKey(const QStringList &keys, const QString &key) { return keys.contains(key, Qt::CaseInsensitive); }

// Items from three parallel ";" lists: captions decide how many items there
// are, a shorter action or key list gives empty fields. Returns the count.
int addFixedItems(TSkStract &sk, TSkPopMenu *menu, const QString &section, const QString &captionKey,
                  const QString &actionKey, const QString &keyKey) {
    QString captions = sk.Ini.value(section, captionKey, QString());
    QString actions = sk.Ini.value(section, actionKey, QString());
    QString keys = sk.Ini.value(section, keyKey, QString());
    int count = 0;
    while (!captions.isEmpty()) {
        QString caption, action, key;
        SplitFirst(captions, QStringLiteral(";"), caption);
        SplitFirst(actions, QStringLiteral(";"), action);
        SplitFirst(keys, QStringLiteral(";"), key);
        if (action.isEmpty()) action = menu->GlobAction;
        menu->AddItem(caption, action, key);
        // The shortcut also works while the menu is closed.
        if (!key.isEmpty() && sk.Form) sk.Form->AddHotKey(key + QLatin1Char('*') + action);
        ++count;
    }
    return count;
}

}  // namespace

void TSkStract::BuildPopMenu(TSkPopMenu *menu, const QString &section) {
    if (!menu) return;
    // The builder binds the menu's itemChosen to ControlClick, so every item
    // made here, and every favorite added later, runs its Action when chosen.

    const QStringList keys = Ini.keyNames(section);
    if (!keys.isEmpty() && !hasKey(keys, QStringLiteral("glob_action")) &&
        (!hasKey(keys, QStringLiteral("caption")) || !hasKey(keys, QStringLiteral("action")))) {
        uiServices().showMessage(QStringLiteral("Для меню ") + section + QStringLiteral(" надо указать все параметры:") +
                                 QStringLiteral("\r\n") + QStringLiteral("Caption, Action и можно Key"));
        return;
    }

    for (const QString &key : keys) {
        const QString word = key.toLower();
        const QString value = Ini.value(section, key, QString());
        if (word == QLatin1String("glob_action")) {
            menu->GlobAction = value;
        } else if (word == QLatin1String("check")) {
            menu->CheckIndex = TextToInt(value);
        } else if (word == QLatin1String("menu_system")) {
            if (Form) Form->setSystemMenu(TextToBool(value, false) ? menu : nullptr);
        } else if (word == QLatin1String("length")) {
            menu->MaxLength = TextToInt(value);
        } else if (word == QLatin1String("favorite")) {
            if (TextToBool(value, false)) {
                if (!FavoriteMenus.isEmpty()) FavoriteMenus += QLatin1Char(';');
                FavoriteMenus += section;
            }
        } else if (word == QLatin1String("history_back")) {
            menu->HistoryTarget = value;
            menu->HistoryBack = true;
        } else if (word == QLatin1String("history_prev")) {
            menu->HistoryTarget = value;
            menu->HistoryPrev = true;
        } else if (word == QLatin1String("history_full")) {
            menu->HistoryTarget = value;
            menu->HistoryFull = true;
        }
    }

    menu->LeadCount = addFixedItems(*this, menu, section, QStringLiteral("caption"), QStringLiteral("action"),
                                    QStringLiteral("key"));
    menu->TailCount = addFixedItems(*this, menu, section, QStringLiteral("last_caption"),
                                    QStringLiteral("last_action"), QStringLiteral("last_key"));

    if (TSkItem *checked = menu->ItemAt(menu->CheckIndex)) {
        checked->setCheckable(true);
        checked->setChecked(true);
    }
}

bool TSkStract::RefreshMenu(TSkPopMenu *menu) {
    if (!menu || !(menu->HistoryBack || menu->HistoryPrev || menu->HistoryFull)) return false;
    // A history menu lists history only: its fixed items go the first time.
    menu->ClearItems();

    // The target is a page view or a tree; its family lists its history.
    if (QObject *target = Objects.find(menu->HistoryTarget))
        if (const ControlFamily *family = familyOf(target); family && family->fillHistoryMenu)
            family->fillHistoryMenu(target, *menu);
    return true;
}

void TSkStract::ReadHotKeys(const QString &section) {
    if (!Form) return;
    for (const QString &key : Ini.keyNames(section)) {
        if (key.toLower() == QLatin1String("type")) continue;
        Form->AddHotKey(Ini.value(section, key, QString()));
    }
}
