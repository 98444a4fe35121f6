/*
 * Checks TSkHotKey, which keeps key texts paired with actions and page numbers and finds the entry
 * for a pressed key. TextToShortCut turns key texts into Qt's combined key-and-modifier integers.
 * ShortCutFromKey turns a pressed key into the same form, keeping only Shift, Ctrl, Alt and Meta.
 * Match then compares those integers together with the current page. The combo helper builds the
 * expected integers the same way.
 */
#include "language/SkHotKey.h"

#include <gtest/gtest.h>

namespace {

// Expected values go through QKeyCombination, so they are packed exactly as Qt packs a key with
// its modifiers.
int combo(Qt::KeyboardModifiers modifiers, Qt::Key key) { return QKeyCombination(modifiers, key).toCombined(); }

// Key names ignore case and modifiers may come in any order. Empty text, an unknown name, a
// trailing plus or a list of several shortcuts gives 0.
TEST(TextToShortCutTest, ConvertsKeyTexts) {
    const struct {
        const char *text;
        int expected;
    } cases[] = {
        {"F1", combo(Qt::NoModifier, Qt::Key_F1)},
        {"Ctrl+F", combo(Qt::ControlModifier, Qt::Key_F)},
        {"Alt+Left", combo(Qt::AltModifier, Qt::Key_Left)},
        {"Shift+Ctrl+P", combo(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_P)},
        {"ctrl+f", combo(Qt::ControlModifier, Qt::Key_F)},
        {"Del", combo(Qt::NoModifier, Qt::Key_Delete)},
        // Texts that name no single key give no shortcut.
        {"", 0},
        {"Bogus+X", 0},
        {"Bogus", 0},
        {"Ctrl+F, Ctrl+G", 0},
        {"Ctrl+", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToShortCut(QString::fromLatin1(c.text)), c.expected);
    }
}

// A key code of 0 or Qt::Key_unknown gives 0 whatever the modifiers, so a key with no known code
// never yields a shortcut.
TEST(ShortCutFromKeyTest, KeypadAndFlagsBeyondShiftCtrlAltMetaAreIgnored) {
    EXPECT_EQ(ShortCutFromKey(Qt::Key_5, Qt::KeypadModifier | Qt::ControlModifier),
              combo(Qt::ControlModifier, Qt::Key_5));
    EXPECT_EQ(ShortCutFromKey(Qt::Key_F1, Qt::GroupSwitchModifier), combo(Qt::NoModifier, Qt::Key_F1));
    EXPECT_EQ(ShortCutFromKey(0, Qt::ControlModifier), 0);
    EXPECT_EQ(ShortCutFromKey(Qt::Key_unknown, Qt::NoModifier), 0);
}

// Everything before the first star is the key text. Everything after it, further stars and "//"
// included, is kept whole as the action. A text with no star gets an empty action.
TEST(TSkHotKeyTest, AddSplitsAtTheFirstStar) {
    TSkHotKey keys;
    keys.Add(QStringLiteral("Ctrl+P*html_print*view//close"), 2);
    keys.Add(QStringLiteral("F1"), -1);  // no "*": no action
    ASSERT_EQ(keys.Count(), 2);
    EXPECT_EQ(keys.ActionAt(0), QStringLiteral("html_print*view//close"));
    EXPECT_EQ(keys.PageAt(0), 2);
    EXPECT_EQ(keys.ShortCutAt(0), combo(Qt::ControlModifier, Qt::Key_P));
    EXPECT_EQ(keys.ActionAt(1), QString());
    EXPECT_EQ(keys.ShortCutAt(1), combo(Qt::NoModifier, Qt::Key_F1));
    EXPECT_EQ(keys.PageAt(1), -1);
    // Past the end and before the start.
    for (int index : {2, 100, -1}) {
        EXPECT_EQ(keys.PageAt(index), 0);
        EXPECT_EQ(keys.ShortCutAt(index), 0);
        EXPECT_EQ(keys.ActionAt(index), QString());
    }
}

// Entries are searched in the order they were added, and the first fit wins. An entry fits when
// its shortcut equals the pressed key exactly and its page is the current one or -1, which fits
// every page. Entries 4 and 5 got shortcut 0 and never match, not even a press with no key.
TEST(TSkHotKeyTest, Match) {
    TSkHotKey keys;
    keys.Add(QStringLiteral("F5*html_go_top*view"), 1);  // 0
    keys.Add(QStringLiteral("Ctrl+F*find*first"), 0);    // 1
    keys.Add(QStringLiteral("Ctrl+F*find*second"), 0);   // 2
    keys.Add(QStringLiteral("F1*help*manual.hlp"), -1);  // 3
    keys.Add(QStringLiteral("Bogus+X*never"), -1);       // 4
    keys.Add(QStringLiteral("*never"), -1);              // 5
    keys.Add(QStringLiteral("Ctrl+F*find*page1"), 1);    // 6
    keys.Add(QStringLiteral("Ctrl+5*zoom"), 0);          // 7

    const struct {
        const char *what;
        QKeyCombination pressed;
        int page;
        int expected;
    } cases[] = {
        {"F5 on its own page", QKeyCombination(Qt::Key_F5), 1, 0},
        {"F5 on another page", QKeyCombination(Qt::Key_F5), 0, -1},
        {"first of two equal entries wins", QKeyCombination(Qt::ControlModifier, Qt::Key_F), 0, 1},
        {"same key, other page's entry", QKeyCombination(Qt::ControlModifier, Qt::Key_F), 1, 6},
        {"modifiers must agree", QKeyCombination(Qt::Key_F), 0, -1},
        {"extra modifier does not match", QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F), 0, -1},
        {"page -1 on page 0", QKeyCombination(Qt::Key_F1), 0, 3},
        {"page -1 on page 7", QKeyCombination(Qt::Key_F1), 7, 3},
        {"unknown key never matches", QKeyCombination(Qt::Key_unknown), 0, -1},
        {"no key never matches the empty entry", QKeyCombination(Qt::Key(0)), 0, -1},
        {"X alone does not match 'Bogus+X'", QKeyCombination(Qt::Key_X), 0, -1},
        {"keypad 5 fires Ctrl+5", QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_5), 0, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(keys.Match(c.pressed, c.page), c.expected);
    }
}

}  // namespace
