#pragma once
// TSkForm: every window of the program. A frameless top-level window with
// our own skinned frame (caption bar with the system-menu, minimize,
// maximize, help and close buttons), a page book in which each interpreter
// that builds on the window owns one page, the window's hot keys, Esc
// closing, dragging by the body, a show effect, and the hooks the
// interpreter binds: OnAction (runs action records) and OnSizeChanged.

#include "language/HelpAction.h"
#include "language/SkHotKey.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>
#include <functional>

class QStackedWidget;
class QEventLoop;
class SkinFrame;
class TSkPopMenu;
class ThemeLink;

class TSkForm : public QWidget {
    Q_OBJECT
public:
    explicit TSkForm(QWidget *owner = nullptr);
    ~TSkForm() override;

    // --- settings from the "form" section -------------------------------
    QString Effect;            // show effect name ("effect"); empty = none
    bool EscClose = false;     // Esc closes the window
    bool Moving = false;       // the window can be dragged by its body
    QString StructFile;        // the structure file that describes the window
    QString StartAction;       // run when loading ends
    bool HelpButton = false;
    bool IsDialog = false;
    bool Sizeable = true;
    QFont MessageFont;
    QString MaxShowButtons;    // "name;name;" shown while maximized
    QString MaxHideButtons;    // "name;name;" shown while not maximized
    QColor FormColor;          // page colour; invalid or black = not set
    QString HelpAction;        // run by the caption's help button

    // --- hooks the active interpreter binds ----------------------------
    std::function<void(const RHelpAction &)> OnAction;
    std::function<void(int width, int height)> OnSizeChanged;
    // The frame's maximize event, raised before the frame changes its state.
    std::function<void()> OnMaximizeClick;
    // The frame's resize event (the interpreter stores percent sizes on it).
    std::function<void()> OnFrameResize;

    // --- parts ----------------------------------------------------------
    TSkHotKey HotKeys;
    TSkPopMenu *SystemMenu = nullptr;   // the form's own system menu
    SkinFrame *SkinForm = nullptr;      // caption bar, border buttons, frame state
    QStackedWidget *Pages = nullptr;    // none until the first interpreter loads

    // The area below the caption bar; the page book fills it.
    QWidget *clientArea() const;

    // A page for a new interpreter: the first call creates the page book with
    // one page; later calls append a page named "p" + the page count. The new
    // page becomes current; returns its index.
    int AddPage();
    QWidget *page(int index) const;
    int currentPage() const;           // -1 without a page book
    void setCurrentPage(int index);

    // 'key*action' registered for the current page (-1 without a page book).
    void AddHotKey(const QString &text);

    void SetSizeable(bool value);
    void SetDialog(bool value);
    void SetHelpButton(bool value);
    void setHideCaption(bool hide);                 // no caption bar, no frame
    void setSystemMenu(TSkPopMenu *menu);          // nullptr: back to the form's own
    void setMinimumFrameSize(int width, int height);

    // Frame state (minimize/maximize go through the frame so that the
    // maximize event and the speed buttons that swap with it follow).
    bool isFrameMaximized() const;
    void maximizeOrRestore();
    void minimizeOrRestore();

    // Painting of the frame, suspended while interpreters load.
    void suspendFramePaint();
    void resumeFramePaint();

    // Routes the left-button press on the widget to FormMouseDown (drag to move).
    void installDragHandler(QWidget *widget);
    virtual void FormMouseDown(QWidget *source, const QPoint &globalPos);

    // Modal run: shows the window and returns when it closes, with the
    // modal result set by form_close*N (0 when closed otherwise).
    int ShowModal();
    int ModalResult = 0;
    void closeWithResult(int result);

    // Every TSkForm alive, in creation order (for the state dump and scripts).
    static QList<TSkForm *> allForms();

signals:
    void shownOnce();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Key handling shared by keyPressEvent and the application-wide filter
    // that lets the form see keys before the focused control: hot keys, Esc,
    // Ctrl+Alt+Q. Never consumes the key.
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void StartEffect();

private:
    class Private;
    Private *d;
};

// The plain window of structure files opened by "form_show".
class TfrmFORM : public TSkForm {
    Q_OBJECT
public:
    explicit TfrmFORM(QWidget *owner = nullptr);
};
