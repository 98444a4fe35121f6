#pragma once
// TfrmPreviewForm: the print preview. A page view's page is laid out for the
// printer's paper into a page set, and the pages show here as they will
// print, one or two side by side, at a chosen zoom; from here the reader
// turns pages, switches the page-number header and the paper's orientation,
// and prints. The tool bar and labels come from "struct_print.txt" (every
// object optional but "ScrollBox", which hosts the pages); the page area is
// built in code.

#include "interpreter/SkForm.h"
#include "language/HelpAction.h"

#include <QPointer>
#include <QString>
#include <memory>

class QScrollArea;
class THtmlViewer;
class TMetaFilePrinter;
class TSkComboBox;
class TSkLabel;
class TSkSpeedButton;
class TSkStract;
class PreviewPageBox;

// The zoom list, in the order of its modes (the index is the mode).
extern const char *const kPreviewZoomModes[12];

class TfrmPreviewForm : public TSkForm {
    Q_OBJECT
public:
    // The window the program keeps from its start: builds nothing.
    explicit TfrmPreviewForm(QWidget *owner = nullptr);
    ~TfrmPreviewForm() override;

    // Builds the window for the viewer (not owned, must outlive the window)
    // and lays its page out; cancelled tells whether that first layout was
    // stopped, in which case the window is not to be shown.
    static std::unique_ptr<TfrmPreviewForm> CreatePreview(QWidget *owner, THtmlViewer &viewer, bool &cancelled);

    // The interpreter's unknown words: page navigation, one or two pages,
    // the zoom modes, the mouse modes, the header, orientation, printing.
    void PreviewCommand(const RHelpAction &action);

    void ShowPage(int index);
    void UpdatePageButtons();
    // Asks for a page number (1 to the count) and shows that page.
    void GoToPage();
    void LayoutPages();
    // Lays the page out again; false when that layout was stopped.
    bool BuildPreview();
    void TogglePageNumbers();
    void ToggleOrientation();
    void PrintPages();

    // --- what the window shows (for the state dump) -----------------------
    int pageCount() const;
    int CurrentPage = 0;        // the page on the left, from 0
    double Zoom = 1.0;          // 1 = the paper's real size on this screen
    bool PageNumbers = false;   // the page-number header is printed
    bool PrintZoomMode = false; // clicks change the print scale, not the zoom
    int zoomMode() const;       // the zoom list's index; -1 without a list
    bool twoPages() const;
    int orientation() const;    // 0 portrait, 1 landscape
    double printScale() const;
    // What a click on the page does: "zoom", "drag" or "printZoom".
    QString mouseMode() const;
    TSkStract *stract() const { return m_stract; }
    const TMetaFilePrinter *pages() const { return m_pages.get(); }
    // The left (0) and right (1) page's box.
    QWidget *pageBox(int index) const;
    QScrollArea *scrollBox() const { return m_scroll; }

    // Page i (from 0) painted into a box of the given size, as the box shows it.
    void paintPage(class QPainter &painter, int index, const QSize &box) const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class PreviewPageBox;
    void build(THtmlViewer &viewer, bool &cancelled);
    void findControls();
    TSkSpeedButton *button(const char *word) const;
    bool isDown(const char *word) const;
    void setDown(const char *word, bool down);
    void setZoomMode(int mode);
    void setPageCursor(int cursor);
    void showPrintScale();
    void pageMousePress(class QMouseEvent *event);
    void pageMouseMove(class QMouseEvent *event);
    void pageMouseRelease();

    QPointer<THtmlViewer> m_viewer;
    std::unique_ptr<TMetaFilePrinter> m_pages;
    TSkStract *m_stract = nullptr;  // interpreter of "struct_print.txt"; owned
    QScrollArea *m_scroll = nullptr;
    QWidget *m_pageArea = nullptr;
    PreviewPageBox *m_pageBox = nullptr;
    PreviewPageBox *m_pageBox2 = nullptr;
    TSkComboBox *m_zoomList = nullptr;
    QPointer<TSkLabel> m_numberLabel, m_zoomLabel, m_printZoomLabel;
    QString NumberFormat, ZoomFormat, PrintZoomFormat;
    bool m_dragging = false;
    QPoint m_drag;
};

// The print path of a page view: "Принтер не найден." when the desktop has
// no default printer; otherwise the preview is built, shown modally unless
// its first layout was stopped, and destroyed.
void PreviewHtml(QWidget *owner, THtmlViewer &viewer);

// The print path of one picture file (named relative to the program's
// folder, or absolute): a hidden page view on the window shows the picture
// alone, PreviewHtml runs on it, and the view goes.
void PreviewPictureFile(QWidget *window, const QString &file);

// "html_preview*VIEW": PreviewHtml of the named page view, the window
// owning; and the picture viewer's print path.
void registerPreviewCommand();
