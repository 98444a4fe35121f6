// Speed buttons: the sticky toggle, grouping, and clicks; the label's link look.

#include "controls/SkButtons.h"
#include "controls/SkLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

namespace {

// With GroupIndex set, one ToggleDown sets both Down() and StickyDown, and a second call clears
// both, so the two move together.
TEST(SpeedButtonTest, ToggleDownTwiceReturnsUp) {
    QWidget parent;
    auto *button = new TSkSpeedButton(&parent);
    button->GroupIndex = 1;
    button->ToggleDown();
    EXPECT_TRUE(button->Down());
    EXPECT_TRUE(button->StickyDown);
    button->ToggleDown();
    EXPECT_FALSE(button->Down());
    EXPECT_FALSE(button->StickyDown);
}

// Release on going down depends on both GroupIndex and parent: b (group 3) releases a (group 3,
// same parent), but not c (group 4) and not d (group 3 under another parent).
TEST(SpeedButtonTest, GoingDownReleasesItsGroupInTheSameParentOnly) {
    QWidget parent, other;
    auto *a = new TSkSpeedButton(&parent);
    auto *b = new TSkSpeedButton(&parent);
    auto *c = new TSkSpeedButton(&parent);  // another group
    auto *d = new TSkSpeedButton(&other);   // same group, other parent
    a->GroupIndex = b->GroupIndex = d->GroupIndex = 3;
    c->GroupIndex = 4;
    // a, c and d are put down first, so any later change to them can only come from b going down.
    for (TSkSpeedButton *button : {a, c, d})
        button->setDown(true);

    b->setDown(true);
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(b->Down());
    EXPECT_TRUE(c->Down());
    EXPECT_TRUE(d->Down());
}

// GroupIndex is left at its default here: two such buttons both stay down, so the default does not
// act as a shared group.
TEST(SpeedButtonTest, UngroupedButtonsDoNotReleaseEachOther) {
    QWidget parent;
    auto *a = new TSkSpeedButton(&parent);
    auto *b = new TSkSpeedButton(&parent);
    a->setDown(true);
    b->setDown(true);
    EXPECT_TRUE(a->Down());
    EXPECT_TRUE(b->Down());
}

TEST(SpeedButtonTest, ClicksMoveDownOnlyForGroupedButtons) {
    QWidget parent;
    auto *grouped = new TSkSpeedButton(&parent);
    auto *sibling = new TSkSpeedButton(&parent);
    auto *plain = new TSkSpeedButton(&parent);
    grouped->GroupIndex = sibling->GroupIndex = 2;
    sibling->setDown(true);
    int clicks = 0;
    // Counts clicked signals, so the test can check that clicking an already-down grouped button
    // still emits even though its state does not change.
    QObject::connect(grouped, &QAbstractButton::clicked, [&clicks] { ++clicks; });

    grouped->click();
    grouped->click();  // a down grouped button stays down
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(grouped->Down());
    EXPECT_FALSE(sibling->Down());
    EXPECT_FALSE(grouped->StickyDown);  // clicks leave the sticky state alone

    // An ungrouped button is not moved down by a click, and one already down stays down after a
    // click.
    plain->click();
    EXPECT_FALSE(plain->Down());
    plain->setDown(true);
    plain->click();
    EXPECT_TRUE(plain->Down());
}

TEST(SpeedButtonTest, DropDownArrowShowsWithOrWithoutMenu) {
    TSkSpeedButton button;
    EXPECT_FALSE(button.hasDropDownArrow());
    // Passing nullptr still turns the arrow on, so the arrow comes from the call and not from
    // having a menu; menu() stays null.
    button.setDropDownMenu(nullptr);
    EXPECT_TRUE(button.hasDropDownArrow());
    EXPECT_EQ(button.menu(), nullptr);
    EXPECT_GT(button.sizeHint().width(), TSkSpeedButton().sizeHint().width());  // room for the arrow
}

TEST(SpeedButtonTest, ToggleVisibleFlipsTheOwnFlag) {
    QWidget parent;  // never shown: the flag is the button's own, not the screen's
    auto *speed = new TSkSpeedButton(&parent);
    auto *button = new TSkButton(&parent);
    // Each ToggleVisible flips isHidden on both the speed button and the plain TSkButton, and the
    // second call returns both to shown.
    speed->ToggleVisible();
    button->ToggleVisible();
    EXPECT_TRUE(speed->isHidden());
    EXPECT_TRUE(button->isHidden());
    speed->ToggleVisible();
    button->ToggleVisible();
    EXPECT_FALSE(speed->isHidden());
    EXPECT_FALSE(button->isHidden());
}

TEST(LabelTest, LinkLookOnAndOff) {
    TSkLabel label;
    QFont bold = label.font();
    bold.setBold(true);
    // The label starts bold so the test can see that SetLinkLook(false) drops bold along with the
    // underline instead of bringing the earlier font back.
    label.setFont(bold);

    label.SetLinkLook(true);
    EXPECT_TRUE(label.font().underline());
    // Link look means an underline, pure blue WindowText (0, 0, 255) and a pointing-hand cursor.
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);

    label.SetLinkLook(false);
    EXPECT_FALSE(label.font().underline());
    EXPECT_FALSE(label.font().bold());
    // Once the link look is off, the text colour is the application palette's colour for this
    // label and the cursor is the arrow.
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QApplication::palette(&label).color(QPalette::WindowText));
    EXPECT_EQ(label.cursor().shape(), Qt::ArrowCursor);
}

TEST(LabelTest, CaptionsShowAsWrittenNotAsMarkup) {
    TSkLabel markup, plain;
    markup.setText(QStringLiteral("<b>x</b>"));
    plain.setText(QStringLiteral("x"));
    // "<b>x</b>" measured as eight literal characters is far wider than one "x"; drawn as markup
    // it would be about one "x" wide, so more than three times the plain width shows the text is
    // not treated as markup.
    EXPECT_GT(markup.sizeHint().width(), 3 * plain.sizeHint().width());
}

}  // namespace
