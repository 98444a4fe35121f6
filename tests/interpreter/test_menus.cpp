/*
 * Loads one structure file holding several pop-up menus and a hot-key section into a window, then
 * checks the items each menu section yields, which sections are refused, which keys the form
 * answers, running an item, the frame's system menu and refreshing history menus. MenuTest loads
 * kMenus in SetUp and closes the window in TearDown, and sk points into that window in between.
 * itemsOf turns a menu into comparable rows, and hotKeyAction asks the form's hot-key table which
 * action a key runs on the shown page.
 */
#include "interpreter/ActionFixture.h"

#include "interpreter/SkPopMenu.h"

namespace {

// m_full's key list is empty for its first caption, and check=1 marks the second item. glob_action
// gives an action to every item without one of its own, and length=12 shortens long captions.
// m_bad has captions but no action and m_empty has neither, so both are refused. m_hist names view
// as its history target.
const char *kMenus = R"([main]
type=form
width=300
height=200

[m_example]
type=pop_menu
caption=Open;Close
action=form_show*a.txt
key=Ctrl+O

[m_full]
type=pop_menu
caption=Проверка тормозной системы;Второй
key=;F7
last_caption=Exit
last_action=test*exit*now
last_key=Ctrl+Q
check=1
length=12
glob_action=test*glob*x

[m_bad]
type=pop_menu
caption=Only

[m_empty]
type=pop_menu

[m_hist]
type=pop_menu
glob_action=html_load*view*insert
caption=Fixed
history_back=view

[m_sys]
type=pop_menu
menu_system=1
caption=System
action=nil

[keys]
type=hot_key
first=F5*test*f5*pressed
second=F6*test*f6*pressed
)";

// One menu item seen from outside. The defaulted == lets whole lists be compared with EXPECT_EQ,
// and PrintTo makes gtest print a failing row as caption, action, shortcut and check state.
struct ItemView {
    QString caption, action, shortcut;
    bool checked;
    bool operator==(const ItemView &) const = default;
};
void PrintTo(const ItemView &item, std::ostream *out) {
    *out << '{' << item.caption.toStdString() << " | " << item.action.toStdString() << " | "
         << item.shortcut.toStdString() << " | " << item.checked << '}';
}

// Reads the items through ItemAt and also checks that the QMenu holds exactly as many actions as
// the list has items, so a stray or missing action fails the comparison.
QList<ItemView> itemsOf(const TSkPopMenu *menu) {
    QList<ItemView> items;
    for (int i = 0; i < menu->ItemCount(); ++i) {
        const TSkItem *item = menu->ItemAt(i);
        items.append({item->text(), item->Action, item->shortcut().toString(), item->isChecked()});
    }
    // The menu shows exactly the items of its list, in that order.
    EXPECT_EQ(menu->actions().size(), items.size());
    return items;
}

class MenuTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        // sk is taken from window.sk and stays valid until TearDown closes the window.
        window = load(QStringLiteral("menus.txt"), kMenus);
        sk = window.sk.get();
    }
    void TearDown() override {
        window.close();
        ActionTest::TearDown();
    }
    TSkPopMenu *menu(const char *name) { return sk->Get<TSkPopMenu>(QString::fromLatin1(name)); }

    // The action the form's hot keys run for the key on the shown page, or
    // "none".
    QString hotKeyAction(QKeyCombination key) {
        // Match returns a negative index when no entry answers the key on the current page.
        const int index = window.form->HotKeys.Match(key, window.form->currentPage());
        return index < 0 ? QStringLiteral("none") : window.form->HotKeys.ActionAt(index);
    }

    LoadedWindow window;
    TSkStract *sk = nullptr;
};

// lead counts the items made from the caption list and tail the items from the last_ keys. m_full
// yields two leading items and one tail item, the Exit item, which keeps its own action instead of
// the global one.
TEST_F(MenuTest, ItemsFromTheSection) {
    const struct {
        const char *menu;
        QList<ItemView> items;
        int lead, tail;
    } cases[] = {
        {"m_example",
         {{"Open", "form_show*a.txt", "Ctrl+O", false}, {"Close", "", "", false}},
         2, 0},
        // Keys after the captions still count; the caption is shortened; the
        // second item is checked; the tail comes last.
        {"m_full",
         {{"Проверка...", "test*glob*x", "", false},
          {"Второй", "test*glob*x", "F7", true},
          {"Exit", "test*exit*now", "Ctrl+Q", false}},
         2, 1},
        {"m_bad", {}, 0, 0},
        {"m_empty", {}, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.menu);
        TSkPopMenu *m = menu(c.menu);
        ASSERT_TRUE(m);
        EXPECT_EQ(itemsOf(m), c.items);
        EXPECT_EQ(m->LeadCount, c.lead);
        EXPECT_EQ(m->TailCount, c.tail);
    }
}

// Both refusals share this tail, so only the menu name differs in each expected message.
TEST_F(MenuTest, SectionWithoutTheParametersIsRefused) {
    const QString tail = QStringLiteral(" надо указать все параметры:\r\nCaption, Action и можно Key");
    EXPECT_TRUE(ui.messages.contains(QStringLiteral("Для меню m_bad") + tail));
    EXPECT_TRUE(ui.messages.contains(QStringLiteral("Для меню m_empty") + tail));
    // Menus with a global action or with both lists are fine.
    for (const char *fine : {"m_example", "m_full", "m_hist", "m_sys"})
        EXPECT_FALSE(ui.messages.contains(QStringLiteral("Для меню ") + QString::fromLatin1(fine) + tail)) << fine;
}

// Item keys are registered on the form: Ctrl+O from m_example, F7 from m_full's second item, which
// runs the global action, and Ctrl+Q from its tail. F5 and F6 come from the hot-key section, and
// the unbound F8 answers none.
TEST_F(MenuTest, ItemKeysAndHotKeySectionsAnswerWhileTheMenuIsClosed) {
    const struct {
        QKeyCombination key;
        const char *action;
    } cases[] = {
        {QKeyCombination(Qt::ControlModifier, Qt::Key_O), "form_show*a.txt"},
        {QKeyCombination(Qt::Key_F7), "test*glob*x"},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Q), "test*exit*now"},
        {QKeyCombination(Qt::Key_F5), "test*f5*pressed"},
        {QKeyCombination(Qt::Key_F6), "test*f6*pressed"},
        {QKeyCombination(Qt::Key_F8), "none"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(hotKeyAction(c.key), QString::fromUtf8(c.action));
    }
    // Items without keys and the "type" key register nothing.
    EXPECT_EQ(window.form->HotKeys.Count(), 5);
}

TEST_F(MenuTest, ChosenItemRunsItsAction) {
    // Item 2 is the tail item. The test action leaves its arguments as the last message, so the
    // message shows which action ran.
    menu("m_full")->ItemAt(2)->trigger();
    EXPECT_EQ(ui.messages.last(), QStringLiteral("exit*now"));
}

TEST_F(MenuTest, SystemMenuOfTheFrame) {
    // menu_system=1 makes this menu the form's SystemMenu.
    EXPECT_EQ(window.form->SystemMenu, menu("m_sys"));
}

TEST_F(MenuTest, RefreshRebuildsOnlyHistoryMenus) {
    TSkPopMenu *plain = menu("m_example");
    // A menu without a history target is left untouched and RefreshMenu returns false.
    EXPECT_FALSE(sk->RefreshMenu(plain));
    EXPECT_EQ(plain->ItemCount(), 2);

    // The history target names nothing here: the menu loses its fixed items
    // and stays empty, without a report.
    TSkPopMenu *history = menu("m_hist");
    EXPECT_EQ(history->HistoryTarget, QStringLiteral("view"));
    EXPECT_TRUE(history->HistoryBack);
    ASSERT_EQ(history->ItemCount(), 1);
    ui.errors.clear();
    EXPECT_TRUE(sk->RefreshMenu(history));
    EXPECT_EQ(history->ItemCount(), 0);
    EXPECT_TRUE(history->actions().isEmpty());
    EXPECT_TRUE(ui.errors.isEmpty());
    // ReportErrors is still on after the refresh, so the quiet refresh does not leave reporting
    // switched off.
    EXPECT_TRUE(sk->ReportErrors);
}

TEST_F(MenuTest, BadNumberEndsTheLoading) {
    // check must be an integer; "first" raises a conversion error that ends the loading of
    // bad.txt.
    LoadedWindow bad = load(QStringLiteral("bad.txt"), "[bad]\ntype=form\n\n[m]\ntype=pop_menu\nglob_action=nil\ncheck=first\n");
    ASSERT_FALSE(ui.errors.isEmpty());
    EXPECT_TRUE(ui.errors.last().endsWith(QStringLiteral("'first' is not a valid integer value")));
    bad.close();
}

}  // namespace
