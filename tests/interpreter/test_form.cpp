/*
 * Tests TSkForm on its own, with no interpreter: the page book, hot keys bound to pages, Esc
 * closing, the caption buttons that the size, dialog and help settings choose, the help button,
 * the Ctrl+Alt+Q restart, dragging the body, the maximize and size callbacks, ShowModal's result
 * and the registry of live forms. RecordingForm shows a form and captures the action texts it asks
 * its owner to run. Keys go through the window handle and mouse events straight to a control, so
 * the form's own routing is what gets exercised.
 */
#include "interpreter/SkForm.h"

#include "interpreter/ProgramRestart.h"
#include "interpreter/SkPopMenu.h"
#include "toolkit/SkinFrame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace {

// Delivers a key as the window system does: to the window, which hands it
// to its focused control.
void press(TSkForm &form, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {}) {
    // A form that was never shown has no window handle; sending to the QWindow makes the form
    // route the key as a real key press would.
    ASSERT_NE(form.windowHandle(), nullptr);
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(form.windowHandle(), &event);
}

void mouse(QWidget *widget, QEvent::Type type, const QPoint &global, Qt::MouseButtons buttons) {
    const QPointF local = widget->mapFromGlobal(global);
    // Press and release report the left button as the one that changed; a move reports none while
    // buttons still holds it down.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, QPointF(global), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A shown form that records the action texts it is asked to run.
struct RecordingForm {
    RecordingForm() {
        // Set before show; tests may replace OnAction afterwards.
        form.OnAction = [this](const RHelpAction &action) { actions << action.Text; };
        form.show();
    }
    TSkForm form;
    QStringList actions;
};

TEST(Form, PagesAreAddedNamedAndMadeCurrent) {
    TSkForm form;
    // Before the first AddPage there is no page book: the current page is -1 and Pages is null.
    EXPECT_EQ(form.currentPage(), -1);
    EXPECT_EQ(form.Pages, nullptr);
    EXPECT_EQ(form.AddPage(), 0);
    ASSERT_NE(form.Pages, nullptr);
    // The page book is placed inside the client area.
    EXPECT_EQ(form.Pages->parentWidget(), form.clientArea());
    EXPECT_EQ(form.AddPage(), 1);
    EXPECT_EQ(form.AddPage(), 2);
    EXPECT_EQ(form.page(1)->objectName(), QStringLiteral("p1"));
    EXPECT_EQ(form.page(2)->objectName(), QStringLiteral("p2"));
    // Each AddPage makes the new page current.
    EXPECT_EQ(form.currentPage(), 2);
    form.setCurrentPage(7);  // no such page: stays
    EXPECT_EQ(form.currentPage(), 2);
}

TEST(Form, HotKeysBelongToTheirPage) {
    RecordingForm r;
    // Hot key text is "key*action"; one added before any page exists applies on every page.
    r.form.AddHotKey(QStringLiteral("F2*everywhere"));  // before the page book: every page
    r.form.AddPage();
    r.form.AddHotKey(QStringLiteral("F5*page0"));
    r.form.AddPage();
    r.form.AddHotKey(QStringLiteral("F6*page1"));
    r.form.AddHotKey(QStringLiteral("F5*page1"));
    // A second F5 entry on page 1, which the cases expect never to run.
    r.form.AddHotKey(QStringLiteral("F5*page1 again"));

    struct Case {
        int page;
        int key;
        QStringList ran;
    } cases[] = {
        {0, Qt::Key_F5, {"page0"}},
        {0, Qt::Key_F6, {}},             // a key of another page does nothing
        {1, Qt::Key_F5, {"page1"}},      // the first of two entries only
        {1, Qt::Key_F2, {"everywhere"}},
        {0, Qt::Key_F2, {"everywhere"}},
        {1, Qt::Key_F7, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " key " << c.key);
        r.actions.clear();
        r.form.setCurrentPage(c.page);
        press(r.form, c.key);
        EXPECT_EQ(r.actions, c.ran);
    }
}

TEST(Form, HotKeyRunsFirstAndTheFocusedControlStillGetsTheKey) {
    RecordingForm r;
    r.form.AddPage();
    auto *edit = new QLineEdit(r.form.page(0));
    r.form.AddHotKey(QStringLiteral("A*typed"));
    QString textWhenRun = QStringLiteral("<not run>");
    // Records the edit's text when the action runs, proving the hot key is handled before the edit
    // sees the key; actions run from the keyboard carry X, Y and Height of 0.
    r.form.OnAction = [&](const RHelpAction &action) {
        textWhenRun = edit->text();
        EXPECT_EQ(action.Height, 0);
        EXPECT_EQ(action.X, 0);
        EXPECT_EQ(action.Y, 0);
        r.actions << action.Text;
    };
    // The window must be active and the edit focused for the key to be handed on to it.
    QApplication::setActiveWindow(&r.form);
    edit->setFocus();
    ASSERT_EQ(r.form.focusWidget(), edit);
    press(r.form, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(r.actions, QStringList{"typed"});
    EXPECT_EQ(textWhenRun, QString());  // before the control saw the key
    EXPECT_EQ(edit->text(), QStringLiteral("a"));
}

TEST(Form, EscClosesOnlyWhenAsked) {
    struct Case {
        const char *what;
        std::function<void(TSkForm &)> setup;
        bool closes;
    } cases[] = {
        {"default", [](TSkForm &) {}, false},
        {"esc_close on", [](TSkForm &f) { f.EscClose = true; }, true},
        {"dialog on", [](TSkForm &f) { f.SetDialog(true); }, true},
        {"dialog, then esc_close off", [](TSkForm &f) { f.SetDialog(true); f.EscClose = false; }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingForm r;
        c.setup(r.form);
        press(r.form, Qt::Key_Escape);
        EXPECT_EQ(r.form.isVisible(), !c.closes);
    }
}

TEST(Form, FrameSettingsChooseTheCaptionButtons) {
    using Icons = SkinFrame::BorderIcons;
    // The caption buttons of a new form.
    const Icons standard = SkinFrame::kbiClose | SkinFrame::kbiSystemMenu | SkinFrame::kbiMinimize | SkinFrame::kbiMaximize;
    struct Case {
        const char *what;
        std::function<void(TSkForm &)> setup;
        Icons icons;
        bool resizable;
    } cases[] = {
        {"new form", [](TSkForm &) {}, standard, true},
        {"size off", [](TSkForm &f) { f.SetSizeable(false); }, standard & ~Icons(SkinFrame::kbiMaximize), false},
        {"dialog on", [](TSkForm &f) { f.SetDialog(true); },
         SkinFrame::kbiClose | SkinFrame::kbiSystemMenu, false},
        {"dialog off again", [](TSkForm &f) { f.SetDialog(true); f.SetDialog(false); }, standard, true},
        {"help button", [](TSkForm &f) { f.SetHelpButton(true); }, standard | SkinFrame::kbiHelp, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingForm r;
        c.setup(r.form);
        EXPECT_EQ(r.form.SkinForm->borderIcons(), c.icons);
        EXPECT_EQ(r.form.SkinForm->allowResize(), c.resizable);
        for (auto icon : {SkinFrame::kbiClose, SkinFrame::kbiSystemMenu, SkinFrame::kbiMinimize,
                          SkinFrame::kbiMaximize, SkinFrame::kbiHelp})
            EXPECT_EQ(r.form.SkinForm->button(icon)->isVisible(), c.icons.testFlag(icon)) << icon;
    }
    TSkForm dialog;
    dialog.SetDialog(true);
    EXPECT_TRUE(dialog.IsDialog);
    EXPECT_TRUE(dialog.EscClose);
}

TEST(Form, HelpButtonRunsTheHelpActionAtTheCursor) {
    RecordingForm r;
    r.form.SetHelpButton(true);
    r.form.HelpAction = QStringLiteral("html_load*help.htm");
    // The help action reports the cursor position; comparing with QCursor::pos covers a platform
    // that moves the cursor elsewhere.
    QCursor::setPos(321, 123);
    RHelpAction seen;
    r.form.OnAction = [&](const RHelpAction &action) { seen = action; };
    r.form.SkinForm->button(SkinFrame::kbiHelp)->click();
    EXPECT_EQ(seen.Text, QStringLiteral("html_load*help.htm"));
    EXPECT_EQ(seen.Height, 0);
    EXPECT_EQ(QPoint(seen.X, seen.Y), QCursor::pos());
}

TEST(Form, OnlyCtrlAltQRestartsTheProgram) {
    int restarts = 0;
    setProgramRestarter([&] { ++restarts; });
    struct Case {
        Qt::KeyboardModifiers modifiers;
        int key;
        int restarts;
    } cases[] = {
        {Qt::ControlModifier | Qt::AltModifier, Qt::Key_Q, 1},
        {Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier, Qt::Key_Q, 1},
        {Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, Qt::Key_Q, 0},
        {Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_Q, 0},
        {Qt::ControlModifier, Qt::Key_Q, 0},
        {Qt::AltModifier, Qt::Key_Q, 0},
        {Qt::ControlModifier | Qt::AltModifier, Qt::Key_W, 0},
    };
    RecordingForm r;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "modifiers " << int(c.modifiers) << " key " << c.key);
        restarts = 0;
        press(r.form, c.key, c.modifiers);
        EXPECT_EQ(restarts, c.restarts);
    }
    // An empty restarter is put back once the cases are done.
    setProgramRestarter({});
}

TEST(Form, DraggingTheBodyMovesTheWindowOnlyWhenAllowed) {
    struct Case {
        const char *what;
        bool moving, maximized, moves;
    } cases[] = {
        {"moving", true, false, true},
        {"moving off", false, false, false},
        {"maximized", true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingForm r;
        r.form.Moving = c.moving;
        r.form.AddPage();
        auto *label = new QLabel(QStringLiteral("drag me"), r.form.page(0));
        r.form.installDragHandler(label);
        r.form.resize(400, 300);
        r.form.move(50, 60);
        // Maximized before the drag, which must then leave the position alone.
        if (c.maximized) r.form.maximizeOrRestore();
        ASSERT_EQ(r.form.isFrameMaximized(), c.maximized);
        const QPoint before = r.form.pos();
        const QPoint start = label->mapToGlobal(QPoint(5, 5));
        mouse(label, QEvent::MouseButtonPress, start, Qt::LeftButton);
        mouse(label, QEvent::MouseMove, start + QPoint(30, 20), Qt::LeftButton);
        mouse(label, QEvent::MouseButtonRelease, start + QPoint(30, 20), Qt::NoButton);
        // A drag moves the form by the mouse's offset of 30, 20, and only when Moving is on and
        // the form is not maximized.
        EXPECT_EQ(r.form.pos(), c.moves ? before + QPoint(30, 20) : before);
    }
}

TEST(Form, MaximizeEventComesBeforeTheStateChanges) {
    RecordingForm r;
    QList<bool> maximizedWhenCalled;
    // Records the state at call time: false before the button maximizes and true before
    // maximizeOrRestore restores, so the callback runs before the change either way.
    r.form.OnMaximizeClick = [&] { maximizedWhenCalled << r.form.isFrameMaximized(); };
    r.form.SkinForm->button(SkinFrame::kbiMaximize)->click();
    EXPECT_TRUE(r.form.isFrameMaximized());
    r.form.maximizeOrRestore();
    EXPECT_FALSE(r.form.isFrameMaximized());
    EXPECT_EQ(maximizedWhenCalled, (QList<bool>{false, true}));
}

TEST(Form, SizeEventGetsTheClientArea) {
    for (bool hideCaption : {false, true}) {
        SCOPED_TRACE(hideCaption);
        RecordingForm r;
        r.form.setHideCaption(hideCaption);
        QSize reported;
        r.form.OnSizeChanged = [&](int width, int height) { reported = QSize(width, height); };
        r.form.resize(500, 400);
        // Lets the resize reach OnSizeChanged.
        QCoreApplication::processEvents();
        EXPECT_EQ(reported, r.form.clientArea()->size());
        if (hideCaption) EXPECT_EQ(reported, QSize(500, 400));
        else EXPECT_LT(reported.height(), 400 - r.form.SkinForm->height() + 1);
    }
}

TEST(Form, ShowModalReturnsTheResultItClosedWith) {
    TSkForm form;
    // The zero-delay timer fires inside ShowModal's own event loop.
    QTimer::singleShot(0, &form, [&] { form.closeWithResult(7); });
    EXPECT_EQ(form.ShowModal(), 7);
    EXPECT_FALSE(form.isVisible());

    QTimer::singleShot(0, &form, [&] { form.close(); });
    // A plain close, with no result given, yields 0.
    EXPECT_EQ(form.ShowModal(), 0);  // closed otherwise
}

TEST(Form, RegistryAndSystemMenu) {
    const qsizetype before = TSkForm::allForms().size();
    {
        // A TfrmFORM is 783 by 540 and frameless, and it counts in allForms only while it lives.
        TfrmFORM form;
        EXPECT_EQ(TSkForm::allForms().size(), before + 1);
        EXPECT_TRUE(TSkForm::allForms().contains(&form));
        EXPECT_EQ(form.size(), QSize(783, 540));
        EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));

        TSkPopMenu *own = form.SystemMenu;
        ASSERT_NE(own, nullptr);
        TSkPopMenu other;
        form.setSystemMenu(&other);
        EXPECT_EQ(form.SkinForm->systemMenu(), &other);
        // Passing nullptr brings back the form's own system menu.
        form.setSystemMenu(nullptr);
        EXPECT_EQ(form.SkinForm->systemMenu(), own);

        // The window title is mirrored into the skin frame's caption.
        form.setWindowTitle(QStringLiteral("Руководство"));
        EXPECT_EQ(form.SkinForm->caption(), QStringLiteral("Руководство"));
    }
    EXPECT_EQ(TSkForm::allForms().size(), before);
}

}  // namespace
