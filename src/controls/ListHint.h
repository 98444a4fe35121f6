#pragma once
// The full text of a list box item that the box is too narrow to show: when
// the reader rests the mouse on such an item, its hint is the whole text,
// laid over the item's own row.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

class QListWidget;

// Whether an item whose text is textWidth pixels wide needs the full-text
// hint in a box boxWidth pixels wide (the 25 pixels leave room for the
// frame and the scroll bar).
bool ListHintNeeded(int textWidth, int boxWidth);

// Where the hint of a row goes: the row's top-left corner (in screen
// coordinates), 2 pixels left and 1 pixel up, so that the hint text lies
// over the item's own text.
QPoint ListHintPosition(const QPoint &rowTopLeftOnScreen);

// An event filter for a list box's viewport: answers its hint events with the
// item's full text when that text is clipped, and leaves every other hint
// (the box's own) as it was.
class ListHintHandler : public QObject {
    Q_OBJECT
public:
    explicit ListHintHandler(QListWidget *box);
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The row rectangle in viewport coordinates (the box's full client
    // width) and the text of the item at the point, when it needs the hint.
    struct Hint {
        QRect row;
        QString text;
    };
    std::optional<Hint> hintAt(const QPoint &viewportPos) const;

private:
    QListWidget *m_box;
};
