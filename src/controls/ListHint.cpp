#include "controls/ListHint.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QListWidget>
#include <QToolTip>

bool ListHintNeeded(int textWidth, int boxWidth) { return boxWidth - 25 < textWidth; }

QPoint ListHintPosition(const QPoint &rowTopLeftOnScreen) { return rowTopLeftOnScreen - QPoint(2, 1); }

ListHintHandler::ListHintHandler(QListWidget *box) : QObject(box), m_box(box) {
    box->viewport()->installEventFilter(this);
}

std::optional<ListHintHandler::Hint> ListHintHandler::hintAt(const QPoint &viewportPos) const {
    const QListWidgetItem *item = m_box->itemAt(viewportPos);
    if (!item) return std::nullopt;
    // Measured in the box's own font: the width the item really takes on screen.
    const int textWidth = QFontMetrics(m_box->font()).horizontalAdvance(item->text());
    if (!ListHintNeeded(textWidth, m_box->width())) return std::nullopt;
    const QRect itemRect = m_box->visualItemRect(item);
    return Hint{QRect(0, itemRect.top(), m_box->viewport()->width(), itemRect.height()), item->text()};
}

bool ListHintHandler::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::ToolTip || watched != m_box->viewport()) return false;
    const auto *help = static_cast<QHelpEvent *>(event);
    const std::optional<Hint> hint = hintAt(help->pos());
    if (!hint) return false;  // the box's own hint, if any, shows as usual
    QWidget *viewport = m_box->viewport();
    const QPoint at = ListHintPosition(viewport->mapToGlobal(hint->row.topLeft()));
    QToolTip::showText(at, hint->text, viewport, hint->row);
    // The hint window is placed below the mouse cursor's height; this hint
    // belongs over the row itself, so it is moved there.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel") && window->isVisible()) window->move(at);
    return true;
}
