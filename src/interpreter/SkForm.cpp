#include "interpreter/SkForm.h"

#include "interpreter/ProgramRestart.h"
#include "interpreter/SkPopMenu.h"
#include "toolkit/SkinFrame.h"
#include "toolkit/Theme.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

namespace {
constexpr int kBorderWidth = 4;     // the resize border around a sizeable window
constexpr int kCornerReach = 12;    // how far along an edge a corner grip reaches
constexpr int kEffectDuration = 500;

QList<TSkForm *> &formRegistry() {
    static QList<TSkForm *> forms;
    return forms;
}

// The edges under a point of the frame widget, for resizing.
Qt::Edges edgesAt(const QRect &rect, const QPoint &pos) {
    Qt::Edges edges;
    if (!rect.contains(pos)) return edges;
    const bool nearLeft = pos.x() < kBorderWidth, nearRight = pos.x() >= rect.width() - kBorderWidth;
    const bool nearTop = pos.y() < kBorderWidth, nearBottom = pos.y() >= rect.height() - kBorderWidth;
    if (!(nearLeft || nearRight || nearTop || nearBottom)) return edges;
    if (nearLeft || pos.x() < kCornerReach) edges |= Qt::LeftEdge;
    if (nearRight || pos.x() >= rect.width() - kCornerReach) edges |= Qt::RightEdge;
    if (nearTop || pos.y() < kCornerReach) edges |= Qt::TopEdge;
    if (nearBottom || pos.y() >= rect.height() - kCornerReach) edges |= Qt::BottomEdge;
    // Along a long edge only that edge moves; near a corner both do.
    if ((nearTop || nearBottom) && !(nearLeft || nearRight) && pos.x() >= kCornerReach &&
        pos.x() < rect.width() - kCornerReach)
        edges &= Qt::TopEdge | Qt::BottomEdge;
    if ((nearLeft || nearRight) && !(nearTop || nearBottom) && pos.y() >= kCornerReach &&
        pos.y() < rect.height() - kCornerReach)
        edges &= Qt::LeftEdge | Qt::RightEdge;
    return edges;
}

Qt::CursorShape cursorFor(Qt::Edges edges) {
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool mainDiagonal = (edges & Qt::LeftEdge) == (edges & Qt::TopEdge ? Qt::LeftEdge : Qt::Edges());
        return mainDiagonal ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    if (horizontal) return Qt::SizeHorCursor;
    if (vertical) return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}
}  // namespace

// Mouse work of the form's parts: the resize border, the caption bar and the
// widgets that drag the window. Kept off the form's own eventFilter, which
// watches the window's key events alone, so that no event is seen twice.
class MouseWatcher : public QObject {
public:
    using Handler = std::function<bool(QObject *, QEvent *)>;
    MouseWatcher(QObject *owner, Handler handler) : QObject(owner), m_handler(std::move(handler)) {}
    bool eventFilter(QObject *watched, QEvent *event) override { return m_handler(watched, event); }
private:
    Handler m_handler;
};

class TSkForm::Private {
public:
    explicit Private(TSkForm *form) : q(form) {}

    TSkForm *q;
    MouseWatcher *watcher = nullptr;
    QWidget *frame = nullptr;        // the border around caption and client area
    QVBoxLayout *frameLayout = nullptr;
    QWidget *client = nullptr;
    TSkPopMenu *ownSystemMenu = nullptr;
    QList<QPointer<QWidget>> dragWidgets;
    bool hideCaption = false;
    int paintSuspended = 0;
    bool shownBefore = false;
    QPointer<QPropertyAnimation> effect;

    // A move or resize done by hand where the window system will not do it.
    enum class Drag { None, Move, Resize } drag = Drag::None;
    QPoint dragStart;                // global position of the press
    QRect dragGeometry;              // the window's geometry at the press
    Qt::Edges dragEdges;

    QEventLoop *modalLoop = nullptr;
    int *modalResultOut = nullptr;

    bool resizable() const {
        return !hideCaption && q->SkinForm->allowResize() &&
               !(q->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
    }
    void updateBorder() {
        const int border = resizable() ? kBorderWidth : 0;
        frameLayout->setContentsMargins(border, border, border, border);
        q->SkinForm->setMaximizedLook(q->isFrameMaximized());
        if (!resizable()) frame->unsetCursor();
    }
    void centre() {
        const QScreen *screen = q->screen() ? q->screen() : QGuiApplication::primaryScreen();
        if (!screen) return;
        QRect geometry = q->geometry();
        geometry.moveCenter(screen->availableGeometry().center());
        q->move(geometry.topLeft());
    }
    void beginMove(const QPoint &globalPos) {
        if (q->windowHandle() && q->windowHandle()->startSystemMove()) return;
        drag = Drag::Move;
        dragStart = globalPos;
        dragGeometry = q->geometry();
    }
    void beginResize(Qt::Edges edges, const QPoint &globalPos) {
        if (q->windowHandle() && q->windowHandle()->startSystemResize(edges)) return;
        drag = Drag::Resize;
        dragEdges = edges;
        dragStart = globalPos;
        dragGeometry = q->geometry();
    }
    void followMouse(const QPoint &globalPos) {
        const QPoint delta = globalPos - dragStart;
        if (drag == Drag::Move) {
            q->move(dragGeometry.topLeft() + delta);
            return;
        }
        QRect r = dragGeometry;
        const QSize minimum = q->minimumSize().expandedTo(q->minimumSizeHint());
        if (dragEdges & Qt::LeftEdge) r.setLeft(qMin(r.left() + delta.x(), r.right() - minimum.width() + 1));
        if (dragEdges & Qt::RightEdge) r.setRight(qMax(r.right() + delta.x(), r.left() + minimum.width() - 1));
        if (dragEdges & Qt::TopEdge) r.setTop(qMin(r.top() + delta.y(), r.bottom() - minimum.height() + 1));
        if (dragEdges & Qt::BottomEdge) r.setBottom(qMax(r.bottom() + delta.y(), r.top() + minimum.height() - 1));
        q->setGeometry(r);
    }
    void runHelp() {
        const QPoint at = QCursor::pos();
        RHelpAction action;
        action.Text = q->HelpAction;
        action.X = at.x();
        action.Y = at.y();
        QPointer<TSkForm> alive(q);
        QCoreApplication::processEvents();
        if (alive && alive->OnAction) alive->OnAction(action);
    }
    bool watch(QObject *watched, QEvent *event);
};

bool TSkForm::Private::watch(QObject *watched, QEvent *event) {
    Private *d = this;
    TSkForm *const m_form = q;
    const QEvent::Type type = event->type();
    if (watched == m_form) {
        if (type == QEvent::WindowStateChange) d->updateBorder();
        else if (type == QEvent::WindowTitleChange) m_form->SkinForm->setCaption(m_form->windowTitle());
        else if (type == QEvent::Hide && d->modalLoop) d->modalLoop->quit();
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint global = mouse->globalPosition().toPoint();

    // A move or resize by hand follows the mouse whichever part holds it.
    if (d->drag != Drag::None) {
        if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
            d->followMouse(global);
            return true;
        }
        if (type == QEvent::MouseButtonRelease || type == QEvent::MouseMove) {
            d->drag = Drag::None;
            return false;
        }
    }

    if (watched == d->frame) {
        const Qt::Edges edges = d->resizable() ? edgesAt(d->frame->rect(), mouse->position().toPoint()) : Qt::Edges();
        if (type == QEvent::MouseMove && mouse->buttons() == Qt::NoButton) {
            if (edges) d->frame->setCursor(cursorFor(edges));
            else d->frame->unsetCursor();
        } else if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && edges) {
            d->beginResize(edges, global);
            return true;
        }
        return false;
    }
    if (watched == m_form->SkinForm) {
        if (mouse->button() != Qt::LeftButton) return false;
        if (type == QEvent::MouseButtonDblClick) {
            if (m_form->SkinForm->hasBorderIcon(SkinFrame::kbiMaximize)) m_form->maximizeOrRestore();
            return true;
        }
        // The caption bar always moves the window, unless it fills the screen.
        if (type == QEvent::MouseButtonPress && !m_form->isFrameMaximized()) {
            d->beginMove(global);
            return true;
        }
        return false;
    }
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        for (const QPointer<QWidget> &widget : std::as_const(d->dragWidgets)) {
            if (widget == watched) {
                m_form->FormMouseDown(widget, global);
                break;
            }
        }
    }
    return false;
}

TSkForm::TSkForm(QWidget *owner) : QWidget(owner, Qt::Window | Qt::FramelessWindowHint), d(new Private(this)) {
    formRegistry().append(this);
    setAttribute(Qt::WA_StyledBackground);
    d->watcher = new MouseWatcher(this, [this](QObject *watched, QEvent *event) { return d->watch(watched, event); });
    installEventFilter(d->watcher);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    d->frame = new QWidget(this);
    d->frame->setObjectName(QStringLiteral("frame"));
    d->frame->setAttribute(Qt::WA_StyledBackground);
    d->frame->setMouseTracking(true);
    d->frame->installEventFilter(d->watcher);
    outer->addWidget(d->frame);

    d->frameLayout = new QVBoxLayout(d->frame);
    d->frameLayout->setSpacing(0);
    SkinForm = new SkinFrame(d->frame);
    SkinForm->installEventFilter(d->watcher);
    d->client = new QWidget(d->frame);
    d->client->setObjectName(QStringLiteral("client"));
    d->client->setAttribute(Qt::WA_StyledBackground);
    auto *clientLayout = new QVBoxLayout(d->client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    d->frameLayout->addWidget(SkinForm);
    d->frameLayout->addWidget(d->client, 1);

    d->ownSystemMenu = new TSkPopMenu(this);
    SystemMenu = d->ownSystemMenu;
    SkinForm->setSystemMenu(SystemMenu);
    connect(SkinForm, &SkinFrame::minimizeClicked, this, &TSkForm::minimizeOrRestore);
    connect(SkinForm, &SkinFrame::maximizeClicked, this, &TSkForm::maximizeOrRestore);
    connect(SkinForm, &SkinFrame::closeClicked, this, &QWidget::close);
    connect(SkinForm, &SkinFrame::helpClicked, this, [this] { d->runHelp(); });

    setThemeObject(this, QStringLiteral("default"));
    d->updateBorder();
    d->centre();
}

TSkForm::~TSkForm() {
    formRegistry().removeAll(this);
    if (d->modalLoop) d->modalLoop->quit();
    // The parts below still get events while QWidget tears them down; the
    // watcher must not reach the state being freed.
    delete d->watcher;
    if (QWindow *window = windowHandle()) window->removeEventFilter(this);
    delete d;
    d = nullptr;
}

QList<TSkForm *> TSkForm::allForms() { return formRegistry(); }

QWidget *TSkForm::clientArea() const { return d->client; }

int TSkForm::AddPage() {
    if (!Pages) {
        Pages = new QStackedWidget(d->client);
        Pages->setObjectName(QStringLiteral("pages"));
        d->client->layout()->addWidget(Pages);
    }
    auto *page = new QWidget(Pages);
    page->setObjectName(QStringLiteral("p%1").arg(Pages->count()));
    const int index = Pages->addWidget(page);
    Pages->setCurrentIndex(index);
    return index;
}

QWidget *TSkForm::page(int index) const { return Pages ? Pages->widget(index) : nullptr; }
int TSkForm::currentPage() const { return Pages ? Pages->currentIndex() : -1; }
void TSkForm::setCurrentPage(int index) {
    if (Pages && index >= 0 && index < Pages->count()) Pages->setCurrentIndex(index);
}

void TSkForm::AddHotKey(const QString &text) { HotKeys.Add(text, currentPage()); }

void TSkForm::SetSizeable(bool value) {
    SkinForm->setAllowResize(value);
    SkinForm->setBorderIcon(SkinFrame::kbiMaximize, value);
    Sizeable = value;
    d->updateBorder();
}

void TSkForm::SetDialog(bool value) {
    SkinForm->setAllowResize(!value);
    SkinForm->setBorderIcon(SkinFrame::kbiMaximize, !value);
    SkinForm->setBorderIcon(SkinFrame::kbiMinimize, !value);
    IsDialog = value;
    EscClose = value;
    d->updateBorder();
}

void TSkForm::SetHelpButton(bool value) {
    SkinForm->setBorderIcon(SkinFrame::kbiHelp, value);
    HelpButton = value;
}

void TSkForm::setHideCaption(bool hide) {
    d->hideCaption = hide;
    SkinForm->setVisible(!hide);
    d->updateBorder();
}

void TSkForm::setSystemMenu(TSkPopMenu *menu) {
    SystemMenu = menu ? menu : d->ownSystemMenu;
    SkinForm->setSystemMenu(SystemMenu);
}

void TSkForm::setMinimumFrameSize(int width, int height) { setMinimumSize(width, height); }

bool TSkForm::isFrameMaximized() const { return windowState() & Qt::WindowMaximized; }

void TSkForm::maximizeOrRestore() {
    // Listeners see the state the window is leaving.
    if (OnMaximizeClick) OnMaximizeClick();
    if (isFrameMaximized()) showNormal();
    else showMaximized();
}

void TSkForm::minimizeOrRestore() {
    // Not the maximize event: minimizing leaves the maximized state as it is,
    // and the buttons that swap with that state must not swap.
    if (windowState() & Qt::WindowMinimized) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
    } else {
        showMinimized();
    }
}

void TSkForm::suspendFramePaint() {
    if (d->paintSuspended++ == 0) SkinForm->setUpdatesEnabled(false);
}

void TSkForm::resumeFramePaint() {
    if (d->paintSuspended == 0) return;
    if (--d->paintSuspended == 0) SkinForm->setUpdatesEnabled(true);
}

void TSkForm::installDragHandler(QWidget *widget) {
    if (!widget || d->dragWidgets.contains(widget)) return;
    d->dragWidgets.append(widget);
    widget->installEventFilter(d->watcher);
}

void TSkForm::FormMouseDown(QWidget *, const QPoint &globalPos) {
    if (!Moving || isFrameMaximized()) return;
    d->beginMove(globalPos);
}

int TSkForm::ShowModal() {
    if (d->modalLoop) return 0;  // already running modally
    ModalResult = 0;
    int result = 0;
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    d->modalLoop = &loop;
    d->modalResultOut = &result;
    QPointer<TSkForm> alive(this);
    if (isVisible()) loop.exec(QEventLoop::DialogExec);
    if (alive) {
        d->modalLoop = nullptr;
        d->modalResultOut = nullptr;
        setWindowModality(Qt::NonModal);
        return ModalResult;
    }
    return result;  // the window was destroyed while it ran
}

void TSkForm::closeWithResult(int result) {
    ModalResult = result;
    if (d->modalResultOut) *d->modalResultOut = result;
    close();
}

void TSkForm::keyPressEvent(QKeyEvent *event) {
    // Hot keys were run when the key reached the window (eventFilter); a key
    // that gets here was left by the focused control and goes on as usual.
    QWidget::keyPressEvent(event);
}

void TSkForm::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Keys reach the window before any of its controls: watching them there
    // runs hot keys first and sees each key once.
    if (QWindow *window = windowHandle()) window->installEventFilter(this);
    StartEffect();
    if (!d->shownBefore) {
        d->shownBefore = true;
        emit shownOnce();
    }
}

void TSkForm::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (QLayout *outer = layout()) outer->activate();
    d->frameLayout->activate();
    // The frame's own resize event comes first, as the window system sends
    // it: the interpreter suspends painting there (storing percent sizes) and
    // its size handler resumes it once the panels are laid out again.
    if (OnFrameResize) OnFrameResize();
    if (OnSizeChanged) OnSizeChanged(d->client->width(), d->client->height());
}

void TSkForm::closeEvent(QCloseEvent *event) { QWidget::closeEvent(event); }

bool TSkForm::eventFilter(QObject *watched, QEvent *event) {
    if (watched == windowHandle() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        QPointer<QObject> window(watched);
        FormKeyDown(key->key(), key->modifiers());
        // A hot key may have destroyed the window; nothing is left to deliver to.
        if (!window) return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TSkForm::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    QPointer<TSkForm> alive(this);
    const int index = HotKeys.Match(QKeyCombination(modifiers, Qt::Key(key)), currentPage());
    if (index >= 0 && OnAction) {
        RHelpAction action;
        action.Text = HotKeys.ActionAt(index);
        OnAction(action);
        if (!alive) return;
    }
    if (key == Qt::Key_Escape && EscClose) close();
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (key == Qt::Key_Q && held == (Qt::ControlModifier | Qt::AltModifier)) restartProgram();
}

void TSkForm::StartEffect() {
    if (Effect.isEmpty()) return;
    // Every effect fades the window in; its name picks the pace: names with
    // "linear" fade evenly, all others start fast and settle.
    if (d->effect) d->effect->stop();
    auto *animation = new QPropertyAnimation(this, "windowOpacity", this);
    animation->setDuration(kEffectDuration);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(Effect.contains(QLatin1String("linear"), Qt::CaseInsensitive) ? QEasingCurve::Linear
                                                                                           : QEasingCurve::OutCubic);
    d->effect = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

TfrmFORM::TfrmFORM(QWidget *owner) : TSkForm(owner) {
    setGeometry(200, 109, 783, 540);
    // Design-time place first, then the centre of the screen, as for every form.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect geometry = this->geometry();
        geometry.moveCenter(screen->availableGeometry().center());
        move(geometry.topLeft());
    }
}
