/*
 * Tests the interpreter's favorites and its store of settings under the form's reg_dat key.
 * AddFavorite, DelFavorite and menu_del_favore keep a newest-first list of "caption=link" entries,
 * one per link regardless of case and at most twenty; every pop_menu marked favorite=1 shows that
 * list between its lead and tail items, each action built from the menu's glob_action. The
 * fixture's open() plays a program restart: closing the old window stores the list as favorite_N
 * values and the new load reads them back. Error messages for missing keys or menus, and saving
 * and restoring the window position, are checked too.
 */
#include "interpreter/ActionFixture.h"

#include "base/TextUtils.h"
#include "interpreter/SkPopMenu.h"

#include <QSettings>

namespace {

// Three favorite menus in file order. fav_html has two lead items (Add, Intro) and one tail item
// (Clear); plain lacks favorite=1; fav_nil spells NIL in capitals and is expected to act as nil.
const char *kFavorites = R"([main]
type=form
width=300
height=200
reg_dat=Software\Quire\Favorites

[fav_html]
type=pop_menu
favorite=1
glob_action=html_load*view*insert
caption=Add;Intro
action=test*add*fav;html_load*view*intro.htm
last_caption=Clear
last_action=test*clear*all

[plain]
type=pop_menu
glob_action=nil
caption=Not a favorites menu

[fav_tree]
type=pop_menu
favorite=1
glob_action=tree_go*tree

[fav_nil]
type=pop_menu
favorite=1
glob_action=NIL
)";

// Same path as reg_dat; the raw QSettings check further down uses it with forward slashes.
const QString kKey = QStringLiteral("Software\\Quire\\Favorites");

// One menu item as caption, action and link, compared as a whole; PrintTo lets gtest print both
// sides of a mismatch.
struct ItemView {
    QString caption, action, link;
    bool operator==(const ItemView &) const = default;
};
void PrintTo(const ItemView &item, std::ostream *out) {
    *out << '{' << item.caption.toStdString() << " | " << item.action.toStdString() << " | "
         << item.link.toStdString() << '}';
}

class FavoritesTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        open();
    }
    void TearDown() override {
        window.close();
        ActionTest::TearDown();
    }
    // A new run of the program: the old interpreter and window go (saving
    // what they keep), a new pair loads the same file on the same store.
    void open(const char *text = kFavorites) {
        // Closing first lets the old interpreter write its list before the new one reads the same
        // store.
        window.close();
        window = load(QStringLiteral("fav.txt"), text);
        // Raw pointer into window; each open replaces it and it is stale once the window closes.
        sk = window.sk.get();
    }
    TSkPopMenu *menu(const char *name) { return sk->Get<TSkPopMenu>(QString::fromLatin1(name)); }
    // The favorites part of a menu: between the lead and the tail items.
    QList<ItemView> favoritesOf(const char *name) {
        TSkPopMenu *m = menu(name);
        QList<ItemView> items;
        // For example fav_html with 2 lead items, 20 favorites and 1 tail item has 23 items, so i
        // runs from 2 to 21.
        for (int i = m->LeadCount; i < m->ItemCount() - m->TailCount; ++i)
            items.append({m->ItemAt(i)->text(), m->ItemAt(i)->Action, m->ItemAt(i)->Link});
        return items;
    }
    // Favorites is optional; an unset list reads as empty.
    QStringList list() const { return sk->Favorites.value_or(QStringList()); }
    QStringList stored() const {
        QStringList values;
        // Scans favorite_0 to favorite_24, past the cap of twenty, so stale numbers left beyond
        // the count would show up here.
        for (int n = 0; n < 25; ++n)
            if (auto value = SettingsStore::readString(kKey, QStringLiteral("favorite_%1").arg(n))) values.append(*value);
        return values;
    }

    LoadedWindow window;
    TSkStract *sk = nullptr;
};

TEST_F(FavoritesTest, EachMenuShowsTheFavoriteThroughItsGlobalAction) {
    // Semicolon-joined in file order; plain is left out.
    EXPECT_EQ(sk->FavoriteMenus, QStringLiteral("fav_html;fav_tree;fav_nil"));
    sk->AddFavorite(QStringLiteral("Brakes=br\\a.htm"));
    const struct {
        const char *menu;
        const char *action;
    } cases[] = {
        {"fav_html", "html_load*view*br\\a.htm"},
        {"fav_tree", "tree_go*tree*br\\a.htm"},
        {"fav_nil", "br\\a.htm"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.menu);
        EXPECT_EQ(favoritesOf(c.menu),
                  (QList<ItemView>{{"Brakes", QString::fromUtf8(c.action), QStringLiteral("br\\a.htm")}}));
    }
    // Lead and tail items stay where they were.
    TSkPopMenu *html = menu("fav_html");
    EXPECT_EQ(html->ItemAt(0)->text(), QStringLiteral("Add"));
    EXPECT_EQ(html->ItemAt(html->ItemCount() - 1)->text(), QStringLiteral("Clear"));
    // plain keeps its single caption item; no favorites are put into it.
    EXPECT_EQ(menu("plain")->ItemCount(), 1);
    // A chosen favorite runs its action: under "nil" that is the bare link,
    // a word this interpreter does not know, so the owner gets it as written.
    QList<RHelpAction> handed;
    sk->OnUnknownAction = [&handed](const RHelpAction &action) { handed.append(action); };
    TSkPopMenu *bare = menu("fav_nil");
    // The first favorite sits right after the lead items.
    bare->ItemAt(bare->LeadCount)->trigger();
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0].Text, QStringLiteral("br\\a.htm"));
}

TEST_F(FavoritesTest, OneEntryPerLink) {
    sk->AddFavorite(QStringLiteral("Brakes=br\\a.htm"));
    // Both later entries repeat the link, the second in other case; the first entry stays with its
    // own caption.
    sk->AddFavorite(QStringLiteral("Тормоза=br\\a.htm"));
    sk->AddFavorite(QStringLiteral("Again=BR\\A.HTM"));
    EXPECT_EQ(list(), QStringList{QStringLiteral("Brakes=br\\a.htm")});
    EXPECT_EQ(favoritesOf("fav_tree").size(), 1);

    // A link that only contains another one is a different page.
    sk->AddFavorite(QStringLiteral("Data=data.htm"));
    // Newest first. "a.htm" is contained in "data.htm" and "br\\a.htm" yet stays a separate entry,
    // and deleting it by link removes only the exact match.
    sk->AddFavorite(QStringLiteral("A=a.htm"));
    EXPECT_EQ(list(), (QStringList{QStringLiteral("A=a.htm"), QStringLiteral("Data=data.htm"),
                                   QStringLiteral("Brakes=br\\a.htm")}));
    sk->DelFavorite(QStringLiteral("a.htm"));
    EXPECT_EQ(list(), (QStringList{QStringLiteral("Data=data.htm"), QStringLiteral("Brakes=br\\a.htm")}));
    EXPECT_EQ(favoritesOf("fav_nil"), (QList<ItemView>{{"Data", "data.htm", "data.htm"},
                                                      {"Brakes", "br\\a.htm", "br\\a.htm"}}));
}

TEST_F(FavoritesTest, TheTwentyNewestAreKept) {
    // 21 additions: Page 0, the oldest, is dropped.
    for (int i = 0; i <= 20; ++i) sk->AddFavorite(QStringLiteral("Page %1=p%1.htm").arg(i));
    QStringList expected;
    for (int i = 20; i >= 1; --i) expected.append(QStringLiteral("Page %1=p%1.htm").arg(i));
    EXPECT_EQ(list(), expected);
    for (const char *name : {"fav_html", "fav_tree", "fav_nil"}) {
        SCOPED_TRACE(name);
        const QList<ItemView> items = favoritesOf(name);
        ASSERT_EQ(items.size(), 20);
        EXPECT_EQ(items.first().caption, QStringLiteral("Page 20"));
        EXPECT_EQ(items.last().caption, QStringLiteral("Page 1"));
    }
    TSkPopMenu *html = menu("fav_html");
    // 2 lead items, 20 favorites and 1 tail item.
    EXPECT_EQ(html->ItemCount(), 2 + 20 + 1);
    EXPECT_EQ(html->ItemAt(html->ItemCount() - 1)->text(), QStringLiteral("Clear"));
}

TEST_F(FavoritesTest, FavoriteWithTheActionOfAFixedItemKeepsBoth) {
    // "Intro" of the lead items already runs what this favorite would run.
    sk->AddFavorite(QStringLiteral("Введение=intro.htm"));
    // The duplicate check runs against the list, not the menu's fixed items, so the list still
    // gets the entry.
    EXPECT_EQ(list(), QStringList{QStringLiteral("Введение=intro.htm")});
    TSkPopMenu *html = menu("fav_html");
    EXPECT_EQ(html->ItemAt(1)->text(), QStringLiteral("Intro"));
    EXPECT_EQ(favoritesOf("fav_html"),
              (QList<ItemView>{{"Введение", "html_load*view*intro.htm", "intro.htm"}}));
    // Removing it leaves the fixed item alone.
    sk->RunActionText(QStringLiteral("menu_del_favore*intro.htm"));
    EXPECT_TRUE(list().isEmpty());
    EXPECT_TRUE(favoritesOf("fav_html").isEmpty());
    EXPECT_EQ(html->ItemAt(1)->text(), QStringLiteral("Intro"));
}

TEST_F(FavoritesTest, DeleteCommandTakesTheWholeArgumentText) {
    // The link holds '*' itself; the delete command has to take all text after its word, and
    // matches it here despite the case of TREE_GO.
    sk->AddFavorite(QStringLiteral("Node=tree_go*tree*x.htm"));
    sk->AddFavorite(QStringLiteral("Other=y.htm"));
    sk->RunActionText(QStringLiteral("menu_del_favore*TREE_GO*tree*x.htm"));
    EXPECT_EQ(list(), QStringList{QStringLiteral("Other=y.htm")});
    for (const char *name : {"fav_html", "fav_tree", "fav_nil"})
        EXPECT_EQ(favoritesOf(name).size(), 1) << name;
}

TEST_F(FavoritesTest, KeptAcrossARestart) {
    sk->AddFavorite(QStringLiteral("Старт=start.htm"));
    // A link holding '=' and ';' must survive the round trip through the store.
    sk->AddFavorite(QStringLiteral("Brakes=br\\a.htm?x=1;y=2"));
    sk->AddFavorite(QStringLiteral("Node=tree_go*tree*x.htm"));
    const QStringList before = list();
    open();
    // After the restart the stored values and the list read back both match the list before, in
    // the same order.
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(list(), before);
    EXPECT_EQ(favoritesOf("fav_tree").size(), 3);
    // Node was added last, so it is first; under nil its action is its link as written.
    EXPECT_EQ(favoritesOf("fav_nil").first().action, QStringLiteral("tree_go*tree*x.htm"));
}

TEST_F(FavoritesTest, DeletingAllRemovesTheStoredValues) {
    for (int i = 0; i < 20; ++i) sk->AddFavorite(QStringLiteral("P%1=p%1.htm").arg(i));
    // The restart writes all twenty values.
    open();
    ASSERT_EQ(stored().size(), 20);

    // Some deleted: the numbers past the new count go.
    for (int i = 0; i < 15; ++i) sk->RunActionText(QStringLiteral("menu_del_favore*p%1.htm").arg(i));
    open();
    EXPECT_EQ(stored().size(), 5);
    EXPECT_EQ(list().size(), 5);

    for (int i = 15; i < 20; ++i) sk->DelFavorite(QStringLiteral("p%1.htm").arg(i));
    // Closing with an empty list leaves no favorite_N value; the raw QSettings check makes sure no
    // key at all remains in the group.
    window.close();
    EXPECT_TRUE(stored().isEmpty());
    QSettings raw(SettingsStore::fileName(), QSettings::IniFormat);
    raw.beginGroup(QStringLiteral("Software/Quire/Favorites"));
    EXPECT_TRUE(raw.childKeys().isEmpty());
}

TEST_F(FavoritesTest, ProblemsAreReported) {
    const struct {
        const char *what;
        const char *file;
        std::function<void(TSkStract &)> act;
        const char *message;
    } cases[] = {
        {"no favorites menu", "[f]\ntype=form\nreg_dat=K\n",
         [](TSkStract &s) { s.AddFavorite(QStringLiteral("A=a.htm")); },
         "AddFavorite. Укажите меню которое хранит избранное (favorite)"},
        {"favorites menu without a global action", "[f]\ntype=form\nreg_dat=K\n\n[m]\ntype=pop_menu\nfavorite=1\ncaption=X\naction=nil\n",
         [](TSkStract &s) { s.AddFavorite(QStringLiteral("A=a.htm")); },
         "m.AddFavorite. Пропишите в меню glob_action для работы избранного"},
        {"reading favorites without a key", "[f]\ntype=form\n\n[m]\ntype=pop_menu\nfavorite=1\nglob_action=nil\n",
         [](TSkStract &s) { s.ReadFavorite(); }, "ReadFavorite. Укажите путь в реестре (reg_dat для form)"},
        {"writing without a key", "[f]\ntype=form\n",
         [](TSkStract &s) { s.WriteReg(QStringLiteral("x"), QStringLiteral("y")); },
         "WriteReg. Укажите путь в реестре (reg_dat для form)"},
        {"reading without a key", "[f]\ntype=form\n",
         [](TSkStract &s) { EXPECT_EQ(s.ReadReg(QStringLiteral("x")), QString()); },
         "WriteReg. Укажите путь в реестре (reg_dat для form)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open(c.file);
        ui.errors.clear();
        c.act(*sk);
        ASSERT_EQ(ui.errors.size(), 1);
        EXPECT_TRUE(ui.errors[0].endsWith(QString::fromUtf8(c.message))) << ui.errors[0].toStdString();
    }
    // Saving a list without a key says so for each entry and writes nothing.
    open("[f]\ntype=form\n\n[m]\ntype=pop_menu\nfavorite=1\nglob_action=nil\n");
    sk->AddFavorite(QStringLiteral("A=a.htm"));
    sk->AddFavorite(QStringLiteral("B=b.htm"));
    ui.errors.clear();
    const QByteArray before = dir.read(QStringLiteral("settings.ini"));
    window.close();
    EXPECT_EQ(ui.errors.size(), 2);
    EXPECT_EQ(dir.read(QStringLiteral("settings.ini")), before);
}

TEST_F(FavoritesTest, WindowPosition) {
    window.form->move(20, 10);
    window.form->resize(800, 600);
    sk->FormName = QStringLiteral("main");
    sk->SavePosition();
    // The form at x 20, y 10 is stored as "10;20;800;600;0": the y value comes first, then x,
    // width and height, and a fifth field that is 0 here.
    EXPECT_EQ(SettingsStore::readString(kKey, QStringLiteral("pos_main")),
              std::optional<QString>(QStringLiteral("10;20;800;600;0")));

    const struct {
        const char *stored;
        QRect expected;
    } cases[] = {
        {"5;6;300;200;1", QRect(6, 5, 300, 200)},
        {"7;8;310;210", QRect(8, 7, 310, 210)},
        {"1;2;3", QRect(20, 10, 800, 600)},      // too few fields: left alone
        {"1;2;;4;0", QRect(20, 10, 800, 600)},   // an empty field is a missing one
        {"", QRect(20, 10, 800, 600)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // The geometry is reset before each case, so a rejected value shows as the unchanged 20,
        // 10, 800 by 600.
        window.form->move(20, 10);
        window.form->resize(800, 600);
        sk->WriteReg(QStringLiteral("pos_main"), QString::fromUtf8(c.stored));
        sk->RestorePosition();
        EXPECT_EQ(QRect(window.form->pos(), window.form->size()), c.expected);
    }
    // A field that is not a number throws ConversionError instead of being skipped like an empty
    // one.
    sk->WriteReg(QStringLiteral("pos_main"), QStringLiteral("x;1;2;3"));
    EXPECT_THROW(sk->RestorePosition(), ConversionError);
}

TEST_F(FavoritesTest, PositionSavedOnCloseAndRestoredOnLoad) {
    // save_pos=1 on a section named Main; the position is expected under pos_main in lower case.
    const char *text = "[Main]\ntype=form\nsave_pos=1\nreg_dat=Software\\Quire\\Favorites\nwidth=300\nheight=200\n";
    open(text);
    window.form->move(33, 44);
    window.form->resize(350, 250);
    // The second open closes the first window, which saves the moved geometry, and the new load
    // restores it.
    open(text);
    EXPECT_EQ(SettingsStore::readString(kKey, QStringLiteral("pos_main")),
              std::optional<QString>(QStringLiteral("44;33;350;250;0")));
    EXPECT_EQ(QRect(window.form->pos(), window.form->size()), QRect(33, 44, 350, 250));
}

}  // namespace
