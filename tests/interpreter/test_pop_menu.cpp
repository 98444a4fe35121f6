/*
 * Exercises TSkPopMenu on its own, without a loader: adding and inserting items, deleting them by
 * index, action or link, clearing, and the itemChosen signal. The helpers read the menu from both
 * sides, captions from the QMenu's actions and Action strings from ItemList, so each test can
 * check that the shown menu and the item list keep the same order. AddItem takes caption, action
 * and key, while InsertItem takes index, caption, key and action.
 */
#include "interpreter/SkPopMenu.h"

#include <gtest/gtest.h>


namespace {

QStringList captions(const TSkPopMenu &menu) {
    QStringList texts;
    for (QAction *action : menu.actions()) texts << action->text();
    return texts;
}

QStringList itemActions(const TSkPopMenu &menu) {
    QStringList texts;
    // An entry that tests null prints as <gone>, so a freed item left in the list would show up in
    // the comparison.
    for (const auto &item : menu.ItemList) texts << (item ? item->Action : QStringLiteral("<gone>"));
    return texts;
}

TEST(PopMenu, AddItemShortensCaptionAndReadsTheShortcut) {
    TSkPopMenu menu;
    // With MaxLength 12, "Open the whole manual" becomes "Open the...", and the key text Ctrl+F
    // becomes a real shortcut.
    menu.MaxLength = 12;
    TSkItem *item = menu.AddItem(QStringLiteral("Open the whole manual"), QStringLiteral("html_load*a.htm"),
                                 QStringLiteral("Ctrl+F"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Action, QStringLiteral("html_load*a.htm"));
    EXPECT_EQ(item->text(), QStringLiteral("Open the..."));
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(menu.ItemCount(), 1);
    EXPECT_EQ(menu.actions().size(), 1);

    // No key text, or one naming no key, gives no shortcut at all.
    EXPECT_TRUE(menu.AddItem(QStringLiteral("b"), {}, {})->shortcut().isEmpty());
    EXPECT_TRUE(menu.AddItem(QStringLiteral("c"), {}, QStringLiteral("Bogus+X"))->shortcut().isEmpty());
}

// Traced: b into the empty menu gives [b]; a at 0 gives [a,b]; d appended gives [a,b,d]; c at 2
// gives [a,b,c,d]; e at 99 is appended. The final action list is therefore A to E, matching the
// captions.
TEST(PopMenu, InsertItemKeepsMenuAndListInTheSameOrder) {
    TSkPopMenu menu;
    // Into an empty menu the index does not matter: the item is appended.
    menu.InsertItem(5, QStringLiteral("b"), {}, QStringLiteral("B"));
    menu.InsertItem(0, QStringLiteral("a"), {}, QStringLiteral("A"));
    menu.AddItem(QStringLiteral("d"), QStringLiteral("D"), {});
    TSkItem *inserted = menu.InsertItem(2, QStringLiteral("c"), QStringLiteral("F3"), QStringLiteral("C"));
    EXPECT_EQ(menu.ItemAt(2), inserted);
    EXPECT_EQ(inserted->shortcut(), QKeySequence(Qt::Key_F3));
    // Past the end appends rather than failing.
    menu.InsertItem(99, QStringLiteral("e"), {}, QStringLiteral("E"));
    EXPECT_EQ(itemActions(menu), (QStringList{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(captions(menu), (QStringList{"a", "b", "c", "d", "e"}));
}

// Each item also gets a Link so it can be found by link. Indexes 3 and -1 are out of range for
// three items and change nothing.
TEST(PopMenu, DeletingRemovesFromBothListsAndFreesTheItem) {
    TSkPopMenu menu;
    for (const char *name : {"One", "Two", "Three"}) {
        TSkItem *item = menu.AddItem(QString::fromLatin1(name), QStringLiteral("Run*%1").arg(name), {});
        item->Link = QStringLiteral("Pages\\%1.HTM").arg(name);
    }
    QPointer<TSkItem> second = menu.ItemAt(1);

    menu.DeleteItem(3);   // out of range: nothing
    menu.DeleteItem(-1);
    EXPECT_EQ(menu.ItemCount(), 3);

    // "run*TWO" matches "Run*Two", so actions are compared without regard to case. The guarded
    // pointer going null shows the item is freed, not just unlisted.
    EXPECT_EQ(menu.DeleteByAction(QStringLiteral("run*TWO")), 1);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(captions(menu), (QStringList{"One", "Three"}));

    // Links also match regardless of case. Deleting a second time finds nothing and returns -1, as
    // does an action no item has.
    EXPECT_EQ(menu.DeleteByLink(QStringLiteral("pages\\three.htm")), 1);
    EXPECT_EQ(menu.DeleteByLink(QStringLiteral("pages\\three.htm")), -1);
    EXPECT_EQ(menu.DeleteByAction(QStringLiteral("nothing")), -1);
    EXPECT_EQ(captions(menu), (QStringList{"One"}));

    menu.DeleteItem(0);
    EXPECT_EQ(menu.ItemCount(), 0);
    EXPECT_TRUE(menu.actions().isEmpty());
    EXPECT_EQ(menu.DeleteByAction(QString()), -1);  // empty menu
}

TEST(PopMenu, ClearItemsEmptiesTheMenu) {
    TSkPopMenu menu;
    QPointer<TSkItem> item = menu.AddItem(QStringLiteral("a"), QStringLiteral("x"), {});
    // The separator is a QMenu action but not a list item, and ClearItems removes it too:
    // afterwards actions() is empty.
    menu.addSeparator();
    menu.ClearItems();
    EXPECT_TRUE(item.isNull());
    EXPECT_EQ(menu.ItemCount(), 0);
    EXPECT_TRUE(menu.actions().isEmpty());
    // ItemAt returns null for any index outside the list, including on an empty menu and for
    // negative ones.
    EXPECT_EQ(menu.ItemAt(0), nullptr);
    EXPECT_EQ(menu.ItemAt(-1), nullptr);
}

// Triggering the second item emits itemChosen once, carrying that very item.
TEST(PopMenu, ChoosingAnItemReportsIt) {
    TSkPopMenu menu;
    menu.AddItem(QStringLiteral("a"), QStringLiteral("first"), {});
    TSkItem *second = menu.AddItem(QStringLiteral("b"), QStringLiteral("second"), {});
    QList<TSkItem *> chosen;
    QObject::connect(&menu, &TSkPopMenu::itemChosen, [&](TSkItem *item) { chosen << item; });
    second->trigger();
    EXPECT_EQ(chosen, QList<TSkItem *>{second});
}

}  // namespace
