// The splitter resizes the control aligned to its side right before it,
// within that control's constraints and the parent.

#include "controls/SkSplitter.h"
#include "toolkit/Layout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <memory>

namespace {

// Makes a child of parent that Layout manages, with the given alignment; the parent owns and later
// deletes it.
QWidget *aligned(QWidget *parent, TAlign align, QSize size) {
    auto *w = new QWidget(parent);
    w->resize(size);
    Layout::manage(w);
    Layout::setAlign(w, align);
    return w;
}

// Press at (1, 1), move by the offset, and release. Local and global points shift equally, so
// either kind of delta gives the same drag. The move carries NoButton as its button and LeftButton
// in its held buttons, as Qt reports a drag.
void drag(QWidget *bar, QPoint by) {
    const QPointF from(1, 1);
    const QPointF global = bar->mapToGlobal(from);
    QMouseEvent press(QEvent::MouseButtonPress, from, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QMouseEvent move(QEvent::MouseMove, from + by, global + by, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, from + by, global + by, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
}

// Children created on parent are deleted with it when the fixture ends.
struct SplitterTest : ::testing::Test {
    std::unique_ptr<QWidget> parent = std::make_unique<QWidget>();
    void SetUp() override { Layout::setBounds(parent.get(), QRect(0, 0, 400, 300)); }
};

// A new splitter defaults to a left bar 3 pixels wide that spans the parent's full 300-pixel
// height.
TEST_F(SplitterTest, StartsAsALeftBar) {
    auto *bar = new TSkSplitter(parent.get());
    EXPECT_EQ(Layout::align(bar), alLeft);
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 3, 300));
}

// Creation order decides: the splitter resizes the last visible sibling with its alignment created
// before it. Siblings after it, or aligned otherwise, are never chosen, and hidden ones are
// skipped. With none left it returns nullptr.
TEST_F(SplitterTest, FindsTheNearestSameSideSiblingBeforeIt) {
    QWidget *far = aligned(parent.get(), alLeft, {40, 10});
    QWidget *near = aligned(parent.get(), alLeft, {60, 10});
    auto *bar = new TSkSplitter(parent.get());
    QWidget *top = aligned(parent.get(), alTop, {10, 30});
    auto *topBar = new TSkSplitter(parent.get());
    Layout::setAlign(topBar, alTop);
    Layout::setHeight(topBar, 3);
    aligned(parent.get(), alClient, {10, 10});
    EXPECT_EQ(bar->resizedControl(), near);
    EXPECT_EQ(topBar->resizedControl(), top);

    near->hide();
    EXPECT_EQ(bar->resizedControl(), far);
    far->hide();
    EXPECT_EQ(bar->resizedControl(), nullptr);
}

// Constraints are read here as minimum width, minimum height, maximum width and maximum height,
// with zero meaning no limit. Left +50 gives 100 + 50 = 150. Right -40 grows to 140. The far drag
// stops at 400 - 3 = 397, leaving room for the bar.
TEST_F(SplitterTest, DraggingResizesTheNeighbourWithinLimits) {
    const struct {
        const char *name;
        TAlign side;
        Layout::Constraints limits;
        QPoint by;
        int expected;  // the neighbour's width (left, right) or height (top, bottom)
    } cases[] = {
        {"left, wider", alLeft, {}, {50, 0}, 150},
        {"left, narrower", alLeft, {}, {-30, 0}, 70},
        {"left, max width", alLeft, {0, 0, 120, 0}, {50, 0}, 120},
        {"left, min width", alLeft, {80, 0, 0, 0}, {-50, 0}, 80},
        {"left, not below zero", alLeft, {}, {-500, 0}, 0},
        {"left, not past the parent", alLeft, {}, {900, 0}, 397},
        {"right, dragged left grows", alRight, {}, {-40, 0}, 140},
        {"top, down grows", alTop, {}, {0, 25}, 125},
        {"bottom, max height", alBottom, {0, 0, 0, 110}, {0, -50}, 110},
    };
    for (const auto &c : cases) {
        // A fresh owner per case, so no earlier case's widgets stay in the layout.
        auto owner = std::make_unique<QWidget>();
        Layout::setBounds(owner.get(), QRect(0, 0, 400, 300));
        QWidget *neighbour = aligned(owner.get(), c.side, {100, 100});
        Layout::setConstraints(neighbour, c.limits);
        auto *bar = new TSkSplitter(owner.get());
        Layout::setAlign(bar, c.side);
        const bool across = c.side == alLeft || c.side == alRight;
        if (!across)
            Layout::setHeight(bar, 3);  // a bar across the parent is as thin as one down it
        QWidget *client = aligned(owner.get(), alClient, {10, 10});

        drag(bar, c.by);
        EXPECT_EQ(across ? neighbour->width() : neighbour->height(), c.expected) << c.name;
        // The layout moved the bar along and the client filled what is left.
        const QRect rest = owner->rect().adjusted(c.side == alLeft ? c.expected + 3 : 0,
                                                  c.side == alTop ? c.expected + 3 : 0,
                                                  c.side == alRight ? -(c.expected + 3) : 0,
                                                  c.side == alBottom ? -(c.expected + 3) : 0);
        // The client fills the owner minus the neighbour and the 3-pixel bar on that side. For
        // "left, wider", that is (153, 0, 247, 300).
        EXPECT_EQ(client->geometry(), rest) << c.name;
    }
}

}  // namespace
