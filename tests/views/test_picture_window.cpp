/*
 * Tests the picture window over a temporary manual folder. It checks how a picture link resolves
 * against a page or the program's folder, and how the caption file gives the title. A picture that
 * fits grows the window around it; one larger than the work area switches to the full-screen look,
 * which the button toggles. It also covers closing by key or either close button, the print hook,
 * and the caption bar's layout and dragging. SetUp writes the folder and points ScopedProcessState
 * at it; runPictureWindow queues its checks on a zero timer because ShowPictureWindow runs the
 * window modally.
 */
#include "views/PictureWindow.h"

#include "base/PathUtils.h"
#include "controls/SkButtons.h"
#include "controls/SkPanels.h"
#include "support/ProcessState.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"
#include "support/TestPictures.h"
#include "toolkit/SkinFrame.h"
#include "toolkit/Theme.h"
#include "views/HtmlViewer.h"
#include "views/SkHtml.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// The primary screen's available geometry; the big picture is made 200×150 larger than it so it
// can never fit.
QRect workArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

void mouse(QWidget *widget, QEvent::Type type, const QPoint &global, Qt::MouseButtons buttons) {
    const QPointF local = widget->mapFromGlobal(global);
    // A move carries no changing button, only the held ones in buttons; a press or release names
    // the left button.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, QPointF(global), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A manual folder with a page and pictures beside it: one smaller than the
// screen with a caption file, one larger than the screen's work area.
class PictureWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir.write(QStringLiteral("pages/a.htm"), QByteArray("<p>page</p>"));
        m_dir.write(QStringLiteral("pages/img/small.png"), pngOf(kSmall.width(), kSmall.height(), Qt::darkCyan));
        // The tests expect the title "Схема" alone, so only the text before the CRLF becomes the
        // caption.
        m_dir.write(QStringLiteral("pages/img/small.cap"), QByteArray("\xD1\xF5\xE5\xEC\xE0\r\nmore"));  // "Схема"
        m_dir.write(QStringLiteral("pages/img/big.png"), pngOf(workArea().width() + 200, workArea().height() + 150, Qt::darkCyan));
        // The case linked relative to the program's folder resolves into this folder, so the
        // process state is set from its path; TearDown resets it before the folder goes.
        m_state.emplace(m_dir.path());
    }
    void TearDown() override { m_state.reset(); }

    QString page() const { return m_dir.path() + QStringLiteral("pages/a.htm"); }

    // The picture window ShowPictureWindow opens; the job runs inside its
    // modal run and must close it.
    void runPictureWindow(const QString &picture, const std::function<void(TfrmViewPic &)> &job) {
        // The zero-delay timer fires inside the modal loop ShowPictureWindow enters, which returns
        // only after the window closes, so the references captured here outlive the job.
        QTimer::singleShot(0, [&] {
            TfrmViewPic *window = openPictureWindow();
            // A failed ASSERT here returns from this lambda only, not from the test.
            ASSERT_NE(window, nullptr);
            job(*window);
            // A job that failed leaves the window open; never hang the suite.
            if (openPictureWindow()) openPictureWindow()->close();
        });
        ShowPictureWindow(page(), picture);
    }

    // Small enough to fit on any work area; the viewport checks allow up to 20 pixels of margin
    // around it.
    static constexpr QSize kSmall{360, 270};
    TempDir m_dir;
    std::optional<ScopedProcessState> m_state;
    RecordingUi m_ui;
};

TEST_F(PictureWindowTest, SmallPictureOpensFramedAndWhollyVisible) {
    const struct {
        const char *what;
        bool pageBase;      // the link is relative to the page; else to the program's folder
        bool shownFirst;    // the picture is loaded into a window already on screen
    } cases[] = {
        {"relative to the page", true, false},
        {"relative to the program's folder", false, false},
        {"window already shown", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TfrmViewPic window;
        if (c.shownFirst) {
            window.show();
            window.move(workArea().topLeft() + QPoint(500, 600));  // growing would leave the screen
        }
        // Links use backslashes here and forward slashes elsewhere; both must resolve.
        const QString resolved = c.pageBase
                                     ? window.ShowPictureFile(page(), QStringLiteral("img\\small.png"))
                                     : window.ShowPictureFile(QString(), QStringLiteral("pages\\img\\small.png"));
        // Compared as canonical paths, since the returned path may differ in separators or
        // relative parts.
        EXPECT_EQ(QFileInfo(toNativePath(resolved)).canonicalFilePath(),
                  QFileInfo(m_dir.path() + QStringLiteral("pages/img/small.png")).canonicalFilePath());
        window.show();
        QCoreApplication::processEvents();

        EXPECT_EQ(window.windowTitle(), QStringLiteral("Схема"));
        EXPECT_EQ(window.SkinForm->caption(), QStringLiteral("Схема"));
        EXPECT_FALSE(window.isFullScreenLook());
        EXPECT_FALSE(window.isFrameMaximized());
        EXPECT_FALSE(window.stayOnTop());
        EXPECT_EQ(themeObject(window.butFullScrin), QStringLiteral("ButtonMax"));

        // The window grew from its starting size to hold the whole picture,
        // without scrolling, and no more than a few pixels of margin around it.
        QWidget *viewport = window.Html->Viewer->viewport();
        EXPECT_GE(viewport->width(), kSmall.width());
        EXPECT_GE(viewport->height(), kSmall.height());
        EXPECT_LE(viewport->width(), kSmall.width() + 20);
        EXPECT_LE(viewport->height(), kSmall.height() + 20);
        // A scroll bar maximum of 0 means the picture fits with nothing to scroll.
        EXPECT_EQ(window.Html->Viewer->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(window.Html->Viewer->verticalScrollBar()->maximum(), 0);
        EXPECT_FALSE(window.Html->HorzBar->isVisible());
        EXPECT_FALSE(window.Html->VertBar->isVisible());
        // It stays on the screen; a window that was not there yet opens centred.
        EXPECT_TRUE(workArea().contains(window.geometry()));
        if (!c.shownFirst) {
            // Within 2 pixels by Manhattan length, allowing for rounding when sizes are odd.
            EXPECT_LE((window.geometry().center() - workArea().center()).manhattanLength(), 2);
        }
    }
}

TEST_F(PictureWindowTest, PictureLargerThanTheScreenOpensFullScreenAndTogglesBack) {
    TfrmViewPic window;
    window.ShowPictureFile(page(), QStringLiteral("img/big.png"));
    window.show();
    QCoreApplication::processEvents();

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Увеличенное изображение"));  // no caption file
    EXPECT_TRUE(window.isFullScreenLook());
    EXPECT_TRUE(window.isFrameMaximized());
    EXPECT_EQ(window.geometry(), workArea());
    EXPECT_TRUE(window.stayOnTop());
    EXPECT_FALSE(window.SkinForm->isVisible());
    EXPECT_EQ(themeObject(window.butFullScrin), QStringLiteral("ButtonRes"));
    EXPECT_EQ(window.butFullScrin->toolTip(), QStringLiteral("Свернуть в окно"));

    // One click leaves the full-screen look for a framed window; a second click returns to it.
    window.butFullScrin->click();
    EXPECT_FALSE(window.isFullScreenLook());
    EXPECT_FALSE(window.isFrameMaximized());
    EXPECT_FALSE(window.stayOnTop());
    EXPECT_TRUE(window.SkinForm->isVisible());
    EXPECT_EQ(themeObject(window.butFullScrin), QStringLiteral("ButtonMax"));
    EXPECT_EQ(window.butFullScrin->toolTip(), QStringLiteral("Развернуть на весь экран"));
    EXPECT_TRUE(window.isVisible());  // changing the on-top flag must not hide the window

    window.butFullScrin->click();
    EXPECT_TRUE(window.isFullScreenLook());
    EXPECT_TRUE(window.isFrameMaximized());
    EXPECT_TRUE(window.isVisible());
}

TEST_F(PictureWindowTest, MissingPictureStillOpensTheWindow) {
    bool opened = false;
    // With no file, the window still shows under the default title and does not go full screen.
    runPictureWindow(QStringLiteral("img\\nothere.png"), [&](TfrmViewPic &window) {
        opened = window.isVisible();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Увеличенное изображение"));
        EXPECT_FALSE(window.isFullScreenLook());
    });
    EXPECT_TRUE(opened);
}

TEST_F(PictureWindowTest, ClosingFreesTheWindowAndClearsTheReference) {
    const struct {
        const char *how;
        std::function<void(TfrmViewPic &)> close;
    } cases[] = {
        {"Esc",
         [](TfrmViewPic &window) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(window.windowHandle(), &key);
         }},
        {"close button", [](TfrmViewPic &window) { window.butClose->click(); }},
        {"frame's close button", [](TfrmViewPic &window) { window.SkinForm->button(SkinFrame::kbiClose)->click(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        // Each case starts with no picture window, so the one before must have cleared the
        // reference when it closed.
        EXPECT_EQ(openPictureWindow(), nullptr);
        QPointer<TfrmViewPic> seen;
        bool closed = false;
        runPictureWindow(QStringLiteral("img\\small.png"), [&](TfrmViewPic &window) {
            seen = &window;
            EXPECT_TRUE(window.isVisible());
            // The picture window is the application's modal window while ShowPictureWindow runs.
            EXPECT_EQ(QGuiApplication::modalWindow(), window.windowHandle());
            c.close(window);
            closed = !window.isVisible();
        });
        EXPECT_TRUE(closed);
        EXPECT_EQ(openPictureWindow(), nullptr);
        // The QPointer turns null only if the window was deleted.
        EXPECT_TRUE(seen.isNull());  // freed when it closed
    }
}

// The print button and Ctrl+P run the print path the windows layer sets,
// on the window's own page view; the button takes the window off the top
// first (the preview must come in front of it), Ctrl+P leaves it as it is.
TEST_F(PictureWindowTest, ThePrintButtonAndCtrlPRunThePrintPathOnceThereIsOne) {
    // OnPreviewPicture is a shared hook; it is saved and put back at the end. While it is null,
    // the print button and the Ctrl+P action are disabled.
    const auto previous = OnPreviewPicture;
    OnPreviewPicture = nullptr;
    {
        TfrmViewPic window;
        window.show();
        EXPECT_FALSE(window.butPrint->isEnabled());
        ASSERT_NE(window.mnuPRINT, nullptr);
        EXPECT_FALSE(window.mnuPRINT->isEnabled());
    }

    struct Call {
        QWidget *owner;
        THtmlViewer *viewer;
        bool onTop;  // the window's stay-on-top state while the path runs
    };
    QList<Call> calls;
    const struct {
        const char *what;
        bool print;  // the button; else Ctrl+P
        bool onTopAfter;
    } cases[] = {{"the print button", true, false}, {"Ctrl+P", false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        TfrmViewPic *shown = nullptr;
        // shown is set before any click, so the hook reads the window's stay-on-top state at the
        // moment it runs.
        OnPreviewPicture = [&](QWidget *owner, THtmlViewer &viewer) {
            calls.append({owner, &viewer, shown->stayOnTop()});
        };
        TfrmViewPic window;
        shown = &window;
        EXPECT_TRUE(window.butPrint->isEnabled());
        EXPECT_TRUE(window.mnuPRINT->isEnabled());
        window.show();
        // Full screen turns stay-on-top on, so the button case can show it being cleared before
        // the hook runs.
        window.sbFullScrinClick();  // full screen stays on top
        ASSERT_TRUE(window.stayOnTop());
        if (c.print) window.butPrint->click();
        else window.mnuPRINT->trigger();
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls[0].owner, &window);
        EXPECT_EQ(calls[0].viewer, window.Html->Viewer);
        EXPECT_EQ(calls[0].onTop, c.onTopAfter);
        EXPECT_EQ(window.stayOnTop(), c.onTopAfter);
    }
    OnPreviewPicture = previous;

    // After the hook is restored, a fresh window still carries the print button's tooltip, theme
    // and Ctrl+P shortcut; the action is added to the window so its shortcut works.
    TfrmViewPic window;
    EXPECT_EQ(window.butPrint->toolTip(), QStringLiteral("Печать"));
    EXPECT_EQ(themeObject(window.butPrint), QStringLiteral("ButtonPrint"));
    EXPECT_EQ(window.mnuPRINT->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_TRUE(window.actions().contains(window.mnuPRINT));
}

TEST_F(PictureWindowTest, CaptionBarButtonsKeepTheirPlacesWhenTheWindowResizes) {
    TfrmViewPic window;
    window.show();
    for (int width : {300, 640}) {
        SCOPED_TRACE(width);
        window.resize(width, 400);
        QCoreApplication::processEvents();
        const QRect bar = window.panelCaption->geometry();
        // The caption bar is 25 pixels high and spans its parent's full width at each width.
        EXPECT_EQ(bar.height(), 25);
        EXPECT_EQ(bar.width(), window.panelCaption->parentWidget()->width());
        const QRect close = window.butClose->geometry(), full = window.butFullScrin->geometry();
        const QRect print = window.butPrint->geometry();
        // QRect's right() is width−1, so the close button ends on the bar's last pixel and the
        // full-screen button sits directly left of it.
        EXPECT_EQ(close.right(), bar.width() - 1);  // rightmost
        EXPECT_EQ(full.right(), close.left() - 1);
        EXPECT_EQ(print.size(), QSize(23, 23));
        EXPECT_LT(print.right(), full.left());       // anchored right, beside the others
        // The print button is 23×23 and ends within 4 pixels left of the full-screen button at
        // both widths.
        EXPECT_GE(print.right(), full.left() - 4);
    }
}

TEST_F(PictureWindowTest, DraggingTheCaptionBarMovesTheWindowUnlessFullScreen) {
    for (bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen);
        TfrmViewPic window;
        window.show();
        window.move(40, 50);
        if (fullScreen) window.sbFullScrinClick();
        QCoreApplication::processEvents();
        const QPoint before = window.pos();
        const QPoint start = window.panelCaption->mapToGlobal(QPoint(5, 5));
        mouse(window.panelCaption, QEvent::MouseButtonPress, start, Qt::LeftButton);
        mouse(window.panelCaption, QEvent::MouseMove, start + QPoint(30, 20), Qt::LeftButton);
        mouse(window.panelCaption, QEvent::MouseButtonRelease, start + QPoint(30, 20), Qt::NoButton);
        // A 30×20 drag moves a framed window by exactly that much; in full screen the window stays
        // where it was.
        EXPECT_EQ(window.pos(), fullScreen ? before : before + QPoint(30, 20));
    }
}

}  // namespace
