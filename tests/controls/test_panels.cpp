// Panels: centring in the parent's outer size, the position-keeping toggle,
// percentage sizes, and the scroll box's growing contents.

#include "base/TextUtils.h"
#include "controls/SkPanels.h"
#include "controls/SkSplitter.h"
#include "toolkit/Layout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <memory>

namespace {

// The parent has a 7-pixel box frame, which leaves a client area 14 pixels smaller each way, so
// the expectations hold only if centring uses the outer size. For example, (400 - 100) / 2 = 150
// and (300 - 50) / 2 = 125. With an odd difference, 301 / 2 truncates to 150. A wider panel gives
// -5 / 2 = -2.
TEST(PanelTest, RecenterUsesTheOuterSizeAndTruncatesTowardZero) {
    const struct {
        const char *name;
        int parentWidth, parentHeight, width, height;
        QPoint expected;
    } cases[] = {
        {"smaller panel", 400, 300, 100, 50, {150, 125}},
        {"odd difference", 401, 301, 100, 50, {150, 125}},
        {"wider than the parent", 400, 300, 405, 305, {-2, -2}},  // -5 div 2 is -2, not -3
    };
    for (const auto &c : cases) {
        // A framed parent: its client area is smaller than its outer size.
        QFrame parent;
        parent.setFrameStyle(QFrame::Box | QFrame::Plain);
        parent.setLineWidth(7);
        parent.resize(c.parentWidth, c.parentHeight);
        auto *panel = new TSkPanel(&parent);
        panel->resize(c.width, c.height);
        // Setting a flag recentres at once, since no Recenter call comes before the check.
        panel->SetCenterHorz(true);
        panel->SetCenterVert(true);
        EXPECT_EQ(panel->pos(), c.expected) << c.name;

        // TParentPanel must centre exactly like TSkPanel, so both are checked against the same
        // expected point.
        auto *plain = new TParentPanel(&parent);
        plain->resize(c.width, c.height);
        plain->SetCenterHorz(true);
        plain->SetCenterVert(true);
        EXPECT_EQ(plain->pos(), c.expected) << c.name;
    }
}

// Only the flagged axis moves: y becomes (300 - 50) / 2 = 125 while x keeps its 7. Once the flag
// is cleared, growing the parent to 500 high and recentring leaves y at 125 instead of 225.
TEST(PanelTest, CentringOneAxisLeavesTheOther) {
    QWidget parent;
    parent.resize(400, 300);
    auto *panel = new TSkPanel(&parent);
    panel->setGeometry(7, 9, 100, 50);
    panel->SetCenterVert(true);
    EXPECT_EQ(panel->pos(), QPoint(7, 125));
    panel->SetCenterVert(false);
    parent.resize(400, 500);
    panel->Recenter();
    EXPECT_EQ(panel->pos(), QPoint(7, 125));  // no axis flagged any more
}

// After the resize, the centred panel is at ((400 - 40) / 2, (300 - 20) / 2) = (180, 140). The 50%
// panel is 400 / 100 * 50 = 200 wide.
TEST(PanelTest, CentredAndPercentPanelsFollowTheirParent) {
    // A page gets its final size after the window's own resize: panels must
    // not stay centred in the size the page had before.
    QWidget parent;
    parent.resize(100, 80);
    auto *panel = new TSkPanel(&parent);
    panel->resize(40, 20);
    panel->SetCenterHorz(true);
    panel->SetCenterVert(true);
    auto *plain = new TParentPanel(&parent);
    plain->SetWidthText(QStringLiteral("50%"));
    parent.show();
    parent.resize(400, 300);
    // Lets any resize handling still queued for the shown parent run before the checks.
    QApplication::processEvents();
    EXPECT_EQ(panel->pos(), QPoint(180, 140));
    EXPECT_EQ(plain->width(), 200);
}

TEST(PanelTest, ToggleVisibleShowsAgainWhereItWasHidden) {
    QWidget parent;
    parent.resize(400, 300);
    auto *panel = new TSkPanel(&parent);
    auto *splitter = new TSkSplitter(&parent);
    // alNone stops the layout from stretching the splitter into a full-height left bar, so
    // setBounds keeps the requested rectangle.
    Layout::setAlign(splitter, alNone);
    for (QWidget *w : {static_cast<QWidget *>(panel), static_cast<QWidget *>(splitter)}) {
        Layout::setBounds(w, QRect(30, 40, 100, 50));
        w->show();
    }
    panel->ToggleVisible();
    splitter->ToggleVisible();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(splitter->isHidden());

    // Moved while hidden, by whatever means.
    Layout::setLeft(panel, 200);
    splitter->move(250, 10);

    panel->ToggleVisible();
    splitter->ToggleVisible();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->pos(), QPoint(30, 40));
    // SavedLeft and SavedTop still hold the position taken when the panel was hidden.
    EXPECT_EQ(QPoint(panel->SavedLeft, panel->SavedTop), QPoint(30, 40));
    EXPECT_EQ(splitter->pos(), QPoint(30, 40));
}

// Integer division by 100 comes before multiplying by the percentage. So 199 * 50% is 1 * 50, 300
// * 10% is 3 * 30, and 99 * 50% is 0. A zero client size leaves the size unchanged.
TEST(PanelTest, PercentSizeDividesTheClientSizeFirst) {
    const struct {
        const char *name;
        QSize client;
        const char *width, *height;
        QSize expected;
    } cases[] = {
        {"199 wide: 1 x 50", {199, 300}, "50%", "10%", {50, 30}},
        {"250 wide: 2 x 50, not 125", {250, 99}, "50%", "50%", {100, 0}},
        {"pixels", {400, 300}, "120", "70", {120, 70}},
        {"text after the percent sign is ignored", {400, 300}, "25%px", "50", {100, 50}},
        {"zero client size leaves the size", {0, 0}, "50%", "50%", {100, 50}},
    };
    for (const auto &c : cases) {
        QWidget parent;
        parent.resize(c.client);
        auto *panel = new TParentPanel(&parent);
        // Every panel starts at 100 × 50, which the zero-client case expects to keep.
        EXPECT_EQ(panel->size(), QSize(100, 50)) << c.name;
        panel->SetWidthText(QString::fromLatin1(c.width));
        panel->SetHeightText(QString::fromLatin1(c.height));
        EXPECT_EQ(panel->size(), c.expected) << c.name;
    }
}

TEST(PanelTest, PercentSizeFollowsTheParentWhenApplied) {
    QWidget parent;
    parent.resize(400, 300);
    auto *panel = new TParentPanel(&parent);
    panel->SetWidthText(QStringLiteral("25%"));
    // A HeightPercent of 0 means the height was given in pixels, so ApplyPercentSize leaves it
    // alone.
    EXPECT_EQ(panel->WidthPercent, 25);
    EXPECT_EQ(panel->HeightPercent, 0);
    parent.resize(800, 300);
    // Nothing here delivers a resize event to the panel, so the percentage is reapplied by hand:
    // 800 / 100 * 25 = 200.
    panel->ApplyPercentSize();
    EXPECT_EQ(panel->width(), 200);
    EXPECT_EQ(panel->height(), 50);  // height is in pixels, untouched
}

TEST(PanelTest, SizeTextThatIsNoNumberThrows) {
    QWidget parent;
    parent.resize(400, 300);
    auto *panel = new TParentPanel(&parent);
    for (const char *text : {"abc", "x%", "%", ""}) {
        EXPECT_THROW(panel->SetWidthText(QString::fromLatin1(text)), ConversionError) << text;
        EXPECT_THROW(panel->SetHeightText(QString::fromLatin1(text)), ConversionError) << text;
    }
    // Every failed parse leaves the size as it was.
    EXPECT_EQ(panel->size(), QSize(100, 50));
}

TEST(PanelTest, DoubleClickIsReported) {
    TSkPanel panel;
    int clicks = 0;
    QObject::connect(&panel, &TSkPanel::doubleClicked, [&clicks] { ++clicks; });
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers synchronously, so the signal has fired before the count is checked.
    QApplication::sendEvent(&panel, &event);
    EXPECT_EQ(clicks, 1);
}

TEST(ScrollBoxTest, ContentsGrowToHoldPlacedChildren) {
    TSkScrollBox box;
    box.resize(200, 150);
    box.show();
    QApplication::processEvents();
    QWidget *contents = box.contents();
    ASSERT_NE(contents, nullptr);
    EXPECT_GE(contents->width(), box.viewport()->width());

    auto *far = new QWidget(contents);
    far->setGeometry(500, 400, 50, 60);
    far->show();
    QApplication::processEvents();
    // The contents reach the far child's right and bottom edges: 500 + 50 and 400 + 60.
    EXPECT_EQ(contents->size(), QSize(550, 460));

    far->hide();
    QApplication::processEvents();
    // A hidden child no longer counts, so the contents shrink back to the viewport.
    EXPECT_EQ(contents->size(), box.viewport()->size());
}

}  // namespace
