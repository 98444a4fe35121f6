/*
 * Makes a thin bar that resizes its neighbour while dragged with the left button. On press it
 * finds the nearest visible sibling aligned to the same side, and records the pointer's global
 * position and that sibling's starting width or height. Each move turns the pointer's travel into
 * a new size, clamped by the room left in the parent and by the sibling's limits. Release drops
 * the target. On each Enter the cursor is matched to the bar's alignment, and hiding and showing
 * keep the bar's place as a panel's do.
 */
#include "controls/SkSplitter.h"

#include "toolkit/Layout.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>
#include <climits>

namespace {

bool acrossSide(TAlign align) {
    return align == alLeft || align == alRight;
}

}  // namespace

TSkSplitter::TSkSplitter(QWidget *parent) : QWidget(parent) {
    // A splitter starts as a thin bar on the left, as it always has.
    resize(3, 100);
    setAttribute(Qt::WA_StyledBackground);
    setCursor(Qt::SplitHCursor);
    // Only a bar created with a parent is put under Layout and aligned left; one made without a
    // parent is left unmanaged.
    if (parent) {
        Layout::manage(this);
        Layout::setAlign(this, alLeft);
    }
}

void TSkSplitter::ToggleVisible() {
    // As a panel does: shows again where it was hidden.
    if (!isHidden()) {
        SavedLeft = x();
        SavedTop = y();
    }
    setVisible(isHidden());
    if (!isHidden())
        Layout::setBounds(this, QRect(QPoint(SavedLeft, SavedTop), size()));
}

QWidget *TSkSplitter::resizedControl() const {
    const QWidget *parent = parentWidget();
    const TAlign side = Layout::align(this);
    // alNone, alClient and alCustom have no side to look along, so they give no target.
    if (!parent || side == alNone || side == alClient || side == alCustom)
        return nullptr;
    // The nearest visible sibling aligned to the same side, on the side the
    // bar's alignment points to.
    QWidget *best = nullptr;
    int bestGap = INT_MAX;
    for (QObject *object : parent->children()) {
        auto *sibling = qobject_cast<QWidget *>(object);
        if (!sibling || sibling == this || sibling->isHidden() || sibling->isWindow() || Layout::align(sibling) != side)
            continue;
        const QRect r = sibling->geometry();
        // The gap is the distance from the sibling's near edge to the bar, on the aligned side.
        // Example: a left bar at x 120 and a sibling at x 0, 120 wide, give a gap of 0. A sibling
        // past the bar gives a negative gap and is skipped.
        int gap = -1;
        switch (side) {
        case alLeft: gap = x() - (r.x() + r.width()); break;
        case alRight: gap = r.x() - (x() + width()); break;
        case alTop: gap = y() - (r.y() + r.height()); break;
        case alBottom: gap = r.y() - (y() + height()); break;
        default: break;
        }
        // The strict comparison means that, among siblings with equal gaps, the first in child
        // order wins.
        if (gap >= 0 && gap < bestGap) {
            bestGap = gap;
            best = sibling;
        }
    }
    return best;
}

void TSkSplitter::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The target is fixed at press time. Without one, the press is still accepted, and moves do
    // nothing.
    m_target = resizedControl();
    m_pressAt = event->globalPosition().toPoint();
    if (m_target)
        m_startSize = acrossSide(Layout::align(this)) ? m_target->width() : m_target->height();
    event->accept();
}

void TSkSplitter::mouseMoveEvent(QMouseEvent *event) {
    if (!m_target || !(event->buttons() & Qt::LeftButton) || !parentWidget())
        return;
    const TAlign side = Layout::align(this);
    // The delta is taken in global coordinates from the press point, so the layout moving the bar
    // during the drag does not change the pointer's measured travel.
    const QPoint delta = event->globalPosition().toPoint() - m_pressAt;
    const QRect client = parentWidget()->contentsRect();
    int size = m_startSize;
    int room = 0;  // how far the bar may still travel before it leaves the parent
    switch (side) {
    case alLeft:
        size += delta.x();
        // Example for a left bar: a client area from 0 to 500, a target at 0 that is 200 wide and
        // a bar 3 wide give room 500 - 203 = 297. The size can then grow to at most 497.
        room = client.x() + client.width() - (m_target->x() + m_startSize + width());
        break;
    case alRight:
        size -= delta.x();
        room = m_target->x() + m_target->width() - m_startSize - width() - client.x();
        break;
    case alTop:
        size += delta.y();
        room = client.y() + client.height() - (m_target->y() + m_startSize + height());
        break;
    case alBottom:
        size -= delta.y();
        room = m_target->y() + m_target->height() - m_startSize - height() - client.y();
        break;
    default:
        return;
    }
    const Layout::Constraints limits = Layout::constraints(m_target);
    const bool across = acrossSide(side);
    const int minimum = across ? limits.minWidth : limits.minHeight;
    const int maximum = across ? limits.maxWidth : limits.maxHeight;
    // The room cap comes first, with negative room counted as 0, so shrinking is never blocked.
    // Then comes the maximum, where 0 means none, and the minimum last, so the minimum wins over
    // both caps.
    size = std::min(size, m_startSize + std::max(room, 0));
    if (maximum > 0)
        size = std::min(size, maximum);
    size = std::max(size, std::max(minimum, 0));
    if (across)
        Layout::setWidth(m_target, size);
    else
        Layout::setHeight(m_target, size);
}

void TSkSplitter::mouseReleaseEvent(QMouseEvent *event) {
    QWidget::mouseReleaseEvent(event);
    // Clearing the target ends the drag; moves after release do nothing until the next press.
    m_target = nullptr;
}

void TSkSplitter::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);  // a theme's look, if any
}

bool TSkSplitter::event(QEvent *event) {
    // The split cursor follows the side the bar is aligned to, unless the
    // structure file chose a cursor of its own.
    if (event->type() == QEvent::Enter) {
        // A cursor other than the two split shapes is left alone. Because the check runs on every
        // Enter, a bar whose alignment changed gets the matching split cursor the next time the
        // pointer enters.
        const Qt::CursorShape shape = cursor().shape();
        if (shape == Qt::SplitHCursor || shape == Qt::SplitVCursor) {
            const TAlign side = Layout::align(this);
            setCursor(side == alTop || side == alBottom ? Qt::SplitVCursor : Qt::SplitHCursor);
        }
    }
    return QWidget::event(event);
}
