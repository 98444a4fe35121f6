/*
 * Shows a print preview of an html viewer's document: an interpreter loads the window's controls
 * from "struct_print.txt", a TMetaFilePrinter holds the page pictures, and two PreviewPageBox
 * widgets in a scroll area paint the current page and, in two-page mode, the next. Action words
 * the interpreter does not know reach PreviewCommand, which moves between pages, changes zoom and
 * mouse modes, toggles orientation and page numbers, and prints. State lives in the speed buttons'
 * down flags and the zoom list's index, which LayoutPages reads to size and centre the boxes;
 * BuildPreview remakes the pages after orientation, print scale or header change. The free
 * functions at the end open the preview modally for a viewer, a picture file or a grid's lines,
 * and register the html_preview command.
 */
#include "windows/PreviewWindow.h"

#include "views/PrintPaths.h"

#include "base/PathUtils.h"
#include "base/SystemUtils.h"
#include "base/UiServices.h"
#include "controls/SkButtons.h"
#include "controls/SkGrid.h"
#include "controls/SkInputs.h"
#include "controls/SkLabel.h"
#include "interpreter/ControlFamily.h"
#include "interpreter/SkStract.h"
#include "language/SkCommand.h"
#include "paper/PageNumber.h"
#include "toolkit/Cursors.h"
#include "views/HtmlViewer.h"
#include "views/MetaFilePrinter.h"
#include "views/PictureWindow.h"
#include "views/SkHtml.h"
#include "views/SystemPrinter.h"
#include "windows/GoPageWindow.h"
#include "windows/PreviewFormat.h"
#include "windows/PrintStatusWindow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

// Labels of the zoom list in index order: LayoutPages reads 0 as whole page, 1 as page width, 2 as
// manual, and 3 to 11 as kFixedZooms[mode - 3].
const char *const kPreviewZoomModes[12] = {
    "Страница целиком", "По ширине страницы", "Вручную", "25%", "50%", "75%",
    "100%", "125%", "150%", "200%", "300%", "400%",
};

namespace {

// Index of the manual mode; in it LayoutPages uses the Zoom field, which mouse zooming changes.
constexpr int kManualZoom = 2;
// The zooms of the fixed modes 3 to 11.
constexpr double kFixedZooms[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};

// The buttons the window sets up, with the group each belongs to: one group
// each for the mouse modes, one or two pages and the fit modes; the
// switches are groups of their own.
struct ButtonSetup {
    // word finds the button by its action, group becomes its GroupIndex, down is its starting
    // checked state.
    const char *word;
    int group;
    bool down;
};
// Groups 1 to 3 pair the mouse modes, the page counts and the fit modes; num_page, print_zoom and
// orient_page get distinct negative groups; only zoom_page and one_page start down.
constexpr ButtonSetup kGroupedButtons[] = {
    {"zoom_page", 1, true}, {"move_page", 1, false}, {"one_page", 2, true},  {"two_page", 2, false},
    {"fit_page", 3, false}, {"fit_width_page", 3, false}, {"num_page", -3, false}, {"print_zoom", -2, false},
    {"orient_page", -1, false},
};

}  // namespace

// One page of the preview: the page set's picture drawn to the box's size.
class PreviewPageBox : public QWidget {
public:
    // offset 0 is the left box and 1 the right; the box keeps a reference, so the form must
    // outlive it.
    PreviewPageBox(TfrmPreviewForm &form, int offset, QWidget *parent)
        : QWidget(parent), m_form(form), m_offset(offset) {}

protected:
    void paintEvent(QPaintEvent *) override {
        // The right box paints CurrentPage + 1: with CurrentPage 4 the boxes show the fifth and
        // sixth pages.
        const int index = m_form.CurrentPage + m_offset;
        // A right box outside two-page mode paints nothing.
        if (m_offset > 0 && !m_form.twoPages()) return;
        // With no pages, or the right box past the last page, the paper stays blank.
        if (index < 0 || index >= m_form.pageCount()) return;
        QPainter painter(this);
        m_form.paintPage(painter, index, size());
    }
    // Only the left page answers the mouse.
    void mousePressEvent(QMouseEvent *event) override {
        if (m_offset == 0) m_form.pageMousePress(event);
    }
    void mouseMoveEvent(QMouseEvent *event) override {
        if (m_offset == 0) m_form.pageMouseMove(event);
    }
    void mouseReleaseEvent(QMouseEvent *) override {
        if (m_offset == 0) m_form.pageMouseRelease();
    }

private:
    TfrmPreviewForm &m_form;
    int m_offset;  // 0 the left page, 1 the right
};

TfrmPreviewForm::TfrmPreviewForm(QWidget *owner) : TSkForm(owner) {
    setWindowTitle(QStringLiteral("Предварительный просмотр"));
}

TfrmPreviewForm::~TfrmPreviewForm() {
    // The header is the viewer's for printing only while this window lives.
    if (m_viewer) m_viewer->OnPrintHeader = nullptr;
    // The interpreter builds on this window: it goes first.
    delete m_stract;
}

// The form is returned even when cancelled is set, so the caller always owns and frees it and
// shows it only when cancelled is false.
std::unique_ptr<TfrmPreviewForm> TfrmPreviewForm::CreatePreview(QWidget *owner, THtmlViewer &viewer,
                                                                 bool &cancelled) {
    auto form = std::make_unique<TfrmPreviewForm>(owner);
    form->build(viewer, cancelled);
    return form;
}

// Must run once, before the window is shown: later methods rely on m_scroll, the page boxes and
// m_pages as set here.
void TfrmPreviewForm::build(THtmlViewer &viewer, bool &cancelled) {
    m_viewer = &viewer;
    m_pages = std::make_unique<TMetaFilePrinter>(SystemPrinter());
    registerCustomCursors();

    // The description is read from the viewer's resources.
    m_stract = new TSkStract(this, QStringLiteral("struct_print.txt"), &viewer.resources());
    m_stract->LoadStructure();
    m_stract->OnUnknownAction = [this](const RHelpAction &action) { PreviewCommand(action); };

    // The only object the window cannot do without: the interpreter reports
    // its absence, and there is no page area to show.
    m_scroll = qobject_cast<QScrollArea *>(m_stract->GetComponent(QStringLiteral("ScrollBox"), QStringLiteral("scroll_box")));
    // Leaving here leaves the page area, boxes, labels and zoom list null; LayoutPages and
    // showEvent return at once on a null m_scroll.
    if (!m_scroll) {
        cancelled = true;
        return;
    }
    // A scroll area with no content widget gets the page area on its viewport.
    QWidget *host = m_scroll->widget() ? m_scroll->widget() : m_scroll->viewport();
    m_pageArea = new QWidget(host);
    // Starting geometry only; LayoutPages sizes and centres the area and both boxes.
    m_pageArea->setGeometry(0, 0, 553, 353);
    m_pageArea->setAutoFillBackground(true);
    m_pageArea->setBackgroundRole(QPalette::Dark);  // the button-shadow colour
    m_pageBox = new PreviewPageBox(*this, 0, m_pageArea);
    m_pageBox->setGeometry(44, 32, 209, 265);
    m_pageBox2 = new PreviewPageBox(*this, 1, m_pageArea);
    m_pageBox2->setGeometry(260, 32, 209, 265);
    // The right box appears only when LayoutPages finds two-page mode.
    m_pageBox2->hide();
    for (QWidget *box : {static_cast<QWidget *>(m_pageBox), static_cast<QWidget *>(m_pageBox2)}) {
        box->setAutoFillBackground(true);
        box->setBackgroundRole(QPalette::Base);  // the paper: the window colour
    }
    m_pageArea->show();
    m_pageBox->show();

    // cancelled is set when BuildPreview gives false: no viewer or page set, or DoPreview returned
    // true.
    cancelled = !BuildPreview();
    findControls();
    Moving = true;
}

void TfrmPreviewForm::findControls() {
    for (const ButtonSetup &setup : kGroupedButtons)
        if (TSkSpeedButton *found = button(setup.word)) {
            found->GroupIndex = setup.group;
            found->setChecked(setup.down);
        }
    // The page cursor starts as the zoom cursor, matching zoom_page starting down.
    setPageCursor(crZoom);

    // Labels are looked up by name, silently: each one is optional.
    m_stract->ReportErrors = false;
    m_numberLabel = m_stract->Get<TSkLabel>(QStringLiteral("label_number"));
    m_zoomLabel = m_stract->Get<TSkLabel>(QStringLiteral("label_zoom"));
    m_printZoomLabel = m_stract->Get<TSkLabel>(QStringLiteral("label_zoom_print"));
    // Turned back on for every later Get on this interpreter.
    m_stract->ReportErrors = true;
    // What each label says at first is the pattern its numbers go into.
    if (m_numberLabel) NumberFormat = m_numberLabel->text();
    if (m_zoomLabel) ZoomFormat = m_zoomLabel->text();
    if (m_printZoomLabel) PrintZoomFormat = m_printZoomLabel->text();

    // The list is found by its action word, so its own choice arrives in PreviewCommand as "zoom"
    // with no argument.
    m_zoomList = FindComboByAction(*m_stract, QStringLiteral("zoom"));
    if (m_zoomList) {
        m_zoomList->ClearItems();
        // The list's items are replaced by the twelve modes so that its index is the mode
        // LayoutPages expects.
        for (const char *mode : kPreviewZoomModes) m_zoomList->AddItem(QString::fromUtf8(mode), QString());
        m_zoomList->SetReadOnly(true);
        // Page width is the starting mode.
        m_zoomList->setCurrentIndex(1);
    }
    // Print-zoom starts off, matching print_zoom's released state.
    PrintZoomMode = false;
}

// Buttons are looked up on each call, not kept; a missing one gives null and every caller skips
// it.
TSkSpeedButton *TfrmPreviewForm::button(const char *word) const {
    return m_stract ? FindSpButtonByAction(*m_stract, QString::fromLatin1(word), QString()) : nullptr;
}

// A missing button counts as up, so twoPages is false without a two_page button.
bool TfrmPreviewForm::isDown(const char *word) const {
    const TSkSpeedButton *found = button(word);
    return found && found->Down();
}

// Buttons of one group are set together here, so each is set as it is
// told rather than through the group's release rule.
void TfrmPreviewForm::setDown(const char *word, bool down) {
    if (TSkSpeedButton *found = button(word)) found->setChecked(down);
}

void TfrmPreviewForm::setZoomMode(int mode) {
    if (m_zoomList) m_zoomList->setCurrentIndex(mode);
}

// Both boxes share one cursor, one of the custom cursors registered in build.
void TfrmPreviewForm::setPageCursor(int cursor) {
    if (m_pageBox) m_pageBox->setCursor(customCursor(cursor));
    if (m_pageBox2) m_pageBox2->setCursor(customCursor(cursor));
}

QWidget *TfrmPreviewForm::pageBox(int index) const {
    return index == 0 ? static_cast<QWidget *>(m_pageBox) : static_cast<QWidget *>(m_pageBox2);
}

int TfrmPreviewForm::pageCount() const { return m_pages ? m_pages->pageCount() : 0; }

// -1 without a zoom list, the same value as a list with nothing chosen.
int TfrmPreviewForm::zoomMode() const { return m_zoomList ? m_zoomList->currentIndex() : -1; }

bool TfrmPreviewForm::twoPages() const { return isDown("two_page"); }

int TfrmPreviewForm::orientation() const { return m_pages ? m_pages->orientation() : 0; }

// The print-zoom flag wins over the buttons: zoom_page is held down while it is on.
QString TfrmPreviewForm::mouseMode() const {
    if (PrintZoomMode) return QStringLiteral("printZoom");
    return isDown("move_page") ? QStringLiteral("drag") : QStringLiteral("zoom");
}

// Without a viewer the print scale reads as 1, which the label shows as 100%.
double TfrmPreviewForm::printScale() const { return m_viewer ? m_viewer->PrintScale : 1.0; }

void TfrmPreviewForm::PreviewCommand(const RHelpAction &action) {
    const TSkCommand command(action.Text);
    const QString word = command.FirstWord();
    if (word == QLatin1String("zoom")) {
        // A button may name the mode ("zoom*6" is 100 %); the list's own
        // choice carries none.
        const QStringList args = command.Commands.first().Args;
        if (!args.isEmpty() && m_zoomList) {
            bool ok = false;
            const int mode = args.first().toInt(&ok);
            if (ok && mode >= 0 && mode < m_zoomList->count()) setZoomMode(mode);
        }
        // Twice: the first layout may bring scroll bars in or take them
        // away, which changes the room the fit modes fit into.
        LayoutPages();
        LayoutPages();
    } else if (word == QLatin1String("print")) {
        PrintPages();
    } else if (word == QLatin1String("orient_page")) {
        ToggleOrientation();
    } else if (word == QLatin1String("first_page")) {
        ShowPage(0);
        UpdatePageButtons();
    } else if (word == QLatin1String("prev_page")) {
        // Prev stops at the first page; next and last leave the bounds to ShowPage.
        ShowPage(qMax(0, CurrentPage - 1));
        UpdatePageButtons();
    } else if (word == QLatin1String("next_page")) {
        ShowPage(CurrentPage + 1);
        UpdatePageButtons();
    } else if (word == QLatin1String("last_page")) {
        // With no pages this asks for -1, which ShowPage turns into 0.
        ShowPage(pageCount() - 1);
        UpdatePageButtons();
    } else if (word == QLatin1String("goto_page")) {
        GoToPage();
    } else if (word == QLatin1String("zoom_page") || word == QLatin1String("move_page")) {
        const bool zoom = word == QLatin1String("zoom_page");
        // The mouse modes exclude each other, and either one leaves print-zoom.
        setPageCursor(zoom ? crZoom : crHandOpened);
        setDown("zoom_page", zoom);
        setDown("move_page", !zoom);
        setDown("print_zoom", false);
        PrintZoomMode = false;
    } else if (word == QLatin1String("one_page") || word == QLatin1String("two_page")) {
        const bool two = word == QLatin1String("two_page");
        // The fit modes show one page: two pages keep the zoom they have.
        if (m_zoomList) {
            // Dropping to manual first keeps the last layout's zoom as the manual Zoom, so a fit
            // zoom in use is not lost.
            setZoomMode(kManualZoom);
            LayoutPages();
            LayoutPages();
        }
        setDown("fit_page", false);
        setDown("fit_width_page", false);
        setDown("two_page", two);
        setDown("one_page", !two);
        // Laid out once more so the right box is shown or hidden for the new page count.
        LayoutPages();
    } else if (word == QLatin1String("fit_page") || word == QLatin1String("fit_width_page")) {
        const bool whole = word == QLatin1String("fit_page");
        setDown("fit_page", whole);
        setDown("fit_width_page", !whole);
        setDown("two_page", false);
        // Whole page is list mode 0 and page width mode 1; both leave two-page mode.
        setZoomMode(whole ? 0 : 1);
        LayoutPages();
        LayoutPages();
    } else if (word == QLatin1String("print_zoom")) {
        // Each press flips print-zoom and puts zoom_page down and move_page up, so leaving it
        // returns to plain zoom.
        PrintZoomMode = !PrintZoomMode;
        setDown("print_zoom", PrintZoomMode);
        setDown("zoom_page", true);
        setDown("move_page", false);
        setPageCursor(crZoom);
    } else if (word == QLatin1String("num_page")) {
        TogglePageNumbers();
    } else {
        // Any other word is shown as a message with the action's whole text.
        uiServices().showMessage(action.Text);
    }
}

void TfrmPreviewForm::ShowPage(int index) {
    const int count = pageCount();
    // For count 5, index 7 sets CurrentPage to 4 and calls itself once with 4, which takes the
    // else branch; with count 0 CurrentPage is 0 and the label gets 1 and 0.
    if (index + 1 > count) {
        // Beyond the last page: the last page (the first when there is none).
        CurrentPage = qMax(0, count - 1);
        if (count > 0 && index != CurrentPage) {
            ShowPage(CurrentPage);
            UpdatePageButtons();
            return;
        }
    } else {
        CurrentPage = qMax(0, index);
    }
    // The label gets the page from 1 and the count, e.g. {3, 12}.
    if (m_numberLabel) m_numberLabel->setText(FormatNumbers(NumberFormat, {double(CurrentPage + 1), double(count)}));
    // Both boxes repaint, since each reads CurrentPage when it paints.
    if (m_pageBox) m_pageBox->update();
    if (m_pageBox2) m_pageBox2->update();
}

void TfrmPreviewForm::GoToPage() {
    const int page = TGoPageForm::AskPage(this, CurrentPage + 1, pageCount());
    // The dialog counts from 1 and answers 0 on cancel, so 0 keeps the page and any other answer
    // is shifted down by one.
    if (page == 0) return;
    ShowPage(page - 1);
    UpdatePageButtons();
}

void TfrmPreviewForm::UpdatePageButtons() {
    const int count = pageCount();
    // On page 1 of 3 next and last are on, prev and first off; goto needs at least two pages.
    const bool next = CurrentPage + 1 < count, prev = CurrentPage > 0;
    const std::pair<const char *, bool> states[] = {
        {"next_page", next}, {"prev_page", prev}, {"first_page", prev}, {"last_page", next}, {"goto_page", count > 1},
    };
    for (const auto &[word, enabled] : states)
        if (TSkSpeedButton *found = button(word)) found->setEnabled(enabled);
}

void TfrmPreviewForm::LayoutPages() {
    if (!m_scroll || !m_pages) return;
    TSkSpeedButton *one = button("one_page"), *two = button("two_page");
    if (one && two) {
        // After this one of the page-count buttons is down; with neither down it picks one page.
        if (!one->Down() && !two->Down()) one->setChecked(true);
        // In one-page mode the fit buttons follow the list: mode 0 presses fit_page, mode 1
        // fit_width_page, any other releases both.
        if (m_zoomList && button("fit_page") && button("fit_width_page") && !two->Down()) {
            const int mode = m_zoomList->currentIndex();
            setDown("fit_page", mode == 0);
            setDown("fit_width_page", mode == 1);
        }
    }

    // Boxes are sized in screen pixels: ppi is the window's logical dots per inch, and the paper
    // in inches is its printer pixels over the printer's resolution.
    const double ppi = logicalDpiX();
    const QSize paper = m_pages->paperSize();
    const double paperWidth = double(paper.width()) / m_pages->pixelsPerInchX();    // inches
    const double paperHeight = double(paper.height()) / m_pages->pixelsPerInchY();
    const QSize client = m_scroll->viewport()->size();
    // 20 pixels of margin are kept: a 620-pixel viewport at 96 ppi with 8.5-inch paper gives (600
    // / 96) / 8.5, about 0.735.
    const double fitWidth = (client.width() - 20) / ppi / paperWidth;
    // Whole page takes the smaller of the height fit and the width fit, so the sheet fits both
    // ways.
    const double fitPage = qMin((client.height() - 20) / ppi / paperHeight, fitWidth);

    double zoom = fitPage;
    if (m_zoomList) {
        // A list with nothing chosen falls back to whole page.
        if (m_zoomList->currentIndex() == -1) m_zoomList->setCurrentIndex(0);
        const int mode = m_zoomList->currentIndex();
        // Mode 2 keeps the Zoom of the last layout; modes 3 to 11 take kFixedZooms, so mode 6
        // gives 1.0; any higher index gives 1.0 too.
        if (mode == 0) zoom = fitPage;
        else if (mode == 1) zoom = fitWidth;
        else if (mode == kManualZoom) zoom = Zoom;
        else if (mode - 3 < int(std::size(kFixedZooms))) zoom = kFixedZooms[mode - 3];
        else zoom = 1.0;
        // The fit modes force one-page mode.
        if (mode == 0 || mode == 1) {
            setDown("one_page", true);
            setDown("two_page", false);
        }
    }

    // At zoom 1 the box has the paper's real size on screen: 11-inch paper at 96 ppi is 1056
    // pixels high.
    const int height = int(ppi * zoom * paper.height() / m_pages->pixelsPerInchY());
    const int width = int(ppi * zoom * paper.width() / m_pages->pixelsPerInchX());
    const bool showTwo = twoPages();
    // A set m_scroll means build made both boxes as well, so they are used unchecked.
    m_pageBox->resize(width, height);
    m_pageBox2->setVisible(showTwo);
    if (showTwo) m_pageBox2->resize(width, height);

    // Each page takes its width plus a 20-pixel gap.
    int total = width + 20;
    if (showTwo) total += width + 20;
    // The area is at least the viewport less one pixel: a smaller page is centred in it, a larger
    // one grows the area past it.
    const int areaHeight = qMax(height + 20, client.height() - 1);
    const int areaWidth = qMax(total, client.width() - 1);
    m_pageArea->resize(areaWidth, areaHeight);
    // Pages that fill the area sit 10 pixels from its edge; otherwise they are centred, e.g. an
    // 800-wide area and one 400-wide page give left 400 - 200 = 200.
    const int top = height + 20 < areaHeight ? areaHeight / 2 - height / 2 : 10;
    const int left = total < areaWidth ? areaWidth / 2 - (total - 20) / 2 : 10;
    m_pageBox->move(left, top);
    // The right box is moved even when hidden, so it is in place when two-page mode shows it.
    m_pageBox2->move(left + width + 20, top);

    // Kept as the zoom that manual mode and the next mouse zoom start from.
    Zoom = zoom;
    // The label gets the zoom as percent with a "%" appended: 0.735 is formatted as 73.5.
    if (m_zoomLabel) m_zoomLabel->setText(FormatNumbers(ZoomFormat, {zoom * 100}) + QLatin1Char('%'));
}

// Remakes every page picture from the viewer through a status window; false without a viewer or
// page set, or when DoPreview returns true.
bool TfrmPreviewForm::BuildPreview() {
    if (!m_viewer || !m_pages) return false;
    TPrnStatusForm status(this, MessageFont);
    return !status.DoPreview(*m_viewer, *m_pages);
}

void TfrmPreviewForm::paintPage(QPainter &painter, int index, const QSize &box) const {
    // The sheet mapped onto the box; the page's picture (96-dpi units from
    // the printable area's corner) placed where the printer puts it.
    const QSize paper = m_pages->paperSize();
    // An empty paper size would divide by zero in the scaling below, so nothing is drawn.
    if (paper.isEmpty()) return;
    const QPoint offset = m_pages->printableOffset();
    // Painter transforms compose, so a picture point is first scaled from 96-dpi units to printer
    // pixels, then shifted by the printable offset, then scaled to the box.
    painter.scale(double(box.width()) / paper.width(), double(box.height()) / paper.height());
    painter.translate(offset);
    painter.scale(m_pages->pixelsPerInchX() / 96.0, m_pages->pixelsPerInchY() / 96.0);
    painter.drawPicture(0, 0, m_pages->page(index));
}

// Shows the print size as percent: a PrintScale of 1.25 reads 80%.
void TfrmPreviewForm::showPrintScale() {
    if (m_printZoomLabel)
        m_printZoomLabel->setText(FormatNumbers(PrintZoomFormat, {100 / printScale()}) + QLatin1Char('%'));
}

void TfrmPreviewForm::TogglePageNumbers() {
    PageNumbers = !PageNumbers;
    setDown("num_page", PageNumbers);
    if (!m_viewer) return;
    // The header holds a QPointer, so if the viewer is gone it draws numbers at scale 1 instead of
    // reading the viewer.
    if (PageNumbers) {
        QPointer<THtmlViewer> viewer = m_viewer;
        m_viewer->OnPrintHeader = [viewer](QPainter &canvas, int page, int width, int, bool &) {
            DrawPageNumber(canvas, page, width, viewer ? viewer->PrintScale : 1.0);
        };
    } else {
        m_viewer->OnPrintHeader = nullptr;
    }
    // The pages are remade with or without numbers, and the current page is kept unless the new
    // count is smaller.
    BuildPreview();
    ShowPage(qMin(CurrentPage, qMax(0, pageCount() - 1)));
}

void TfrmPreviewForm::ToggleOrientation() {
    TSkSpeedButton *orient = button("orient_page");
    if (!orient || !m_pages) return;
    // The button follows the orientation setOrientation returns, not the one asked for.
    const int taken = m_pages->setOrientation(m_pages->orientation() == 0 ? 1 : 0);
    orient->setChecked(taken == 1);
    // A failed rebuild leaves the layout and page as they were.
    if (!BuildPreview()) return;
    LayoutPages();
    ShowPage(qMin(CurrentPage, qMax(0, pageCount() - 1)));
    UpdatePageButtons();
}

void TfrmPreviewForm::PrintPages() {
    if (!m_viewer) return;
    QPrinter &printer = SystemPrinter();
    PrintDialogRequest request;
    request.printer = &printer;
    request.minPage = 1;
    // The dialog allows pages 1 to 9999 and proposes the whole preview, 1 to the page count.
    request.maxPage = 9999;
    request.fromPage = 1;
    request.toPage = pageCount();
    if (!uiServices().printDialog(request)) return;
    // ApplyPrintAnswer turns the dialog's answer into the first and last pages to print.
    const ChosenPages pages = ApplyPrintAnswer(printer, request);
    PrintOutcome outcome;
    TPrnStatusForm status(this, MessageFont);
    status.DoPrint(*m_viewer, printer, pages.first, pages.last, outcome);
    // Only a failure is reported; other outcomes pass silently.
    if (outcome.result == PrintOutcome::Failed) uiServices().showMessage(outcome.error);
}

void TfrmPreviewForm::pageMousePress(QMouseEvent *event) {
    const bool left = event->button() == Qt::LeftButton, right = event->button() == Qt::RightButton;
    if (PrintZoomMode && button("print_zoom")) {
        if (!m_viewer) return;
        const double percent = 100 / m_viewer->PrintScale;
        bool changed = false;
        // Right click multiplies PrintScale by 1.25 while above 50%, left divides it while below
        // 150%: from 100%, right gives 80% and left 125%.
        if (right && percent > 50) {
            m_viewer->PrintScale *= 1.25;
            changed = true;
        } else if (left && percent < 150) {
            m_viewer->PrintScale /= 1.25;
            changed = true;
        }
        if (changed) {
            // Only a real change remakes the pages; the label is refreshed either way.
            BuildPreview();
            UpdatePageButtons();
            ShowPage(CurrentPage);
        }
        showPrintScale();
        return;
    }
    // The view's mouse modes need the print-zoom switch to tell them apart
    // from it: without that button a click does nothing.
    if (!button("print_zoom")) return;
    if (isDown("zoom_page")) {
        // The clicked point as a fraction of the page, so it can be brought back to the middle of
        // the view once the page is resized.
        const double fx = double(event->position().x()) / m_pageBox->width();
        const double fy = double(event->position().y()) / m_pageBox->height();
        // Zoom grows only while below 20 and shrinks only while above 0.1, by 1.25 each click.
        if (left && Zoom < 20) Zoom *= 1.25;
        else if (right && Zoom > 0.1) Zoom /= 1.25;
        // A mouse zoom puts the list on manual so the next layout keeps Zoom.
        setZoomMode(kManualZoom);
        LayoutPages();
        // A click at fx 0.5 on a page now 1000 wide in a 600-wide scroll area sets the bar to 500
        // - 300 = 200.
        m_scroll->horizontalScrollBar()->setValue(int(m_pageBox->width() * fx) - m_scroll->width() / 2);
        m_scroll->verticalScrollBar()->setValue(int(m_pageBox->height() * fy) - m_scroll->height() / 2);
    } else if (isDown("move_page")) {
        // Dragging runs from this press to the release, with the closed-hand cursor meanwhile.
        m_dragging = true;
        m_drag = event->position().toPoint();
        setPageCursor(crHandClosed);
    }
}

void TfrmPreviewForm::pageMouseMove(QMouseEvent *event) {
    if (!m_dragging) return;
    // The point grabbed stays under the pointer.
    const QPoint at = event->position().toPoint();
    QScrollBar *h = m_scroll->horizontalScrollBar(), *v = m_scroll->verticalScrollBar();
    // The pointer's offset from the grabbed point moves the bars the opposite way: 10 pixels right
    // lowers the horizontal value by 10.
    h->setValue(h->value() + m_drag.x() - at.x());
    v->setValue(v->value() + m_drag.y() - at.y());
}

void TfrmPreviewForm::pageMouseRelease() {
    if (!m_dragging) return;
    m_dragging = false;
    setPageCursor(crHandOpened);
}

void TfrmPreviewForm::showEvent(QShowEvent *event) {
    TSkForm::showEvent(event);
    if (!m_scroll) return;
    // Twice: the first layout may bring in the scroll bar that narrows the
    // room the page width fits into.
    LayoutPages();
    LayoutPages();
    // Each showing starts on the first page with the buttons and print-scale label brought up to
    // date.
    ShowPage(0);
    UpdatePageButtons();
    showPrintScale();
}

void TfrmPreviewForm::resizeEvent(QResizeEvent *event) {
    TSkForm::resizeEvent(event);
    // Every resize lays out again, since the fit zooms depend on the viewport's size.
    LayoutPages();
}

void TfrmPreviewForm::closeEvent(QCloseEvent *event) {
    // The printer is left in portrait for the next print, and the viewer
    // without the header.
    if (m_pages && m_pages->orientation() == 1) {
        m_pages->setOrientation(0);
        BuildPreview();
    }
    if (m_viewer) m_viewer->OnPrintHeader = nullptr;
    TSkForm::closeEvent(event);
}

// Opens a modal preview for the viewer unless PrinterMissing returns true; the form is freed on
// return.
void PreviewHtml(QWidget *owner, THtmlViewer &viewer) {
    if (PrinterMissing(QStringLiteral("Принтер не найден."))) return;
    bool cancelled = false;
    std::unique_ptr<TfrmPreviewForm> form = TfrmPreviewForm::CreatePreview(owner, viewer, cancelled);
    // A cancelled build is never shown; the unique_ptr frees the form either way.
    if (!cancelled) form->ShowModal();
}

void PreviewPictureFile(QWidget *window, const QString &file) {
    auto *view = new TSkHtml(window);
    view->hide();
    // The picture's path is resolved against the program's folder and shown in a hidden page view
    // that lives only for the preview.
    view->ShowPicture(GetExeDir(), ResolvePath(file, GetExeDir()));
    PreviewHtml(window, *view->Viewer);
    delete view;
}

void registerPreviewCommand() {
    // Picture previews asked for through OnPreviewPicture go through PreviewHtml.
    OnPreviewPicture = [](QWidget *owner, THtmlViewer &viewer) { PreviewHtml(owner, viewer); };
    // A grid prints from a hidden page view in its container, in the font
    // of its cells.
    TSkGrid::OnPrintLines = [](QWidget *owner, const QStringList &lines, const QFont &font) {
        auto *view = new TSkHtml(owner);
        view->hide();
        view->SetFontKey(QStringLiteral("font_name"), font.family());
        view->SetFontKey(QStringLiteral("font_size"), QString::number(font.pointSize()));
        view->LoadStrings(lines);
        // The preview belongs to the grid's top window, not to the hidden view.
        PreviewHtml(owner->window(), *view->Viewer);
        delete view;
    };
    // html_preview's first argument names the view; when it does not find a TSkHtml nothing
    // happens.
    RegisterCommand(QStringLiteral("html_preview"), [](CommandCall &c) {
        if (auto *view = qobject_cast<TSkHtml *>(c.sk.GetComponent(c.a1, QStringLiteral("html"))))
            PreviewHtml(c.sk.Form, *view->Viewer);
    });
}
