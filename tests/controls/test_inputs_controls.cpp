// The input controls on their own: digits-only edit boxes and their minimum
// links, combo and list boxes filled from list files, spin limits, the check
// box's list of controls, and the decision behind the full-text hint.

#include "controls/ListHint.h"
#include "controls/SkInputs.h"
#include "support/ProcessState.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QKeyEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QWheelEvent>

namespace {

// Sends a matched press and release straight to the widget, with no event loop or focus needed;
// handlers that act on release, such as the minimum check, see both.
void press(QWidget *widget, int key, const QString &text) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &up);
}

void typeText(QWidget *widget, const QString &text) {
    // The key code is the upper-cased character's code point, which equals the Qt::Key value for
    // ASCII letters and digits ("a" gives Qt::Key_A); the event text keeps the character as typed.
    for (const QChar c : text) press(widget, c.toUpper().unicode(), QString(c));
}

// --- edit boxes ---------------------------------------------------------------

TEST(EditBoxTest, NumericBoxTakesDigitsOnly) {
    // Each case gives the numeric flag, the keys typed one by one and the text expected
    // afterwards: in "12a-3.4,5 6" the letters, minus, point, comma and space are all dropped,
    // leaving "123456".
    const struct {
        bool onlyNumber;
        const char *typed;
        const char *shown;
    } cases[] = {
        {true, "12a-3.4,5 6", "123456"},
        {true, "-7", "7"},
        {false, "a-1.5", "a-1.5"},
    };
    for (const auto &c : cases) {
        TSkEditBox box;
        box.SetOnlyNumber(c.onlyNumber);
        typeText(&box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box.text(), QString::fromLatin1(c.shown)) << c.typed;
    }
}

// FilterKey is called directly on single characters, with OnlyNumber set as a plain field;
// backspace "\b" and the empty string pass even in numeric mode, so keys that are not digits but
// carry no printable text are not blocked.
TEST(EditBoxTest, FilterKey) {
    const struct {
        bool onlyNumber;
        const char *typed;
        bool accepted;
    } cases[] = {
        {true, "5", true},  {true, "0", true},   {true, "a", false}, {true, "-", false},
        {true, ".", false}, {true, ",", false},  {true, " ", false}, {true, "\b", true},
        {true, "", true},   {false, "a", true}, {false, "-", true},
    };
    for (const auto &c : cases) {
        TSkEditBox box;
        box.OnlyNumber = c.onlyNumber;
        EXPECT_EQ(box.FilterKey(QString::fromLatin1(c.typed)), c.accepted) << c.onlyNumber << " '" << c.typed << "'";
    }
}

TEST(EditBoxTest, BackspaceStillWorksInANumericBox) {
    TSkEditBox box;
    box.SetOnlyNumber(true);
    typeText(&box, QStringLiteral("42"));
    // Backspace arrives with the text "\b", which FilterKey accepts, so deleting still works: "42"
    // becomes "4".
    press(&box, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(box.text(), QStringLiteral("4"));
}

TEST(EditBoxTest, PastedLettersDoNotEnterANumericBox) {
    TSkEditBox box;
    box.SetOnlyNumber(true);
    // insert() adds text without any key events; "x9" is refused as a whole rather than cut down
    // to "9", while an all-digit string goes in.
    box.insert(QStringLiteral("x9"));  // what a paste does
    EXPECT_EQ(box.text(), QString());
    box.insert(QStringLiteral("19"));
    EXPECT_EQ(box.text(), QStringLiteral("19"));
}

// GetNumber returns 0 for empty text, for a number too large for int (99999999999) and for any
// text when the box is not numeric; the text is set before OnlyNumber, so the flag is read when
// GetNumber is called.
TEST(EditBoxTest, GetNumber) {
    const struct {
        bool onlyNumber;
        const char *text;
        int number;
    } cases[] = {
        {true, "", 0}, {true, "42", 42}, {true, "99999999999", 0}, {false, "42", 0},
    };
    for (const auto &c : cases) {
        TSkEditBox box;
        box.setText(QString::fromLatin1(c.text));
        box.OnlyNumber = c.onlyNumber;
        EXPECT_EQ(box.GetNumber(), c.number) << c.text;
    }
}

TEST(EditBoxTest, MinimumChain) {
    TSkEditBox a, b, c;
    for (TSkEditBox *box : {&a, &b, &c}) box->SetOnlyNumber(true);
    // Chain a -> b -> c: each box's number becomes the minimum of the next one.
    a.SetMinLink(&b);
    b.SetMinLink(&c);
    b.setText(QStringLiteral("3"));

    // A number typed into A becomes B's minimum, raising B and through it C.
    typeText(&a, QStringLiteral("5"));
    // Typing 5 into a sets b's MinValue to 5; b's 3 is below that, so b is raised to 5, which in
    // turn raises c.
    EXPECT_EQ(b.text(), QStringLiteral("5"));
    EXPECT_EQ(b.MinValue, 5);
    EXPECT_EQ(c.text(), QStringLiteral("5"));

    // A number below the minimum typed into B is put back on key release.
    b.selectAll();
    typeText(&b, QStringLiteral("2"));
    EXPECT_EQ(b.text(), QStringLiteral("5"));

    // A higher number is kept and passed on.
    b.selectAll();
    typeText(&b, QStringLiteral("8"));
    // 8 is above b's minimum of 5, so it is kept and passed on as c's minimum, raising c from 5 to
    // 8.
    EXPECT_EQ(b.text(), QStringLiteral("8"));
    EXPECT_EQ(c.text(), QStringLiteral("8"));
}

// SetMinLink refuses a target that is not numeric: MinLink stays null, and typing into a leaves
// plain empty.
TEST(EditBoxTest, LinkOnlyToNumericBoxes) {
    TSkEditBox a, plain;
    a.SetOnlyNumber(true);
    a.SetMinLink(&plain);
    EXPECT_EQ(a.MinLink, nullptr);
    typeText(&a, QStringLiteral("7"));
    EXPECT_EQ(plain.text(), QString());
}

TEST(EditBoxTest, BoxesLinkedInACircleSettle) {
    TSkEditBox a, b;
    a.SetOnlyNumber(true);
    b.SetOnlyNumber(true);
    // a and b are each other's minimum; the test expects SetNumber(4) on a to settle with both
    // boxes at 4 rather than keep passing the number back and forth.
    a.SetMinLink(&b);
    b.SetMinLink(&a);
    a.SetNumber(4);
    EXPECT_EQ(a.text(), QStringLiteral("4"));
    EXPECT_EQ(b.text(), QStringLiteral("4"));
}

// keyDown reports both Return and keypad Enter as 13, while other keys pass their Qt key code
// unchanged.
TEST(EditBoxTest, EnterArrivesAs13) {
    TSkEditBox box;
    QList<int> keys;
    QObject::connect(&box, &TSkEditBox::keyDown, [&keys](int key) { keys << key; });
    press(&box, Qt::Key_Return, QStringLiteral("\r"));
    press(&box, Qt::Key_Enter, QStringLiteral("\r"));
    press(&box, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(keys, (QList<int>{13, 13, Qt::Key_A}));
}

// --- combo and list boxes -----------------------------------------------------------

class ListFileControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a process state rooted at the temporary directory, with an empty
        // interface.dat written there as its archive; the ASSERT stops the test early and prints
        // the archive's error if it does not open.
        state.emplace(dir.path(), ProcessStateOptions{.archive = dir.write(QStringLiteral("interface.dat"), {})});
        ASSERT_TRUE(state->archive().isOpen()) << state->archive().lastError().toStdString();
    }
    // Releases the process state in TearDown, before the fixture's own members such as dir and ui
    // are destroyed.
    void TearDown() override { state.reset(); }
    // Item captions in order, so a whole box can be compared with one list.
    static QStringList captions(const QComboBox &box) {
        QStringList list;
        for (int i = 0; i < box.count(); ++i) list << box.itemText(i);
        return list;
    }
    static QStringList captions(const QListWidget &box) {
        QStringList list;
        for (int i = 0; i < box.count(); ++i) list << box.item(i)->text();
        return list;
    }
    TempDir dir;
    RecordingUi ui;
    std::optional<ScopedProcessState> state;
};

TEST_F(ListFileControlTest, ComboItemsAndHiddenValues) {
    // Lines are "caption;value": the empty-caption line ";skipped" and the blank line are dropped,
    // a line with no ';' gets an empty value, and only the first ';' splits, so "Two;a;b" has the
    // value "a;b".
    dir.write(QStringLiteral("c.txt"), "One;1\r\n;skipped\r\nNo value\r\n\r\nTwo;a;b\r\n");
    TSkComboBox box;
    box.LoadItems(QStringLiteral("c.txt"));
    EXPECT_EQ(captions(box), (QStringList{"One", "No value", "Two"}));
    EXPECT_EQ(box.Values, (QStringList{"1", "", "a;b"}));

    const struct {
        int index;
        const char *value;
    } selections[] = {{-1, ""}, {0, "1"}, {1, ""}, {2, "a;b"}};
    // SelectedValue gives "" both when nothing is selected (-1) and when the selected item's value
    // is empty.
    for (const auto &s : selections) {
        box.setCurrentIndex(s.index);
        EXPECT_EQ(box.SelectedValue(), QString::fromLatin1(s.value)) << s.index;
    }

    // An item added past the values has none.
    box.addItem(QStringLiteral("extra"));
    // Values holds three entries, so the added item at index 3 has none, and SelectedValue returns
    // an empty string.
    box.setCurrentIndex(3);
    EXPECT_EQ(box.SelectedValue(), QString());
}

// The same empty file gives different results: the combo is emptied along with its Values, while
// the list box keeps its old item and value.
TEST_F(ListFileControlTest, EmptyFileEmptiesAComboButLeavesAListBox) {
    dir.write(QStringLiteral("empty.txt"), "");
    TSkComboBox combo;
    combo.AddItem(QStringLiteral("old"), QStringLiteral("v"));
    combo.LoadItems(QStringLiteral("empty.txt"));
    EXPECT_EQ(combo.count(), 0);
    EXPECT_TRUE(combo.Values.isEmpty());

    TSkListBox list;
    list.AddItem(QStringLiteral("old"), QStringLiteral("v"));
    list.LoadItems(QStringLiteral("empty.txt"));
    EXPECT_EQ(captions(list), QStringList{"old"});
    EXPECT_EQ(list.ValueAt(0), QStringLiteral("v"));
}

TEST_F(ListFileControlTest, ListBoxEntries) {
    // List lines split on "#;#", and a lone ';' is not a separator. Entries keeps each line whole,
    // adding "#;#" where it is missing ("Second;x" becomes "Second;x#;#"), and ValueAt returns
    // everything after the first "#;#". The old item is replaced by this non-empty file.
    dir.write(QStringLiteral("l.txt"), "First#;#p1.htm\r\nSecond;x\r\nThird#;#a#;#b\r\n");
    TSkListBox box;
    box.AddItem(QStringLiteral("old"), QStringLiteral("gone"));
    box.LoadItems(QStringLiteral("l.txt"));
    EXPECT_EQ(captions(box), (QStringList{"First", "Second;x", "Third"}));
    EXPECT_EQ(box.Entries, (QStringList{"First#;#p1.htm", "Second;x#;#", "Third#;#a#;#b"}));
    const struct {
        int index;
        const char *value;
    } values[] = {{0, "p1.htm"}, {1, ""}, {2, "a#;#b"}, {3, ""}, {-1, ""}};
    // Rows outside the list, 3 and -1, give "" from ValueAt.
    for (const auto &v : values) EXPECT_EQ(box.ValueAt(v.index), QString::fromLatin1(v.value)) << v.index;
}

TEST(ComboBoxTest, WheelChangesNothing) {
    TSkComboBox box;
    box.SetReadOnly(true);
    box.AddItem(QStringLiteral("a"), QStringLiteral("1"));
    box.AddItem(QStringLiteral("b"), QStringLiteral("2"));
    box.setCurrentIndex(0);
    int activated = 0;
    QObject::connect(&box, &QComboBox::activated, [&activated] { ++activated; });
    // One wheel notch down (-120) is sent straight to the combo; neither the current index nor the
    // activated count changes.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&box, &wheel);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(activated, 0);
}

// A new combo is editable, and SetReadOnly turns editing off and back on.
TEST(ComboBoxTest, ReadOnlyDecidesWhetherTextCanBeTyped) {
    TSkComboBox box;
    EXPECT_TRUE(box.isEditable());
    box.SetReadOnly(true);
    EXPECT_FALSE(box.isEditable());
    box.SetReadOnly(false);
    EXPECT_TRUE(box.isEditable());
}

// --- check boxes, spin edits ----------------------------------------------------------

TEST(CheckBoxTest, EnableListIsLowerCasedNames) {
    TSkCheckBox box;
    // A second SetEnableList appends to the first instead of replacing it; names are lower-cased,
    // and the empty parts from ";;" and the trailing ';' are dropped.
    box.SetEnableList(QStringLiteral("Edit1;PANEL_2"));
    box.SetEnableList(QStringLiteral("x;;y;"));
    EXPECT_EQ(box.EnableControls, (QStringList{"edit1", "panel_2", "x", "y"}));
}

TEST(SpinEditTest, Limits) {
    // Each case sets the minimum, then the maximum, then a value, and checks the value shown; with
    // minimum 10 and maximum 5, setting 7 shows 5.
    const struct {
        const char *name;
        double min, max;
        int set;
        int shown;
    } cases[] = {
        {"inside", 1, 10, 5, 5},
        {"above the maximum", 1, 10, 20, 10},
        {"below the minimum", 1, 10, -3, 1},
        {"minimum above maximum: the maximum wins", 10, 5, 7, 5},
        {"defaults", -1, 1000000, -5, -1},
    };
    for (const auto &c : cases) {
        TSkSpinEdit spin;
        spin.SetMin(c.min);
        spin.SetMax(c.max);
        spin.setValue(c.set);
        EXPECT_EQ(spin.value(), c.shown) << c.name;
    }
}

// Changing a limit moves the current value at once, not only the next one set: 0 becomes 3 at
// SetMin(3), and 50 becomes 40 at SetMax(40).
TEST(SpinEditTest, NewLimitsMoveTheValue) {
    TSkSpinEdit spin;
    EXPECT_EQ(spin.value(), 0);
    spin.SetMin(3);
    EXPECT_EQ(spin.value(), 3);
    spin.setValue(50);
    spin.SetMax(40);
    EXPECT_EQ(spin.value(), 40);
}

TEST(SpinEditTest, TypedNumberIsClampedWhenEntered) {
    TSkSpinEdit spin;
    spin.SetMin(1);
    spin.SetMax(10);
    spin.selectAll();
    // The typed "20" is clamped to 10 only when Return is pressed, and the text is rewritten to
    // match the value.
    typeText(&spin, QStringLiteral("20"));
    press(&spin, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(spin.value(), 10);
    EXPECT_EQ(spin.text(), QStringLiteral("10"));
}

// --- the full-text hint ------------------------------------------------------------------

TEST(ListHintTest, Decision) {
    // The cases put the boundary 25 below the box width: text 75 wide in a box of 100 needs no
    // hint and 76 does; 10 in 20 needs one, since 20 less 25 is already negative; 0 in 25 sits on
    // the boundary and needs none.
    const struct {
        int textWidth, boxWidth;
        bool needed;
    } cases[] = {
        {74, 100, false}, {75, 100, false}, {76, 100, true}, {10, 20, true}, {0, 25, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ListHintNeeded(c.textWidth, c.boxWidth), c.needed) << c.textWidth << " in " << c.boxWidth;
    // ListHintPosition moves the point 2 to the left and 1 up.
    EXPECT_EQ(ListHintPosition(QPoint(100, 50)), QPoint(98, 49));
}

TEST(ListHintTest, OnlyClippedItemsGetTheirFullText) {
    TSkListBox box;
    box.resize(120, 200);
    box.AddItem(QStringLiteral("short"), QString());
    const QString longText = QStringLiteral("a caption far too long for a box of a hundred and twenty pixels");
    box.AddItem(longText, QString());
    box.show();
    // The hint handler is a child object of the list box, found by its type.
    const ListHintHandler *handler = box.findChild<ListHintHandler *>();
    ASSERT_NE(handler, nullptr);

    const QRect shortRow = box.visualItemRect(box.item(0));
    const QRect longRow = box.visualItemRect(box.item(1));
    // The short caption fits, so hintAt gives nothing; the long one gives its full text and a
    // rectangle with the row's top and height that spans the whole viewport width.
    EXPECT_FALSE(handler->hintAt(shortRow.center()));
    const auto hint = handler->hintAt(longRow.center());
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->text, longText);
    EXPECT_EQ(hint->row, QRect(0, longRow.top(), box.viewport()->width(), longRow.height()));
    // Below the last item there is nothing to show.
    EXPECT_FALSE(handler->hintAt(QPoint(5, longRow.bottom() + 40)));
}

TEST(ListHintTest, HintEventsShowTheFullTextOverTheRowOrTheBoxHint) {
    TSkListBox box;
    box.resize(120, 200);
    box.setToolTip(QStringLiteral("the box's own hint"));
    box.AddItem(QStringLiteral("short"), QString());
    const QString longText = QStringLiteral("a caption far too long for a box of a hundred and twenty pixels");
    box.AddItem(longText, QString());
    box.show();
    QWidget *viewport = box.viewport();
    // Sends a tool-tip help event to the viewport, at the point in both viewport and global
    // coordinates, as a hovering mouse would.
    const auto hover = [viewport](const QPoint &at) {
        QHelpEvent event(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &event);
    };
    // Finds the visible tool-tip window by its class name, QTipLabel, so the test can check where
    // it was placed.
    const auto shownTip = []() -> QWidget * {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->inherits("QTipLabel") && window->isVisible()) return window;
        return nullptr;
    };

    const QRect longRow = box.visualItemRect(box.item(1));
    hover(longRow.center());
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), longText);
    ASSERT_NE(shownTip(), nullptr);
    // The tip sits at the row's top-left corner in global coordinates, moved by ListHintPosition's
    // offset of 2 left and 1 up.
    EXPECT_EQ(shownTip()->pos(), viewport->mapToGlobal(QPoint(0, longRow.top())) - QPoint(2, 1));
    QToolTip::hideText();

    // Over the short item no full text is needed, so the box's own toolTip is shown instead.
    hover(box.visualItemRect(box.item(0)).center());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("the box's own hint"));
    QToolTip::hideText();
}

}  // namespace
