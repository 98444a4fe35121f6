/*
 * Tests pop menus that are filled from trees and from the html view: the favorites menu, the back,
 * newer and full history menus of a tree, and the back-history menu of a page view. SetUp writes a
 * flat five-node toc and a one-branch list, loads the structure, and keeps both trees. choose()
 * selects a node by link and clicks it, so the choice runs the action and is recorded. refreshed()
 * rebuilds a menu and reads each item's caption, action and check mark as an Item.
 */
#include "views/TreeFixture.h"

#include "interpreter/SkPopMenu.h"
#include "views/SkHtml.h"
#include "views/SkTree.h"
#include "views/SkTreeEx.h"

namespace {

// m_fav lists the favorites, and m_back, m_prev and m_full take the history of toc. m_view takes
// the history of the page view and adds its glob_action to each item.
const char *kStructure = R"([main]
type=form
reg_dat=Software\QuireTreeMenus

[m_fav]
type=pop_menu
favorite=1
glob_action=nil
caption=Add
action=tree_add_favorite*toc

[m_back]
type=pop_menu
history_back=toc
caption=Fixed
action=nil

[m_prev]
type=pop_menu
glob_action=nil
history_prev=toc

[m_full]
type=pop_menu
glob_action=nil
history_full=toc

[m_view]
type=pop_menu
history_back=view
glob_action=test*page*insert

[toc]
type=tree
width=200
height=300
action=test*show*insert
load=toc.txt

[list]
type=tree_ex
load=list.txt

[view]
type=html
left=210
width=250
height=300
)";

// One menu item as a value; PrintTo lets gtest print mismatching lists readably.
struct Item {
    QString caption, action;
    bool checked;
    bool operator==(const Item &) const = default;
};
void PrintTo(const Item &item, std::ostream *os) {
    *os << '{' << item.caption.toStdString() << " | " << item.action.toStdString() << " | " << item.checked << '}';
}

class TreeMenuTest : public TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        write(QStringLiteral("toc.txt"), "Engine;eng\\a.htm\nBrakes;br\\a.htm\nПуск;ru\\пуск.htm\nPads;br\\p.htm\nHeading\n");
        write(QStringLiteral("list.txt"), "Engine\n\tPistons;eng\\p.htm\n");
        load(kStructure);
        tree = qobject_cast<TSkTree *>(sk->GetComponent(QStringLiteral("toc"), QStringLiteral("tree")));
        treeEx = qobject_cast<TSkTreeEx *>(sk->GetComponent(QStringLiteral("list"), QStringLiteral("tree_ex")));
        ASSERT_TRUE(tree && treeEx);
    }

    void choose(const QString &link) {
        tree->SelectNode(tree->FindNodeByLink(link));
        sk->ControlClick(tree);
    }

    QList<Item> refreshed(const char *name) {
        TSkPopMenu *menu = sk->Get<TSkPopMenu>(QString::fromUtf8(name));
        // RefreshMenu must report that it rebuilt the menu before its items are read.
        EXPECT_TRUE(sk->RefreshMenu(menu));
        QList<Item> items;
        for (int i = 0; i < menu->ItemCount(); ++i)
            items.append({menu->ItemAt(i)->text(), menu->ItemAt(i)->Action, menu->ItemAt(i)->isChecked()});
        return items;
    }

    TSkTree *tree = nullptr;
    TSkTreeEx *treeEx = nullptr;
};

TEST_F(TreeMenuTest, TreeFavoritesHoldTheNodesAction) {
    choose(QStringLiteral("eng\\a.htm"));
    sk->RunActionText(QStringLiteral("tree_add_favorite*toc"));
    // Adding the same node twice keeps a single entry.
    sk->RunActionText(QStringLiteral("tree_add_favorite*toc"));  // the same page once
    ASSERT_TRUE(sk->Favorites);
    // A tree favorite is stored as "caption=action", the action already carrying the link.
    EXPECT_EQ(*sk->Favorites, QStringList{QStringLiteral("Engine=test*show*eng\\a.htm")});
    TSkPopMenu *menu = sk->Get<TSkPopMenu>(QStringLiteral("m_fav"));
    ASSERT_EQ(menu->ItemCount(), 2);
    EXPECT_EQ(menu->ItemAt(1)->text(), QStringLiteral("Engine"));
    EXPECT_EQ(menu->ItemAt(1)->Action, QStringLiteral("test*show*eng\\a.htm"));

    // The checkable tree's favorite is the link itself.
    sk->RunActionText(QStringLiteral("treeex_go*list*eng\\p.htm"));
    sk->RunActionText(QStringLiteral("treeex_add_favorite*list"));
    // The checkable tree's entry goes to index 0, ahead of Engine.
    EXPECT_EQ(sk->Favorites->value(0), QStringLiteral("Pistons=eng\\p.htm"));

    // This removes the entry of the node selected in toc, Engine, and the menu is rebuilt to show
    // Pistons.
    sk->RunActionText(QStringLiteral("tree_del_favorite*toc"));
    EXPECT_EQ(*sk->Favorites, QStringList{QStringLiteral("Pistons=eng\\p.htm")});
    EXPECT_EQ(menu->ItemCount(), 2);
    EXPECT_EQ(menu->ItemAt(1)->text(), QStringLiteral("Pistons"));

    // A node without a link adds nothing.
    tree->SelectNode(tree->topLevelItem(4));
    sk->RunActionText(QStringLiteral("tree_add_favorite*toc"));
    EXPECT_EQ(sk->Favorites->size(), 1);
}

TEST_F(TreeMenuTest, HistoryMenusOfATree) {
    for (const char *link : {"eng\\a.htm", "br\\a.htm", "ru\\пуск.htm", "br\\p.htm"}) choose(QString::fromUtf8(link));
    // From the newest, the positions are 0 Pads, 1 Пуск, 2 Brakes and 3 Engine.
    sk->RunActionText(QStringLiteral("tree_go_history*toc*2"));
    ASSERT_EQ(tree->SelectedLink(), QStringLiteral("br\\a.htm"));

    // m_back lists only the entries older than the current one, and m_prev only the newer ones,
    // newest first.
    EXPECT_EQ(refreshed("m_back"), (QList<Item>{{"Engine", "tree_go_history*toc*3", false}}));
    EXPECT_EQ(refreshed("m_prev"), (QList<Item>{{"Pads", "tree_go_history*toc*0", false},
                                                {"Пуск", "tree_go_history*toc*1", false}}));
    // m_full lists every entry and checks the current one.
    EXPECT_EQ(refreshed("m_full"), (QList<Item>{{"Pads", "tree_go_history*toc*0", false},
                                                {"Пуск", "tree_go_history*toc*1", false},
                                                {"Brakes", "tree_go_history*toc*2", true},
                                                {"Engine", "tree_go_history*toc*3", false}}));

    // Choosing an item goes there and shows the page.
    takeMessages();
    sk->Get<TSkPopMenu>(QStringLiteral("m_back"))->ItemAt(0)->trigger();
    EXPECT_EQ(tree->HistoryPos, 3);
    EXPECT_EQ(tree->SelectedLink(), QStringLiteral("eng\\a.htm"));
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("show*eng\\a.htm")});
    // At the oldest position there is nothing further back, so the menu is empty.
    EXPECT_TRUE(refreshed("m_back").isEmpty());
}

TEST_F(TreeMenuTest, HistoryBackMenuOfAViewListsOlderPagesNewestFirst) {
    for (int i = 1; i <= 3; ++i)
        dir.write(QStringLiteral("p%1.htm").arg(i),
                  QStringLiteral("<html><head><title>Page %1</title></head><body>%1</body></html>").arg(i).toLatin1());
    for (int i = 1; i <= 3; ++i) sk->RunActionText(QStringLiteral("html_load*view*p%1.htm").arg(i));
    auto *view = qobject_cast<TSkHtml *>(sk->GetComponent(QStringLiteral("view"), QStringLiteral("html")));
    ASSERT_TRUE(view);
    ASSERT_EQ(view->HistoryCount(), 3);
    // Index 0 is the page shown now, so index 1 is p2.
    ASSERT_TRUE(view->HistoryFile(1).endsWith(QStringLiteral("p2.htm")));
    // Each item takes the page's title as its caption. Its action is a go to that position, then
    // "//", then the glob_action with the file put in place of "insert".
    EXPECT_EQ(refreshed("m_view"),
              (QList<Item>{{"Page 2", "html_go_history*view*1//test*page*" + view->HistoryFile(1), false},
                           {"Page 1", "html_go_history*view*2//test*page*" + view->HistoryFile(2), false}}));
    // Going back one page lists the oldest alone.
    sk->RunActionText(QStringLiteral("html_back*view"));
    // From p2 the only older page is p1.
    EXPECT_EQ(refreshed("m_view").size(), 1);
}

}  // namespace
