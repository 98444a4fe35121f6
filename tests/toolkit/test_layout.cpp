// The align-and-anchor layout: aligned children stack in creation order,
// anchored ones keep their distances, constraints clamp, hidden children
// take no space.

#include "toolkit/Layout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <sys/resource.h>
#include <limits>
#include <memory>

namespace {

QWidget *child(QWidget *parent, const QRect &rect, TAlign align = alNone) {
    auto *w = new QWidget(parent);
    w->setGeometry(rect);
    Layout::manage(w);
    if (align != alNone)
        Layout::setAlign(w, align);
    return w;
}

struct LayoutTest : ::testing::Test {
    std::unique_ptr<QWidget> parent = std::make_unique<QWidget>();
    void SetUp() override { Layout::setBounds(parent.get(), QRect(0, 0, 400, 300)); }
};

TEST_F(LayoutTest, AlignedChildrenStackInCreationOrder) {
    // Start positions deliberately contradict the creation order.
    QWidget *top1 = child(parent.get(), {0, 200, 10, 20}, alTop);
    QWidget *top2 = child(parent.get(), {0, 0, 10, 30}, alTop);
    QWidget *client = child(parent.get(), {0, 0, 10, 10}, alClient);
    QWidget *left = child(parent.get(), {300, 0, 50, 10}, alLeft);
    QWidget *right = child(parent.get(), {0, 0, 60, 10}, alRight);
    QWidget *bottom = child(parent.get(), {0, 0, 10, 40}, alBottom);

    const struct {
        const char *name;
        QWidget *widget;
        QRect expected;
    } cases[] = {
        {"first top", top1, {0, 0, 400, 20}},      {"second top", top2, {0, 20, 400, 30}},
        {"bottom", bottom, {0, 260, 400, 40}},     {"left band", left, {0, 50, 50, 210}},
        {"right band", right, {340, 50, 60, 210}}, {"client rest", client, {50, 50, 290, 210}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.widget->geometry(), c.expected) << c.name;

    // The parent grows: every aligned child follows.
    Layout::setBounds(parent.get(), QRect(0, 0, 500, 400));
    EXPECT_EQ(bottom->geometry(), QRect(0, 360, 500, 40));
    EXPECT_EQ(right->geometry(), QRect(440, 50, 60, 310));
    EXPECT_EQ(client->geometry(), QRect(50, 50, 390, 310));
}

TEST_F(LayoutTest, HiddenChildrenTakeNoSpace) {
    QWidget *top1 = child(parent.get(), {0, 0, 10, 20}, alTop);
    QWidget *top2 = child(parent.get(), {0, 0, 10, 30}, alTop);
    QWidget *client = child(parent.get(), {0, 0, 10, 10}, alClient);

    top1->hide();
    EXPECT_EQ(top2->geometry(), QRect(0, 0, 400, 30));
    EXPECT_EQ(client->geometry(), QRect(0, 30, 400, 270));

    top1->show();
    EXPECT_EQ(top2->geometry(), QRect(0, 20, 400, 30));
    EXPECT_EQ(client->geometry(), QRect(0, 50, 400, 250));
}

TEST_F(LayoutTest, AnchorsKeepDistancesWhenTheParentResizes) {
    const struct {
        const char *name;
        Layout::Anchors anchors;
        QRect expected;  // after the parent goes from 400 x 300 to 500 x 380
    } cases[] = {
        {"left top stays", Layout::akLeft | Layout::akTop, {10, 20, 100, 50}},
        {"right bottom moves", Layout::akRight | Layout::akBottom, {110, 100, 100, 50}},
        {"all four stretch", Layout::akLeft | Layout::akTop | Layout::akRight | Layout::akBottom, {10, 20, 200, 130}},
        {"left right stretch width only", Layout::akLeft | Layout::akRight, {10, 20, 200, 50}},
        {"none keeps its place", Layout::Anchors(), {10, 20, 100, 50}},
    };
    for (const auto &c : cases) {
        auto owner = std::make_unique<QWidget>();
        Layout::setBounds(owner.get(), QRect(0, 0, 400, 300));
        QWidget *w = child(owner.get(), {0, 0, 1, 1});
        Layout::setBounds(w, QRect(10, 20, 100, 50));
        Layout::setAnchors(w, c.anchors);
        Layout::setBounds(owner.get(), QRect(0, 0, 500, 380));
        EXPECT_EQ(w->geometry(), c.expected) << c.name;
    }
}

TEST_F(LayoutTest, BoundsSetLaterTakeTheDistancesAnew) {
    QWidget *w = child(parent.get(), {0, 0, 1, 1});
    Layout::setAnchors(w, Layout::akRight | Layout::akBottom);
    Layout::setBounds(w, QRect(300, 250, 50, 20));  // 50 from the right, 30 from the bottom
    Layout::setBounds(parent.get(), QRect(0, 0, 600, 500));
    EXPECT_EQ(w->geometry(), QRect(500, 450, 50, 20));
}

TEST_F(LayoutTest, ConstraintsClampSizes) {
    QWidget *side = child(parent.get(), {0, 0, 80, 10}, alLeft);
    QWidget *client = child(parent.get(), {0, 0, 10, 10}, alClient);
    Layout::setConstraints(client, {0, 0, 100, 0});  // at most 100 wide
    EXPECT_EQ(client->geometry(), QRect(80, 0, 100, 300));

    Layout::setConstraints(side, {60, 0, 120, 0});
    Layout::setWidth(side, 10);
    EXPECT_EQ(side->width(), 60);
    Layout::setWidth(side, 500);
    EXPECT_EQ(side->width(), 120);
    EXPECT_EQ(client->x(), 120);  // the rest follows the clamped width

    QWidget *free = child(parent.get(), {0, 0, 10, 10});
    Layout::setConstraints(free, {0, 30, 0, 40});
    EXPECT_EQ(free->height(), 30);  // a new minimum applies at once
    Layout::setHeight(free, 90);
    EXPECT_EQ(free->height(), 40);
}

TEST_F(LayoutTest, NestedContainersFollowTheirParent) {
    QWidget *panel = child(parent.get(), {0, 0, 10, 10}, alClient);
    QWidget *status = child(panel, {0, 0, 10, 25}, alBottom);
    EXPECT_EQ(status->geometry(), QRect(0, 275, 400, 25));
    Layout::setBounds(parent.get(), QRect(0, 0, 640, 480));
    EXPECT_EQ(status->geometry(), QRect(0, 455, 640, 25));
}

TEST_F(LayoutTest, SuspendedContainerRealignsOnceResumed) {
    Layout::disableAlign(parent.get());
    QWidget *top = child(parent.get(), {5, 5, 10, 20}, alTop);
    EXPECT_EQ(top->geometry(), QRect(5, 5, 10, 20));
    Layout::enableAlign(parent.get());
    EXPECT_EQ(top->geometry(), QRect(0, 0, 400, 20));
}

TEST_F(LayoutTest, ShownWindowRealignsWhenResizedByTheWindowSystem) {
    QWidget *client = child(parent.get(), {0, 0, 10, 10}, alClient);
    parent->show();
    parent->resize(320, 200);  // not through the layout
    QApplication::processEvents();
    EXPECT_EQ(client->geometry(), QRect(0, 0, 320, 200));
}

TEST_F(LayoutTest, ChildMovedAwayAndBackTakesItsSpaceOnce) {
    QWidget other;
    QWidget *top = child(parent.get(), {0, 0, 10, 20}, alTop);
    QWidget *client = child(parent.get(), {0, 0, 10, 10}, alClient);
    top->setParent(&other);
    Layout::manage(top);
    EXPECT_EQ(client->geometry(), QRect(0, 0, 400, 300));
    Layout::realign(&other);
    top->setParent(parent.get());
    top->show();
    Layout::setHeight(top, 30);  // any layout call takes it in again
    EXPECT_EQ(client->geometry(), QRect(0, 30, 400, 270));
}

TEST_F(LayoutTest, DeletedChildLeavesTheStack) {
    QWidget *top1 = child(parent.get(), {0, 0, 10, 20}, alTop);
    QWidget *top2 = child(parent.get(), {0, 0, 10, 30}, alTop);
    delete top1;
    EXPECT_EQ(top2->geometry(), QRect(0, 0, 400, 30));
}

}  // namespace

// A container smaller than what is aligned and anchored in it squeezes the
// children to nothing, never to a negative size; they come back when it grows.
TEST_F(LayoutTest, AContainerTooSmallSqueezesChildrenToNothingNeverBelow) {
    QWidget *top = child(parent.get(), {0, 0, 10, 40}, alTop);
    QWidget *bottom = child(parent.get(), {0, 0, 10, 40}, alBottom);
    QWidget *left = child(parent.get(), {0, 0, 50, 10}, alLeft);
    QWidget *right = child(parent.get(), {0, 0, 60, 10}, alRight);
    QWidget *client = child(parent.get(), {0, 0, 10, 10}, alClient);
    QWidget *anchored = child(parent.get(), {0, 0, 1, 1});
    Layout::setBounds(anchored, QRect(150, 100, 100, 100));  // 150 from either side, 100 from top and bottom
    Layout::setAnchors(anchored, Layout::akLeft | Layout::akTop | Layout::akRight | Layout::akBottom);
    // Qt keeps sizes at zero or more only for widgets not yet shown.
    parent->show();

    Layout::setBounds(parent.get(), QRect(0, 0, 100, 60));
    for (QWidget *w : {top, bottom, left, right, client, anchored}) {
        EXPECT_GE(w->width(), 0) << w->geometry().width();
        EXPECT_GE(w->height(), 0) << w->geometry().height();
    }
    EXPECT_EQ(left->height(), 0);
    EXPECT_EQ(anchored->size(), QSize(0, 0));

    Layout::setBounds(parent.get(), QRect(0, 0, 400, 300));
    EXPECT_EQ(left->geometry(), QRect(0, 40, 50, 220));
    EXPECT_EQ(anchored->geometry(), QRect(150, 100, 100, 100));
}

// Positions and sizes from a structure file may be any integer: the layout
// keeps them within what a widget can take, with no arithmetic overflow
// (the rectangle's far edge stays beyond its near one).
TEST_F(LayoutTest, HugePositionsAndSizesStayWithinWhatAWidgetTakes) {
    const struct {
        const char *what;
        void (*set)(QWidget *, int);
        int value;
    } cases[] = {
        {"left", Layout::setLeft, std::numeric_limits<int>::max()},
        {"left", Layout::setLeft, std::numeric_limits<int>::min()},
        {"top", Layout::setTop, std::numeric_limits<int>::max()},
        {"top", Layout::setTop, std::numeric_limits<int>::min()},
        {"width", Layout::setWidth, std::numeric_limits<int>::max()},
        {"height", Layout::setHeight, std::numeric_limits<int>::max()},
        {"width", Layout::setWidth, std::numeric_limits<int>::min()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.value));
        QWidget *w = child(parent.get(), {10, 10, 640, 480});
        c.set(w, c.value);
        const QRect g = w->geometry();
        EXPECT_LE(std::abs(qint64(g.left())), QWIDGETSIZE_MAX);
        EXPECT_LE(std::abs(qint64(g.top())), QWIDGETSIZE_MAX);
        EXPECT_GE(g.right(), g.left() - 1);
        EXPECT_GE(g.bottom(), g.top() - 1);
        EXPECT_LE(qint64(g.width()), QWIDGETSIZE_MAX);
        EXPECT_LE(qint64(g.height()), QWIDGETSIZE_MAX);
        delete w;
    }
    // Many tall children aligned to one side sum past any integer.
    QList<QWidget *> tall;
    for (int i = 0; i < 200; ++i) {
        tall.append(child(parent.get(), {0, 0, 10, 10}, alTop));
        Layout::setHeight(tall.last(), QWIDGETSIZE_MAX);
    }
    for (QWidget *w : tall) {
        EXPECT_GE(w->geometry().bottom(), w->geometry().top() - 1);
        EXPECT_LE(std::abs(qint64(w->y())), QWIDGETSIZE_MAX);
    }
}

// A structure file may nest panels thousands deep: laying them out must not
// take stack in proportion to the depth. The chain is laid out in a child
// process whose stack is cut far below what one frame per level would need.
[[noreturn]] void layOutDeepChainOnASmallStack(QWidget *root) {
    constexpr int depth = 1500;
    QWidget *innermost = root;
    for (int i = 0; i < depth; ++i) innermost = child(innermost, QRect(0, 0, 5, 5), alClient);
    const rlimit small{128 * 1024, 128 * 1024};
    setrlimit(RLIMIT_STACK, &small);
    Layout::setBounds(root, QRect(0, 0, 300, 200));
    // Qt takes widgets apart recursively: leave without deleting them.
    std::_Exit(innermost->size() == QSize(300, 200) ? 0 : 1);
}

TEST_F(LayoutTest, ContainersNestedFarBeyondTheStackAreLaidOut) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(layOutDeepChainOnASmallStack(parent.get()), ::testing::ExitedWithCode(0), "");
}
