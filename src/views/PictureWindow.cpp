#include "views/PictureWindow.h"

#include "text/CaptionFile.h"

#include "base/PathUtils.h"
#include "controls/SkButtons.h"
#include "controls/SkPanels.h"
#include "toolkit/Layout.h"
#include "toolkit/SkinFrame.h"
#include "toolkit/Theme.h"
#include "views/HtmlViewer.h"
#include "views/SkHtml.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTextDocument>
#include <QWindow>
#include <QtMath>

std::function<void(QWidget *owner, THtmlViewer &viewer)> OnPreviewPicture;

namespace {
const QString kDefaultCaption = QStringLiteral("Увеличенное изображение");
const QString kHintFullScreen = QStringLiteral("Развернуть на весь экран");
const QString kHintFramed = QStringLiteral("Свернуть в окно");
constexpr int kCaptionHeight = 25;
constexpr int kButtonSize = 23;
constexpr int kMinWidth = 250;
constexpr int kMinHeight = 200;

QPointer<TfrmViewPic> &pictureWindowRef() {
    static QPointer<TfrmViewPic> window;
    return window;
}

QRect workArea() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

TSkButton *makeButton(QWidget *parent, const QString &name, const QString &object, const QString &hint) {
    auto *button = new TSkButton(parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);  // the keys stay with the picture
    button->setToolTip(hint);
    setThemeObject(button, object);
    Layout::manage(button);
    return button;
}
}  // namespace

TfrmViewPic::TfrmViewPic(QWidget *owner) : TSkForm(owner) {
    setWindowTitle(kDefaultCaption);
    EscClose = true;
    SkinForm->setBorderIcons(SkinFrame::kbiClose | SkinFrame::kbiMaximize);
    setMinimumFrameSize(kMinWidth, kMinHeight);
    resize(kMinWidth, kMinHeight);

    // The controls are placed as any window's controls are, on a page of
    // the window's page book.
    QWidget *page = this->page(AddPage());
    page->resize(kMinWidth, kMinHeight - kCaptionHeight);

    panelCaption = new TSkPanel(page);
    panelCaption->setObjectName(QStringLiteral("panelCaption"));
    Layout::manage(panelCaption);
    Layout::setAlign(panelCaption, alTop);
    Layout::setBounds(panelCaption, QRect(0, 0, kMinWidth, kCaptionHeight));
    // Dragging the bar moves the window (never while it fills the screen).
    Moving = true;
    installDragHandler(panelCaption);

    // Right-aligned controls stack from the right in the order they are
    // made: the close button is the rightmost.
    butClose = makeButton(panelCaption, QStringLiteral("butClose"), QStringLiteral("ButtonClose"),
                          QStringLiteral("Закрыть"));
    Layout::setAlign(butClose, alRight);
    Layout::setWidth(butClose, kButtonSize);
    butFullScrin = makeButton(panelCaption, QStringLiteral("butFullScrin"), QStringLiteral("ButtonMax"),
                              kHintFullScreen);
    Layout::setAlign(butFullScrin, alRight);
    Layout::setWidth(butFullScrin, kButtonSize);
    butPrint = makeButton(panelCaption, QStringLiteral("butPrint"), QStringLiteral("ButtonPrint"),
                          QStringLiteral("Печать"));
    Layout::setBounds(butPrint, QRect(kMinWidth - 3 * kButtonSize - 2, 1, kButtonSize, kButtonSize));
    Layout::setAnchors(butPrint, Layout::Anchors(Layout::akTop) | Layout::akRight);

    connect(butClose, &QPushButton::clicked, this, &TfrmViewPic::butCloseClick);
    connect(butFullScrin, &QPushButton::clicked, this, &TfrmViewPic::sbFullScrinClick);

    // Ctrl+P, the hidden menu item of the window.
    mnuPRINT = new QAction(QStringLiteral("PRINT"), this);
    mnuPRINT->setObjectName(QStringLiteral("mnuPRINT"));
    mnuPRINT->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuPRINT->setShortcutContext(Qt::WindowShortcut);
    addAction(mnuPRINT);

    connect(butPrint, &QPushButton::clicked, this, &TfrmViewPic::sbPrintClick);
    connect(mnuPRINT, &QAction::triggered, this, &TfrmViewPic::mnuPRINTClick);
    // Without a print path the print button and Ctrl+P are off rather than
    // doing something else.
    butPrint->setEnabled(bool(OnPreviewPicture));
    mnuPRINT->setEnabled(bool(OnPreviewPicture));

    Html = new TSkHtml(page);
    Html->setObjectName(QStringLiteral("Html"));
    Layout::manage(Html);
    Layout::setAlign(Html, alClient);
    QPalette palette = Html->Viewer->palette();
    palette.setColor(QPalette::Base, QGuiApplication::palette().color(QPalette::Base));
    Html->Viewer->setPalette(palette);
    Html->SetMoveCursor(true);
    Layout::realign(page);
}

QString TfrmViewPic::ShowPictureFile(const QString &base, const QString &link) {
    // Without a page the link is relative to the program's folder; it is
    // resolved here because a folder is no page whose folder could be taken.
    const QString resolved =
        base.isEmpty() ? Html->ShowPicture(GetExeDir(), ResolvePath(link, GetExeDir())) : Html->ShowPicture(base, link);
    if (const std::optional<QString> caption = ReadPictureCaption(resolved, &Html->Viewer->resources()))
        setWindowTitle(*caption);
    // The window's size depends on the laid-out view; a window not shown yet
    // is fitted when it shows, before it reaches the screen.
    if (isVisible()) fitToPicture(false);
    else m_fitPending = true;
    return resolved;
}

void TfrmViewPic::fitToPicture(bool beforeShow) {
    m_fitPending = false;
    THtmlViewer *viewer = Html->Viewer;
    QTextDocument *document = viewer->document();
    // The document's own width: what the picture needs, not the width the
    // view happens to lay it out in.
    const int documentWidth = qCeil(document->idealWidth());
    const int documentHeight = qCeil(document->size().height());
    const QRect view = Html->contentsRect();  // the page view, its scroll bars included
    const int neededWidth = documentWidth + width() - view.width() + 1;
    const int neededHeight = documentHeight + height() - view.height() + 1;
    const QRect area = workArea();
    if (neededWidth <= area.width() && neededHeight <= area.height()) {
        if (isFullScreenLook()) sbFullScrinClick();
        // Scroll bars shown for the small starting size would narrow the
        // view and keep themselves needed: they are judged anew at the
        // new size.
        Html->SetShowHorzBar(false);
        Html->SetShowVertBar(false);
        suspendFramePaint();
        setWindowState(Qt::WindowNoState);
        setMinimumFrameSize(neededWidth, neededHeight);
        resumeFramePaint();
        Html->SetShowHorzBar(true);
        Html->SetShowVertBar(true);
        // A window not on screen yet opens centred at its new size; one on
        // screen keeps its place as far as the work area allows.
        QRect geometry = this->geometry();
        if (beforeShow) geometry.moveCenter(area.center());
        geometry.moveRight(qMin(geometry.right(), area.right()));
        geometry.moveBottom(qMin(geometry.bottom(), area.bottom()));
        geometry.moveLeft(qMax(geometry.left(), area.left()));
        geometry.moveTop(qMax(geometry.top(), area.top()));
        move(geometry.topLeft());
    } else if (!isFullScreenLook()) {
        sbFullScrinClick();
    }
}

bool TfrmViewPic::isFullScreenLook() const { return SkinForm->isHidden(); }

bool TfrmViewPic::stayOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void TfrmViewPic::setStayOnTop(bool on) {
    if (stayOnTop() == on) return;
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    // setWindowFlags would hide the window, which ends its modal run: the
    // flag goes to the window system directly instead.
    overrideWindowFlags(flags);
    if (QWindow *window = windowHandle()) window->setFlags(flags);
}

void TfrmViewPic::sbPrintClick() {
    setStayOnTop(false);
    mnuPRINTClick();
}

void TfrmViewPic::mnuPRINTClick() {
    if (OnPreviewPicture) OnPreviewPicture(this, *Html->Viewer);
}

void TfrmViewPic::sbFullScrinClick() {
    if (!isFullScreenLook()) {
        suspendFramePaint();
        setWindowState(Qt::WindowNoState);
        setStayOnTop(true);
        setHideCaption(true);
        butFullScrin->setToolTip(kHintFramed);
        setThemeObject(butFullScrin, QStringLiteral("ButtonRes"));
        setWindowState(Qt::WindowMaximized);
        resumeFramePaint();
    } else {
        setHideCaption(false);
        setStayOnTop(false);
        butFullScrin->setToolTip(kHintFullScreen);
        setThemeObject(butFullScrin, QStringLiteral("ButtonMax"));
        setWindowState(Qt::WindowNoState);
    }
}

void TfrmViewPic::butCloseClick() { close(); }

void TfrmViewPic::showEvent(QShowEvent *event) {
    // Everything is laid out by now and the window is not on screen yet.
    if (m_fitPending) fitToPicture(true);
    TSkForm::showEvent(event);
}

void ShowPictureWindow(const QString &page, const QString &picture, const ResourceProvider *resources) {
    // A picture window opened from inside another (a script may do that)
    // hands the reference back to the outer one when it closes.
    QPointer<TfrmViewPic> &current = pictureWindowRef();
    const QPointer<TfrmViewPic> outer = current;
    QPointer<TfrmViewPic> window = new TfrmViewPic;
    current = window;
    window->Html->Viewer->setResources(resources);
    window->ShowPictureFile(page, picture);
    window->ShowModal();
    delete window.data();
    current = outer;
}

TfrmViewPic *openPictureWindow() { return pictureWindowRef().data(); }
