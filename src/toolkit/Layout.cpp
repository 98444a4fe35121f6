#include "toolkit/Layout.h"

#include <QChildEvent>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include <algorithm>

namespace Layout {
namespace {

// What the layout knows of one managed widget. The distances are those to
// the parent's client edges when the bounds or anchors were last set.
struct Item {
    TAlign align = alNone;
    Anchors anchors = Anchors(akLeft) | akTop;
    Constraints limits;
    int left = 0, top = 0, rightGap = 0, bottomGap = 0;
    const QWidget *enrolledIn = nullptr;  // the container whose list holds it
};

// One container: its managed children in creation order, so that a relayout
// walks them once without sorting.
struct Container {
    QVector<QPointer<QWidget>> children;
    int disabled = 0;
    bool busy = false;    // a realign in progress (resizes it causes must not recurse)
    bool queued = false;  // waiting in the pending list below
};

// Containers whose layout was asked for while another one ran. Nested
// containers are laid out one after another from this list, not from inside
// each other, so a structure file nested thousands deep needs no more stack
// than a flat one.
QVector<QPointer<QWidget>> &pending() {
    static QVector<QPointer<QWidget>> list;
    return list;
}
bool laying = false;

void relayout(QWidget *container, const QObject *leaving);

class Watcher : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

QHash<const QWidget *, Item> &items() {
    static QHash<const QWidget *, Item> table;
    return table;
}

QHash<const QWidget *, Container> &containers() {
    static QHash<const QWidget *, Container> table;
    return table;
}

Watcher *watcher() {
    static Watcher *instance = new Watcher;
    return instance;
}

QRect clientRect(const QWidget *container) {
    return container->contentsRect();
}

// A structure file may give any integer; widgets take positions and sizes
// only within QWIDGETSIZE_MAX, and a rectangle's far edge must stay
// representable. The sums are made in 64 bits and cut back here.
int saneCoordinate(qint64 value) {
    return int(std::clamp<qint64>(value, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}
int saneLength(qint64 value) {
    return int(std::clamp<qint64>(value, 0, QWIDGETSIZE_MAX));
}
QRect saneRect(qint64 x, qint64 y, qint64 width, qint64 height) {
    return {saneCoordinate(x), saneCoordinate(y), saneLength(width), saneLength(height)};
}

int clampTo(int value, int minimum, int maximum) {
    if (maximum > 0 && value > maximum)
        value = maximum;
    if (minimum > 0 && value < minimum)
        value = minimum;
    return value;
}

QSize clamped(const QWidget *widget, QSize size) {
    const auto it = items().constFind(widget);
    if (it == items().constEnd())
        return size;
    const Constraints &c = it->limits;
    return {clampTo(size.width(), c.minWidth, c.maxWidth), clampTo(size.height(), c.minHeight, c.maxHeight)};
}

// The widget's own visibility flag, whether or not its window shows now.
bool takesSpace(const QWidget *widget) {
    return !widget->isHidden();
}

void forget(QObject *object) {
    // Only the address is used: the widget is being destroyed.
    auto *widget = static_cast<QWidget *>(object);
    items().remove(widget);
    containers().remove(widget);
}

// The container's entry, made (and watched for resizing) on first use.
Container &containerOf(QWidget *container) {
    auto it = containers().find(container);
    if (it == containers().end()) {
        it = containers().insert(container, Container{});
        container->installEventFilter(watcher());
        QObject::connect(container, &QObject::destroyed, watcher(), [](QObject *o) { forget(o); });
    }
    return *it;
}

// Enrols the widget in its parent's list (once per parent).
void enrol(QWidget *widget, Item &item) {
    QWidget *parent = widget->parentWidget();
    if (!parent || widget->isWindow() || item.enrolledIn == parent)
        return;
    if (const auto old = containers().find(item.enrolledIn); item.enrolledIn && old != containers().end())
        old->children.removeAll(widget);
    item.enrolledIn = parent;
    containerOf(parent).children.append(widget);
}

Item &itemOf(QWidget *widget) {
    manage(widget);  // also enrols a widget moved to another parent there
    return items()[widget];
}

void takeDistances(QWidget *widget, Item &item) {
    item.left = widget->x();
    item.top = widget->y();
    if (const QWidget *parent = widget->parentWidget(); parent && !widget->isWindow()) {
        const QRect client = clientRect(parent);
        item.rightGap = saneCoordinate(qint64(client.x()) + client.width() - (qint64(widget->x()) + widget->width()));
        item.bottomGap =
            saneCoordinate(qint64(client.y()) + client.height() - (qint64(widget->y()) + widget->height()));
    } else {
        item.rightGap = item.bottomGap = 0;
    }
}

// Moves a widget; one that is itself a container lays out its own children
// at once when no resize event will come now (widgets not shown get theirs
// only when shown), so nested layouts never lag behind.
void place(QWidget *widget, const QRect &requested) {
    // A container too small for what is aligned or anchored in it squeezes
    // a child down to nothing, never below: a negative size is no size.
    const QRect rect = saneRect(requested.x(), requested.y(), requested.width(), requested.height());
    const QSize before = widget->size();
    if (widget->geometry() != rect)
        widget->setGeometry(rect);
    if (before != rect.size() && !widget->isVisible() && containers().contains(widget))
        realign(widget);
}

void anchorChild(QWidget *child, const Item &item, const QRect &client) {
    const QRect now = child->geometry();
    qint64 x = now.x(), y = now.y(), width = now.width(), height = now.height();
    const qint64 clientRight = qint64(client.x()) + client.width();
    const qint64 clientBottom = qint64(client.y()) + client.height();
    if (item.anchors.testFlag(akLeft) && item.anchors.testFlag(akRight)) {
        x = item.left;
        width = clamped(child, {saneLength(clientRight - item.rightGap - item.left), now.height()}).width();
    } else if (item.anchors.testFlag(akRight)) {
        x = clientRight - item.rightGap - width;
    }
    // Neither left nor right: the child keeps its position (plain and
    // predictable, where the old platform moved such children proportionally).
    if (item.anchors.testFlag(akTop) && item.anchors.testFlag(akBottom)) {
        y = item.top;
        height = clamped(child, {now.width(), saneLength(clientBottom - item.bottomGap - item.top)}).height();
    } else if (item.anchors.testFlag(akBottom)) {
        y = clientBottom - item.bottomGap - height;
    }
    place(child, saneRect(x, y, width, height));
}

bool Watcher::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::Resize:
        if (watched->isWidgetType() && containers().contains(static_cast<QWidget *>(watched)))
            realign(static_cast<QWidget *>(watched));
        break;
    case QEvent::ChildRemoved:
        // A deleted or moved child frees its space; it still looks like ours now.
        if (watched->isWidgetType() && containers().contains(static_cast<QWidget *>(watched)))
            relayout(static_cast<QWidget *>(watched), static_cast<QChildEvent *>(event)->child());
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        // An aligned child that appears or goes changes the space of the others.
        if (watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            const auto it = items().constFind(widget);
            if (it != items().constEnd() && it->align != alNone && it->align != alCustom && widget->parentWidget())
                realign(widget->parentWidget());
        }
        break;
    default:
        break;
    }
    return false;
}

}  // namespace

void manage(QWidget *widget) {
    if (!widget)
        return;
    if (!items().contains(widget)) {
        items().insert(widget, Item{});
        widget->installEventFilter(watcher());
        QObject::connect(widget, &QObject::destroyed, watcher(), [](QObject *o) { forget(o); });
        takeDistances(widget, items()[widget]);
    }
    enrol(widget, items()[widget]);
}

void setAlign(QWidget *widget, TAlign value) {
    Item &item = itemOf(widget);
    if (item.align == value)
        return;
    item.align = value;
    if (widget->parentWidget() && !widget->isWindow())
        realign(widget->parentWidget());
}

TAlign align(const QWidget *widget) {
    const auto it = items().constFind(widget);
    return it == items().constEnd() ? alNone : it->align;
}

void setAnchors(QWidget *widget, Anchors value) {
    Item &item = itemOf(widget);
    item.anchors = value;
    takeDistances(widget, item);
}

Anchors anchors(const QWidget *widget) {
    const auto it = items().constFind(widget);
    return it == items().constEnd() ? Anchors(akLeft) | akTop : it->anchors;
}

void setConstraints(QWidget *widget, const Constraints &value) {
    itemOf(widget).limits = value;
    const QSize size = clamped(widget, widget->size());
    if (size != widget->size())
        setBounds(widget, QRect(widget->pos(), size));
}

Constraints constraints(const QWidget *widget) {
    const auto it = items().constFind(widget);
    return it == items().constEnd() ? Constraints{} : it->limits;
}

void setBounds(QWidget *widget, const QRect &bounds) {
    itemOf(widget);
    place(widget, QRect(bounds.topLeft(), clamped(widget, bounds.size())));
    Item &item = items()[widget];  // placing may have grown the table
    takeDistances(widget, item);
    if (item.align != alNone && item.align != alCustom && widget->parentWidget() && !widget->isWindow())
        realign(widget->parentWidget());
}

void setLeft(QWidget *widget, int left) {
    setBounds(widget, saneRect(left, widget->y(), widget->width(), widget->height()));
}

void setTop(QWidget *widget, int top) {
    setBounds(widget, saneRect(widget->x(), top, widget->width(), widget->height()));
}

void setWidth(QWidget *widget, int width) {
    setBounds(widget, saneRect(widget->x(), widget->y(), width, widget->height()));
}

void setHeight(QWidget *widget, int height) {
    setBounds(widget, saneRect(widget->x(), widget->y(), widget->width(), height));
}

void realign(QWidget *container) {
    relayout(container, nullptr);
}

namespace {

void layOut(QWidget *container, const QObject *leaving);

void relayout(QWidget *container, const QObject *leaving) {
    if (!container)
        return;
    const auto found = containers().find(container);
    if (found == containers().end() || found->disabled > 0 || found->busy)
        return;
    if (laying) {
        // Asked for from inside another layout: done once that one returns.
        // By then a leaving child has left, so it need not be named.
        if (!found->queued) {
            found->queued = true;
            pending().append(container);
        }
        return;
    }
    laying = true;
    layOut(container, leaving);
    for (qsizetype i = 0; i < pending().size(); ++i) {
        QWidget *next = pending().at(i);
        if (!next)
            continue;
        const auto it = containers().find(next);
        if (it == containers().end())
            continue;
        it->queued = false;
        if (it->disabled == 0)
            layOut(next, nullptr);
    }
    pending().clear();
    laying = false;
}

void layOut(QWidget *container, const QObject *leaving) {
    const auto found = containers().find(container);
    found->busy = true;
    // A copy: laying out a child may enrol widgets elsewhere and move the table.
    const QVector<QPointer<QWidget>> children = found->children;
    const QRect client = clientRect(container);
    // The space left, in 64 bits: many tall children may sum past any int.
    qint64 restLeft = client.x(), restTop = client.y(), restWidth = client.width(), restHeight = client.height();

    // All top, then bottom, left, right, and client last; within one side,
    // the order the children were created in.
    static constexpr TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
    for (const TAlign side : order) {
        for (const QPointer<QWidget> &child : children) {
            if (!child || child == leaving || child->parentWidget() != container || !takesSpace(child))
                continue;
            const auto it = items().constFind(child.data());
            if (it == items().constEnd() || it->align != side)
                continue;
            QRect r;
            switch (side) {
            case alTop: {
                const QSize s = clamped(child, {saneLength(restWidth), child->height()});
                r = saneRect(restLeft, restTop, s.width(), s.height());
                restTop += s.height();
                restHeight -= s.height();
                break;
            }
            case alBottom: {
                const QSize s = clamped(child, {saneLength(restWidth), child->height()});
                r = saneRect(restLeft, restTop + restHeight - s.height(), s.width(), s.height());
                restHeight -= s.height();
                break;
            }
            case alLeft: {
                const QSize s = clamped(child, {child->width(), saneLength(restHeight)});
                r = saneRect(restLeft, restTop, s.width(), s.height());
                restLeft += s.width();
                restWidth -= s.width();
                break;
            }
            case alRight: {
                const QSize s = clamped(child, {child->width(), saneLength(restHeight)});
                r = saneRect(restLeft + restWidth - s.width(), restTop, s.width(), s.height());
                restWidth -= s.width();
                break;
            }
            default: {
                const QSize s = clamped(child, {saneLength(restWidth), saneLength(restHeight)});
                r = saneRect(restLeft, restTop, s.width(), s.height());
                break;
            }
            }
            place(child, r);
        }
    }

    for (const QPointer<QWidget> &child : children) {
        if (!child || child == leaving || child->parentWidget() != container)
            continue;
        const auto it = items().constFind(child.data());
        if (it != items().constEnd() && it->align == alNone)
            anchorChild(child, *it, client);
    }

    // Children that moved to another parent (or died) leave the list.
    const auto again = containers().find(container);
    if (again != containers().end()) {
        // The leaving child still counts as ours until it is gone.
        again->children.removeIf([container, leaving](const QPointer<QWidget> &c) {
            if (!c)
                return true;
            if (c == leaving || c->parentWidget() == container)
                return false;
            // Gone to another parent: enrolled there when managed there.
            if (const auto it = items().find(c.data()); it != items().end() && it->enrolledIn == container)
                it->enrolledIn = nullptr;
            return true;
        });
        again->busy = false;
    }
}

}  // namespace

void disableAlign(QWidget *container) {
    if (container)
        ++containerOf(container).disabled;
}

void enableAlign(QWidget *container) {
    const auto it = containers().find(container);
    if (it == containers().end() || it->disabled == 0)
        return;
    if (--it->disabled == 0)
        realign(container);
}

}  // namespace Layout
