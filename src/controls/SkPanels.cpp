/*
 * Supplies the containers a window is built from. The themed panel and the parent panel centre
 * themselves in their parent, and keep doing so on each parent resize through one follower object
 * per widget. The parent panel can also take its width or height as a percentage of the parent's
 * client area. The scroll box keeps its inner contents widget at least as large as the viewport
 * and large enough to reach every freely placed child. Hiding and showing a panel keeps its
 * position in the panel's own saved fields.
 */
#include "controls/SkPanels.h"

#include "base/TextUtils.h"
#include "toolkit/Layout.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainter>
#include <functional>

namespace {

// Centres along the flagged axes in the parent's outer size; a child wider
// than its parent gets a negative position, halved toward zero.
void recenter(QWidget *widget, bool horizontal, bool vertical) {
    const QWidget *parent = widget->parentWidget();
    if (!parent)
        return;
    // Example: a parent 80 wide and a child 100 wide give left -20/2 = -10. A parent 99 wide and a
    // child 100 wide give -1/2 = 0.
    if (horizontal)
        Layout::setLeft(widget, (parent->width() - widget->width()) / 2);
    if (vertical)
        Layout::setTop(widget, (parent->height() - widget->height()) / 2);
}

// Runs a job whenever the watched widget's parent is resized. Centred and
// percent-sized panels follow their parent this way too, not only when the
// window is resized: a page gets its final size only after the window's
// resize (and when it is first shown).
class ParentFollower : public QObject {
public:
    // The follower is a child of the watched widget, so it is deleted with it. It watches only the
    // parent the widget has when the follower is made.
    ParentFollower(QWidget *widget, std::function<void()> job) : QObject(widget), m_job(std::move(job)) {
        if (QWidget *parent = widget->parentWidget())
            parent->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Resize)
            m_job();
        // Returning false lets the parent handle its resize as usual; the job only reacts to it.
        return false;
    }
    // Once per widget.
    static void attach(QWidget *widget, std::function<void()> job) {
        static const char *const kFollowing = "quireFollowsParent";
        // The mark is a dynamic property on the widget. A second attach, from Recenter or
        // ApplyPercentSize, adds no second follower, and the job given first stays in force.
        if (widget->property(kFollowing).toBool())
            return;
        widget->setProperty(kFollowing, true);
        new ParentFollower(widget, std::move(job));
    }
private:
    std::function<void()> m_job;
};

// Hides keeping the place, or shows again at the place kept, whatever
// moved the control meanwhile.
void toggleKeepingPlace(QWidget *widget, int &savedLeft, int &savedTop) {
    // The place is recorded only on the way to hidden. On the way back the saved values still hold
    // it, and only the position is restored; the current size is kept.
    if (!widget->isHidden()) {
        savedLeft = widget->x();
        savedTop = widget->y();
    }
    widget->setVisible(widget->isHidden());
    if (!widget->isHidden())
        Layout::setBounds(widget, QRect(QPoint(savedLeft, savedTop), widget->size()));
}

}  // namespace

// --- TSkPanel -----------------------------------------------------------------

TSkPanel::TSkPanel(QWidget *parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    setLineWidth(0);
    setAttribute(Qt::WA_StyledBackground);  // themes paint its background
}

void TSkPanel::SetCenterHorz(bool value) {
    CenterHorz = value;
    if (value)
        Recenter();
}

void TSkPanel::SetCenterVert(bool value) {
    CenterVert = value;
    if (value)
        Recenter();
}

// Attaching here, not in the setters, means the first centring also starts following the parent.
// Every later call finds the mark and attaches nothing. With both flags off, the follower's calls
// move nothing.
void TSkPanel::Recenter() {
    if (CenterHorz || CenterVert)
        ParentFollower::attach(this, [this] { Recenter(); });
    recenter(this, CenterHorz, CenterVert);
}

void TSkPanel::ToggleVisible() {
    toggleKeepingPlace(this, SavedLeft, SavedTop);
}

void TSkPanel::mouseDoubleClickEvent(QMouseEvent *event) {
    // The base handler runs first, then the signal, for any double click on the panel itself.
    QFrame::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

// --- TParentPanel -------------------------------------------------------------

TParentPanel::TParentPanel(QWidget *parent) : QWidget(parent) {
    resize(100, 50);
}

void TParentPanel::SetCenterHorz(bool value) {
    CenterHorz = value;
    if (value)
        Recenter();
}

void TParentPanel::SetCenterVert(bool value) {
    CenterVert = value;
    if (value)
        Recenter();
}

void TParentPanel::Recenter() {
    if (CenterHorz || CenterVert)
        ParentFollower::attach(this, [this] {
            Recenter();
            ApplyPercentSize();
        });
    recenter(this, CenterHorz, CenterVert);
}

void TParentPanel::SetWidthText(const QString &text) {
    // Everything after the first "%" is ignored: "50%" and "50%x" both give 50.
    const qsizetype percent = text.indexOf(QLatin1Char('%'));
    if (percent >= 0) {
        WidthPercent = TextToInt(text.left(percent));
        ApplyPercentSize();
    } else {
        Layout::setWidth(this, TextToInt(text));
    }
}

void TParentPanel::SetHeightText(const QString &text) {
    const qsizetype percent = text.indexOf(QLatin1Char('%'));
    if (percent >= 0) {
        HeightPercent = TextToInt(text.left(percent));
        ApplyPercentSize();
    } else {
        Layout::setHeight(this, TextToInt(text));
    }
}

void TParentPanel::ApplyPercentSize() {
    const QWidget *parent = parentWidget();
    if (!parent)
        return;
    if (WidthPercent != 0 || HeightPercent != 0)
        ParentFollower::attach(this, [this] {
            Recenter();
            ApplyPercentSize();
        });
    // Dividing first, in integers: 50 % of 250 is 100, not 125.
    const QSize client = parent->contentsRect().size();
    // A zero client side is skipped, so a parent without a size yet does not shrink the panel to
    // nothing. Example: a client width of 199 at 50 % gives 199/100 = 1, times 50 = 50.
    if (WidthPercent != 0 && client.width() != 0)
        Layout::setWidth(this, client.width() / 100 * WidthPercent);
    if (HeightPercent != 0 && client.height() != 0)
        Layout::setHeight(this, client.height() / 100 * HeightPercent);
}

// An invalid colour, which is the default, makes paintEvent fill with the palette's window colour
// instead.
void TParentPanel::setColor(const QColor &color) {
    m_color = color;
    update();
}

void TParentPanel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), m_color.isValid() ? m_color : palette().color(QPalette::Window));
}

// --- TSkScrollBox -------------------------------------------------------------

namespace {

// Keeps the scroll box's contents as large as the viewport and large enough
// to hold every child that is placed rather than aligned.
class ContentsSizer : public QObject {
public:
    // The sizer is a child of the scroll box, so it is deleted with it. It watches the contents
    // widget, the viewport and each child widget of the contents.
    ContentsSizer(QScrollArea *box, QWidget *contents) : QObject(box), m_box(box), m_contents(contents) {}

    // Starts from the viewport size, so the contents are never smaller than the visible area. It
    // then grows to the right and bottom edge of each visible child placed with alNone or
    // alCustom. Example: a 400x300 viewport and a 100x40 child at (350, 20) give contents of
    // 450x300.
    void fit() {
        QSize size = m_box->viewport()->size();
        for (QObject *object : m_contents->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            if (!child || child->isHidden() || child->isWindow())
                continue;
            const TAlign align = Layout::align(child);
            if (align != alNone && align != alCustom)
                continue;
            size = size.expandedTo(QSize(child->x() + child->width(), child->y() + child->height()));
        }
        if (size != m_contents->size())
            m_contents->resize(size);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::ChildAdded:
            if (watched == m_contents) {
                // Each new child widget of the contents gets this filter too, so its own moves,
                // resizes, shows and hides refit the contents.
                QObject *child = static_cast<QChildEvent *>(event)->child();
                if (child->isWidgetType())
                    child->installEventFilter(this);
            }
            fit();
            break;
        // The viewport's own resize arrives here as well, so the contents grow or shrink with the
        // visible area.
        case QEvent::ChildRemoved:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            if (watched != m_contents)  // the contents' own resizing is ours
                fit();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QScrollArea *m_box;
    QWidget *m_contents;
};

}  // namespace

TSkScrollBox::TSkScrollBox(QWidget *parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // The area must not stretch the contents itself; the sizer alone decides their size.
    setWidgetResizable(false);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("contents"));
    setWidget(contents);
    auto *sizer = new ContentsSizer(this, contents);
    contents->installEventFilter(sizer);
    viewport()->installEventFilter(sizer);
    // The first fit sizes the contents to the viewport before any child exists.
    sizer->fit();
}

QWidget *TSkScrollBox::contents() const {
    return widget();
}
