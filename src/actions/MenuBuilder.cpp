// Pop-up menus and hot keys read from their structure-file sections, and the
// history menus rebuilt each time they pop up.

#include "structure/SkStract.h"

#include "actions/SkPopMenu.h"
#include "archive/TextUtils.h"
#include "archive/UiServices.h"
#include "content/PageHelpers.h"
#include "content/SkHtml.h"
#include "content/SkTree.h"
#include "structure/SkForm.h"

namespace {

// Key names may be written in any case in the section, so presence checks ignore case.
bool hasKey(const QStringList &keys, const QString &key) { return keys.contains(key, Qt::CaseInsensitive); }

// Items from three parallel ";" lists: captions decide how many items there
// are, a shorter action or key list gives empty fields. Returns the count.
int addFixedItems(TSkStract &sk, TSkPopMenu *menu, const QString &section, const QString &captionKey,
                  const QString &actionKey, const QString &keyKey) {
    // A missing key reads as an empty string, so a section without last_caption yields no tail
    // items.
    QString captions = sk.Ini.value(section, captionKey, QString());
    QString actions = sk.Ini.value(section, actionKey, QString());
    QString keys = sk.Ini.value(section, keyKey, QString());
    int count = 0;
    // Ends only because SplitFirst takes the first field off captions; e.g. captions "Open;Save"
    // with actions "open" gives two items, the second with an empty action.
    while (!captions.isEmpty()) {
        QString caption, action, key;
        SplitFirst(captions, QStringLiteral(";"), caption);
        SplitFirst(actions, QStringLiteral(";"), action);
        SplitFirst(keys, QStringLiteral(";"), key);
        // This is why BuildPopMenu must read glob_action before it calls this function.
        if (action.isEmpty()) action = menu->GlobAction;
        menu->AddItem(caption, action, key);
        // The shortcut also works while the menu is closed.
        if (!key.isEmpty() && sk.Form) sk.Form->AddHotKey(key + QLatin1Char('*') + action);
        ++count;
    }
    return count;
}

}  // namespace

// Reads all settings first, then adds the caption items and then the last_caption items, and
// finally ticks the item at CheckIndex.
void TSkStract::BuildPopMenu(TSkPopMenu *menu, const QString &section) {
    if (!menu) return;
    // The builder binds the menu's itemChosen to ControlClick, so every item
    // made here, and every favorite added later, runs its Action when chosen.

    const QStringList keys = Ini.keyNames(section);
    // A non-empty section needs glob_action, or both caption and action; e.g. only caption and key
    // shows the message and builds nothing. An empty section passes and gives an empty menu.
    if (!keys.isEmpty() && !hasKey(keys, QStringLiteral("glob_action")) &&
        (!hasKey(keys, QStringLiteral("caption")) || !hasKey(keys, QStringLiteral("action")))) {
        uiServices().showMessage(QStringLiteral("Для меню ") + section + QStringLiteral(" надо указать все параметры:") +
                                 QStringLiteral("\r\n") + QStringLiteral("Caption, Action и можно Key"));
        return;
    }

    // Settings are applied in key order before any item exists, so GlobAction is ready for items
    // without an action.
    for (const QString &key : keys) {
        const QString word = key.toLower();
        const QString value = Ini.value(section, key, QString());
        if (word == QLatin1String("glob_action")) {
            menu->GlobAction = value;
        } else if (word == QLatin1String("check")) {
            menu->CheckIndex = TextToInt(value);
        } else if (word == QLatin1String("menu_system")) {
            // A false value clears the form's system menu, even one set by an earlier section.
            if (Form) Form->setSystemMenu(TextToBool(value, false) ? menu : nullptr);
        } else if (word == QLatin1String("length")) {
            menu->MaxLength = TextToInt(value);
        } else if (word == QLatin1String("favorite")) {
            if (TextToBool(value, false)) {
                // Keeps FavoriteMenus a ";"-separated list of section names with no leading
                // separator.
                if (!FavoriteMenus.isEmpty()) FavoriteMenus += QLatin1Char(';');
                FavoriteMenus += section;
            }
        } else if (word == QLatin1String("history_back")) {
            // All three history keys write the same HistoryTarget, so the last one read names the
            // target while their flags add up.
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

    // LeadCount and TailCount record how many items came from each list; the tail items follow the
    // lead items.
    menu->LeadCount = addFixedItems(*this, menu, section, QStringLiteral("caption"), QStringLiteral("action"),
                                    QStringLiteral("key"));
    menu->TailCount = addFixedItems(*this, menu, section, QStringLiteral("last_caption"),
                                    QStringLiteral("last_action"), QStringLiteral("last_key"));

    // The tick is set only when ItemAt yields an item for CheckIndex.
    if (TSkItem *checked = menu->ItemAt(menu->CheckIndex)) {
        checked->setCheckable(true);
        checked->setChecked(true);
    }
}

// Returns false and leaves the menu alone unless it is a history menu; otherwise it refills it
// from the target's history on each call.
bool TSkStract::RefreshMenu(TSkPopMenu *menu) {
    if (!menu || !(menu->HistoryBack || menu->HistoryPrev || menu->HistoryFull)) return false;
    // A history menu lists history only: its fixed items go the first time.
    menu->ClearItems();

    // The target is tried as an html view, then as a tree; error reporting is off around both
    // lookups and then restored to its earlier value.
    const bool saved = ReportErrors;
    ReportErrors = false;
    auto *view = qobject_cast<TSkHtml *>(GetComponent(menu->HistoryTarget, QStringLiteral("html")));
    auto *tree = view ? nullptr : qobject_cast<TSkTree *>(GetComponent(menu->HistoryTarget, QStringLiteral("tree")));
    ReportErrors = saved;

    const QString target = menu->HistoryTarget;
    if (view) {
        // Index 0 is the page shown, higher indexes older pages.
        const int current = view->HistoryIndex(), count = view->HistoryCount();
        // Each action is "html_go_history*target*i//" followed by GlobAction run through
        // InsertValue with that entry's file, e.g. target "main", i 2 gives
        // "html_go_history*main*2//…".
        const auto add = [&](int i) {
            menu->AddItem(view->HistoryTitle(i),
                          QStringLiteral("html_go_history*%1*%2//").arg(target).arg(i) +
                              InsertValue(menu->GlobAction, view->HistoryFile(i), true),
                          QString());
        };
        // Example: current 1, count 4: Back adds 2 and 3, Prev adds 0. HistoryFull adds nothing
        // for an html view.
        if (menu->HistoryBack)
            for (int i = current + 1; i < count; ++i) add(i);
        if (menu->HistoryPrev)
            for (int i = 0; i < current; ++i) add(i);
    } else if (tree) {
        // Position 0 is the newest entry.
        const int current = tree->HistoryPos, count = int(tree->HistoryActions.size());
        const QString selected = tree->SelectedAction();
        const auto add = [&](int i, bool markCurrent) {
            const QString action = tree->HistoryAction(i);
            // Positions with an empty action are skipped, so the menu can hold fewer items than
            // positions.
            if (action.isEmpty()) return;
            TSkItem *item = menu->AddItem(tree->HistoryCaptions.value(i),
                                          QStringLiteral("tree_go_history*%1*%2").arg(target).arg(i), QString());
            // Only the full list ticks items, those whose action equals the tree's selected
            // action.
            if (markCurrent) {
                item->setCheckable(true);
                item->setChecked(selected == action);
            }
        };
        if (menu->HistoryBack)
            for (int i = current + 1; i < count; ++i) add(i, false);
        if (menu->HistoryPrev)
            for (int i = 0; i < current; ++i) add(i, false);
        if (menu->HistoryFull)
            for (int i = 0; i < count; ++i) add(i, true);
    }
    // True even when the target is neither view; the menu is then left empty.
    return true;
}

// Every value except the one under "type" is handed to the form as a hot key; the key names
// themselves are not used.
void TSkStract::ReadHotKeys(const QString &section) {
    if (!Form) return;
    for (const QString &key : Ini.keyNames(section)) {
        if (key.toLower() == QLatin1String("type")) continue;
        Form->AddHotKey(Ini.value(section, key, QString()));
    }
}
