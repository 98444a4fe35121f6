// The print preview of a long page: the print path's printer check and modal
// run, page navigation at both ends, one or two pages, the zoom modes in
// their order, the page-number header reaching paper, orientation, and
// printing a range from the preview.

#include "controls/SkButtons.h"
#include "controls/SkInputs.h"
#include "controls/SkLabel.h"
#include "interpreter/SkStract.h"
#include "support/PdfTools.h"
#include "views/HtmlFixture.h"
#include "views/MetaFilePrinter.h"
#include "views/SystemPrinter.h"
#include "windows/GoPageWindow.h"
#include "windows/PreviewWindow.h"
#include "windows/PrintStatusWindow.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QScrollArea>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The preview's form description, written as struct_print.txt: a toolbar of speed buttons each
// bound to an action word, labels for print zoom, page number and view zoom whose captions hold %d
// placeholders, a zoom list bound to "zoom", and the ScrollBox the pages are laid in.
const char *kPrintDescription =
    "[print]\n"
    "type=form\n"
    "width=700\n"
    "height=500\n"
    "[tools]\n"
    "type=panel\n"
    "align=top\n"
    "height=40\n"
    "[b_first]\ntype=sp_button\nmaster=tools\nleft=0\nwidth=30\nheight=30\naction=first_page\n"
    "[b_prev]\ntype=sp_button\nmaster=tools\nleft=30\nwidth=30\nheight=30\naction=prev_page\n"
    "[b_next]\ntype=sp_button\nmaster=tools\nleft=60\nwidth=30\nheight=30\naction=next_page\n"
    "[b_last]\ntype=sp_button\nmaster=tools\nleft=90\nwidth=30\nheight=30\naction=last_page\n"
    "[b_goto]\ntype=sp_button\nmaster=tools\nleft=120\nwidth=30\nheight=30\naction=goto_page\n"
    "[b_one]\ntype=sp_button\nmaster=tools\nleft=150\nwidth=30\nheight=30\naction=one_page\n"
    "[b_two]\ntype=sp_button\nmaster=tools\nleft=180\nwidth=30\nheight=30\naction=two_page\n"
    "[b_fit]\ntype=sp_button\nmaster=tools\nleft=210\nwidth=30\nheight=30\naction=fit_page\n"
    "[b_fitw]\ntype=sp_button\nmaster=tools\nleft=240\nwidth=30\nheight=30\naction=fit_width_page\n"
    "[b_num]\ntype=sp_button\nmaster=tools\nleft=270\nwidth=30\nheight=30\naction=num_page\n"
    "[b_orient]\ntype=sp_button\nmaster=tools\nleft=300\nwidth=30\nheight=30\naction=orient_page\n"
    "[b_zoom]\ntype=sp_button\nmaster=tools\nleft=0\ntop=30\nwidth=30\nheight=10\naction=zoom_page\n"
    "[b_move]\ntype=sp_button\nmaster=tools\nleft=30\ntop=30\nwidth=30\nheight=10\naction=move_page\n"
    "[b_print_zoom]\ntype=sp_button\nmaster=tools\nleft=60\ntop=30\nwidth=30\nheight=10\naction=print_zoom\n"
    "[label_zoom_print]\ntype=label\nmaster=tools\nleft=90\ntop=30\nwidth=60\nheight=10\ncaption=%d\n"
    "[zoom_list]\ntype=combo_box\nmaster=tools\nleft=340\nwidth=150\nheight=24\naction=zoom\n"
    "[label_number]\ntype=label\nmaster=tools\nleft=500\nwidth=120\nheight=20\ncaption=Страница %d из %d\n"
    "[label_zoom]\ntype=label\nmaster=tools\nleft=620\nwidth=60\nheight=20\ncaption=%d\n"
    "[ScrollBox]\n"
    "type=scroll_box\n"
    "align=client\n";

class PreviewWindow : public HtmlFixture {
protected:
    void SetUp() override {
        // The base fixture supplies the folder, form, html view, recording UI and fake system used
        // below.
        HtmlFixture::SetUp();
        // If the base setup already failed there is no view to load into, so the rest is skipped.
        if (HasFatalFailure()) return;
        // A printer is named so the print path goes on; tests that check the no-printer case clear
        // it and set it back.
        system.printer = QStringLiteral("office");
        // Written in Cp1251 because the page-number caption is Cyrillic.
        dir.write(QStringLiteral("struct_print.txt"), Cp1251::encode(QString::fromUtf8(kPrintDescription)));
        // The long page, so the preview has several pages to turn through.
        ASSERT_TRUE(view->LoadFile(QStringLiteral("pages\\b.htm")));
        // The system printer's orientation outlives each test; starting every test in portrait
        // keeps page counts comparable and lets the landscape test check that closing gives
        // portrait back.
        SystemPrinter().setPageOrientation(QPageLayout::Portrait);
    }

    // A preview of the long page, shown but not run modally, so the test
    // drives it step by step.
    std::unique_ptr<TfrmPreviewForm> open() {
        // Starts true, so the check afterwards shows that CreatePreview cleared it.
        bool cancelled = true;
        auto preview = TfrmPreviewForm::CreatePreview(form.get(), *view->Viewer, cancelled);
        EXPECT_FALSE(cancelled);
        // A fixed size makes the fit zoom modes give the same zooms on every run.
        preview->resize(700, 500);
        preview->show();
        return preview;
    }
    // Runs an action text through the preview's interpreter, the same path a button or list uses.
    static void run(TfrmPreviewForm &preview, const QString &action) { preview.stract()->RunActionText(action); }
    static TSkSpeedButton *button(TfrmPreviewForm &preview, const char *word) {
        // The button found by its action word, with an empty second argument; callers use it
        // without a null check.
        return FindSpButtonByAction(*preview.stract(), QString::fromLatin1(word), QString());
    }
    static QString label(TfrmPreviewForm &preview, const char *name) {
        auto *found = preview.stract()->Get<TSkLabel>(QString::fromLatin1(name));
        // A missing label gives "(none)", which fails the comparison instead of crashing.
        return found ? found->text() : QStringLiteral("(none)");
    }
    // A press and release of the button in the left page's middle.
    static void clickPage(TfrmPreviewForm &preview, Qt::MouseButton button) {
        // The left page's box; the events go to it directly and synchronously, so the zoom has
        // changed once this returns.
        QWidget *box = preview.pageBox(0);
        const QPointF at(box->width() / 2.0, box->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        // The release carries no buttons still held, as a real release would.
        QMouseEvent release(QEvent::MouseButtonRelease, at, box->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box, &release);
    }
    QString pdfName() const { return dir.path() + QStringLiteral("preview.pdf"); }

    // Runs the job on the preview once it runs modally (its layout lets
    // events through before), then closes it. Watches while the timer lives.
    static std::unique_ptr<QTimer> whenPreviewRuns(std::function<void(TfrmPreviewForm &)> job) {
        // Ticks every 10 ms and stops at the first modal preview, so the job runs once; the caller
        // must keep the returned timer alive across the call that opens the preview.
        auto watch = std::make_unique<QTimer>();
        watch->setInterval(10);
        QTimer *timer = watch.get();
        QObject::connect(timer, &QTimer::timeout, [timer, job] {
            auto *shown = qobject_cast<TfrmPreviewForm *>(QApplication::activeModalWidget());
            if (!shown) return;
            timer->stop();
            job(*shown);
            shown->close();
        });
        watch->start();
        return watch;
    }
};

TEST_F(PreviewWindow, ThePrintPathNeedsAPrinterAndRunsThePreviewModally) {
    // With no printer the preview is never built, and the only sign is the message.
    system.printer.clear();
    PreviewHtml(form.get(), *view->Viewer);
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Принтер не найден.")});

    system.printer = QStringLiteral("office");
    QString caption;
    int pages = -1;
    const auto watch = whenPreviewRuns([&](TfrmPreviewForm &shown) {
        caption = shown.windowTitle();
        pages = shown.pageCount();
    });
    PreviewHtml(form.get(), *view->Viewer);
    EXPECT_EQ(caption, QStringLiteral("Предварительный просмотр"));
    // The preview shows as many pages as the viewer counts for the system printer.
    EXPECT_EQ(pages, view->Viewer->NumPrinterPages(SystemPrinter()));
    // Destroyed after its run.
    for (QObject *child : form->children()) EXPECT_EQ(qobject_cast<TfrmPreviewForm *>(child), nullptr);
    // Only the no-printer message from the first call; the modal run added none.
    EXPECT_EQ(ui.messages.size(), 1) << ui.messages.join(" | ").toStdString();
}

// A picture another program asks to print is previewed alone, on a hidden
// page view of the window that goes once the preview closes; without a
// printer the reader is told and no view is left behind.
TEST_F(PreviewWindow, APictureFileIsPreviewedAloneOnAHiddenViewThatGoesAfterwards) {
    dir.write(QStringLiteral("pics/wide.png"), pngOf(300, 120, Qt::darkCyan));
    // Counts html views under the form, so the hidden view the picture preview adds can be seen
    // coming and going.
    const auto views = [&] { return form->findChildren<TSkHtml *>().size(); };
    const qsizetype before = views();
    // Without a printer the message is shown and no view is created, so the count stays the same.
    system.printer.clear();
    PreviewPictureFile(form.get(), QStringLiteral("pics\\wide.png"));
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Принтер не найден.")});
    EXPECT_EQ(views(), before);

    system.printer = QStringLiteral("office");
    int pages = -1;
    bool hiddenView = false;
    QImage sheet(816, 1056, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    const auto watch = whenPreviewRuns([&](TfrmPreviewForm &shown) {
        pages = shown.pageCount();
        const QList<TSkHtml *> now = form->findChildren<TSkHtml *>();
        // During the preview there is exactly one more view, and a hidden one.
        hiddenView = now.size() == before + 1 && std::any_of(now.begin(), now.end(), [](TSkHtml *v) {
                         return v->isHidden();
                     });
        QPainter painter(&sheet);
        // The preview's first page is painted onto the white sheet while the preview is still
        // open.
        shown.paintPage(painter, 0, sheet.size());
    });
    PreviewPictureFile(form.get(), QStringLiteral("pics\\wide.png"));
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(hiddenView);
    int picturePixels = 0;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) picturePixels += sheet.pixelColor(x, y) == QColor(Qt::darkCyan);
    // The whole picture, at about its size on paper.
    EXPECT_GT(picturePixels, 300 * 120 / 2);
    EXPECT_LT(picturePixels, 300 * 120 * 2);
    // After the preview closes, the hidden view is gone.
    EXPECT_EQ(views(), before);
    EXPECT_EQ(ui.messages.size(), 1) << ui.messages.join(" | ").toStdString();
}

TEST_F(PreviewWindow, PagesTurnWithinTheDocumentAndTheButtonsFollow) {
    auto preview = open();
    const int count = preview->pageCount();
    ASSERT_GE(count, 3);
    const auto of = [&](int page) { return QStringLiteral("Страница %1 из %2").arg(page).arg(count); };
    EXPECT_EQ(preview->CurrentPage, 0);
    EXPECT_EQ(label(*preview, "label_number"), of(1));

    struct Step {
        const char *word;
        int page;  // from 0
    };
    // Turning before the first page or past the last leaves the page where it is: prev at 0 stays
    // 0, next at count − 1 stays count − 1.
    const Step steps[] = {
        {"prev_page", 0}, {"next_page", 1}, {"next_page", 2}, {"last_page", count - 1},
        {"next_page", count - 1}, {"prev_page", count - 2}, {"first_page", 0},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.word);
        run(*preview, QString::fromLatin1(step.word));
        EXPECT_EQ(preview->CurrentPage, step.page);
        EXPECT_EQ(label(*preview, "label_number"), of(step.page + 1));
        // The first and previous buttons are off only on the first page, next and last only on the
        // last; go-to stays on.
        const bool atFirst = step.page == 0, atLast = step.page == count - 1;
        EXPECT_EQ(button(*preview, "prev_page")->isEnabled(), !atFirst);
        EXPECT_EQ(button(*preview, "first_page")->isEnabled(), !atFirst);
        EXPECT_EQ(button(*preview, "next_page")->isEnabled(), !atLast);
        EXPECT_EQ(button(*preview, "last_page")->isEnabled(), !atLast);
        EXPECT_TRUE(button(*preview, "goto_page")->isEnabled());
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").toStdString();
}

TEST_F(PreviewWindow, TheGoToPageDialogShowsTheChosenPageWithinTheCount) {
    auto preview = open();
    const int count = preview->pageCount();
    ASSERT_GE(count, 3);
    struct Case {
        int typed;       // put into the number
        const char *button;
        int page;        // shown after, from 0
    };
    // The page carries over from case to case: 3 and OK goes to index 2; Cancel keeps 2; count + 5
    // is held to count by the spin box's maximum, giving the last index; 1 and OK goes back to 0.
    const Case cases[] = {{3, "OKBtn", 2}, {1, "CancelBtn", 2}, {count + 5, "OKBtn", count - 1}, {1, "OKBtn", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        int maximum = -1, proposed = -1;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<TGoPageForm *>(QApplication::activeModalWidget());
            if (!dialog) return;
            watch.stop();
            // Read before typing: the dialog offers the page count as maximum and the current
            // page, counted from 1, as its value.
            maximum = dialog->PageNum->maximum();
            proposed = dialog->PageNum->value();
            dialog->PageNum->setValue(c.typed);
            dialog->findChild<QPushButton *>(QString::fromLatin1(c.button))->click();
        });
        watch.start();
        const int before = preview->CurrentPage;
        run(*preview, QStringLiteral("goto_page"));
        EXPECT_EQ(maximum, count);
        EXPECT_EQ(proposed, before + 1);
        EXPECT_EQ(preview->CurrentPage, c.page);
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").toStdString();
}

TEST_F(PreviewWindow, ClicksZoomTheViewOrInPrintZoomModeThePrintWithinItsLimits) {
    // Zoom mode: left in, right out, the list at "Вручную".
    auto preview = open();
    // Mode 6 is 100 percent; a left click multiplies the view zoom by 1.25 and a right click
    // divides by it: 1.0 → 1.25 → 1.0 → 0.8, with the list moved to manual.
    run(*preview, QStringLiteral("zoom*6"));
    clickPage(*preview, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(preview->Zoom, 1.25);
    EXPECT_EQ(preview->zoomMode(), 2);
    clickPage(*preview, Qt::RightButton);
    clickPage(*preview, Qt::RightButton);
    EXPECT_DOUBLE_EQ(preview->Zoom, 0.8);
    EXPECT_EQ(preview->mouseMode(), QStringLiteral("zoom"));

    // Print-zoom mode: the print scale moves by 1.25 while the percentage
    // is inside 50-150, and the page is laid out again.
    run(*preview, QStringLiteral("print_zoom"));
    EXPECT_EQ(preview->mouseMode(), QStringLiteral("printZoom"));
    const int pagesAtNormal = preview->pageCount();
    struct Step {
        Qt::MouseButton button;
        double scale;
    };
    const Step steps[] = {
        {Qt::LeftButton, 0.8}, {Qt::LeftButton, 0.64}, {Qt::LeftButton, 0.64},  // 156 %: no further
        {Qt::RightButton, 0.8}, {Qt::RightButton, 1.0}, {Qt::RightButton, 1.25}, {Qt::RightButton, 1.5625},
        {Qt::RightButton, 1.953125}, {Qt::RightButton, 2.44140625},  // from 51 % to 41 %
        {Qt::RightButton, 2.44140625},                                 // below 50 %: no further
    };
    // The label shows round(100 / scale) percent: 0.64 gives 156, past 150, so a further left
    // click does nothing; 2.44140625 gives 41, below 50, so a further right click does nothing.
    for (const Step &step : steps) {
        clickPage(*preview, step.button);
        EXPECT_DOUBLE_EQ(preview->printScale(), step.scale);
        EXPECT_EQ(label(*preview, "label_zoom_print"), QStringLiteral("%1%").arg(qRound(100 / step.scale)));
    }
    EXPECT_DOUBLE_EQ(preview->Zoom, 0.8);  // the view's zoom stays
    // A smaller print: fewer pages.
    EXPECT_LT(preview->pageCount(), pagesAtNormal);
    // The page count follows the viewer's own count at the new print scale.
    EXPECT_EQ(preview->pageCount(), view->Viewer->NumPrinterPages(SystemPrinter()));

    run(*preview, QStringLiteral("print_zoom"));
    EXPECT_EQ(preview->mouseMode(), QStringLiteral("zoom"));
    // In drag mode a click moves the page instead of zooming, so the zoom stays at 0.8.
    run(*preview, QStringLiteral("move_page"));
    EXPECT_EQ(preview->mouseMode(), QStringLiteral("drag"));
    clickPage(*preview, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(preview->Zoom, 0.8);
}

TEST_F(PreviewWindow, CancellingTheFirstLayoutKeepsThePreviewFromShowing) {
    QStringList said;
    bool previewShown = false;
    QTimer watch;
    // A zero interval polls on every pass of the event loop, so the status window is cancelled
    // during the first layout, before any preview can show.
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (qobject_cast<TfrmPreviewForm *>(QApplication::activeModalWidget())) {
            previewShown = true;
            QApplication::activeModalWidget()->close();
        }
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *status = qobject_cast<TPrnStatusForm *>(top); status && status->isVisible() && !status->Cancelled &&
                                                                status->Status->text() != QLatin1String("XXXXXXXX")) {
                // The status window's title and text are recorded once, then it is cancelled.
                said << status->windowTitle() << status->Status->text();
                status->CancelButton->click();
            }
    });
    watch.start();
    PreviewHtml(form.get(), *view->Viewer);
    watch.stop();
    EXPECT_FALSE(previewShown);
    EXPECT_EQ(said, (QStringList{QStringLiteral("Статус"), QStringLiteral("Форматирование")}));
    // Cancelling also clears the viewer's page hook.
    EXPECT_FALSE(view->Viewer->OnPageEvent);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").toStdString();
}

TEST_F(PreviewWindow, TwoPagesShowSideBySideAtTheZoomTheFitModesLeave) {
    auto preview = open();
    QWidget *left = preview->pageBox(0), *right = preview->pageBox(1);
    // The preview opens in fit-width mode with one page and the right box hidden.
    EXPECT_EQ(preview->zoomMode(), 1);
    EXPECT_FALSE(preview->twoPages());
    EXPECT_TRUE(right->isHidden());
    const double widthZoom = preview->Zoom;

    run(*preview, QStringLiteral("two_page"));
    EXPECT_TRUE(preview->twoPages());
    // Two pages turn the mode to manual and keep the fit-width zoom.
    EXPECT_EQ(preview->zoomMode(), 2);  // "Вручную": two pages at the zoom they had
    EXPECT_DOUBLE_EQ(preview->Zoom, widthZoom);
    EXPECT_FALSE(right->isHidden());
    EXPECT_EQ(right->size(), left->size());
    // The right page has the left page's size and sits 20 pixels to its right at the same height.
    EXPECT_EQ(right->x(), left->x() + left->width() + 20);
    EXPECT_EQ(right->y(), left->y());
    EXPECT_FALSE(button(*preview, "fit_width_page")->Down());

    // Fitting the page goes back to one page and presses the one-page and fit buttons.
    run(*preview, QStringLiteral("fit_page"));
    EXPECT_FALSE(preview->twoPages());
    EXPECT_TRUE(button(*preview, "one_page")->Down());
    EXPECT_TRUE(button(*preview, "fit_page")->Down());
    EXPECT_TRUE(right->isHidden());
    EXPECT_EQ(preview->zoomMode(), 0);
}

TEST_F(PreviewWindow, TheZoomModesGiveTheirZoomsInTheListsOrder) {
    auto preview = open();
    auto *list = FindComboByAction(*preview->stract(), QStringLiteral("zoom"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 12);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Страница целиком"));
    EXPECT_EQ(list->itemText(1), QStringLiteral("По ширине страницы"));
    EXPECT_EQ(list->itemText(2), QStringLiteral("Вручную"));
    EXPECT_EQ(list->itemText(11), QStringLiteral("400%"));

    // Paper size in inches is pixels over pixels per inch; the box is the screen's dpi times zoom
    // times that, truncated, e.g. 8.5 inches at 96 dpi and 50 percent gives 408.
    const TMetaFilePrinter &pages = *preview->pages();
    const double ppi = preview->logicalDpiX();
    const double paperWidth = double(pages.paperSize().width()) / pages.pixelsPerInchX();
    const double paperHeight = double(pages.paperSize().height()) / pages.pixelsPerInchY();
    struct Case {
        int mode;
        double zoom;
        const char *label;
    };
    const Case cases[] = {{3, 0.25, "25%"}, {4, 0.5, "50%"}, {5, 0.75, "75%"}, {6, 1.0, "100%"},
                          {7, 1.25, "125%"}, {8, 1.5, "150%"}, {9, 2.0, "200%"}, {10, 3.0, "300%"},
                          {11, 4.0, "400%"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        run(*preview, QStringLiteral("zoom*%1").arg(c.mode));
        EXPECT_DOUBLE_EQ(preview->Zoom, c.zoom);
        EXPECT_EQ(label(*preview, "label_zoom"), QString::fromLatin1(c.label));
        EXPECT_EQ(preview->pageBox(0)->width(), int(ppi * c.zoom * paperWidth));
        EXPECT_EQ(preview->pageBox(0)->height(), int(ppi * c.zoom * paperHeight));
    }
    // Manual keeps the zoom the last mode left.
    run(*preview, QStringLiteral("zoom*2"));
    EXPECT_DOUBLE_EQ(preview->Zoom, 4.0);
    // The reader's choice in the list runs the list's own action.
    list->setCurrentIndex(4);
    // Choosing an index and then a control click runs the list's action with that index, as a
    // reader's choice would.
    preview->stract()->ControlClick(list);
    EXPECT_DOUBLE_EQ(preview->Zoom, 0.5);
    EXPECT_EQ(label(*preview, "label_zoom"), QStringLiteral("50%"));

    const QSize client = preview->scrollBox()->viewport()->size();
    run(*preview, QStringLiteral("zoom*1"));
    // Fit width leaves 20 pixels of margin in the viewport: zoom ≈ (width − 20) / dpi / paper
    // width, within 0.02.
    EXPECT_NEAR(preview->Zoom, (client.width() - 20) / ppi / paperWidth, 0.02);
    run(*preview, QStringLiteral("zoom*0"));
    const QSize fitted = preview->pageBox(0)->size();
    // Fit page keeps the box within the viewport less the margin, with one pixel for rounding.
    EXPECT_LE(fitted.width(), preview->scrollBox()->viewport()->width() - 20 + 1);
    EXPECT_LE(fitted.height(), preview->scrollBox()->viewport()->height() - 20 + 1);
}

TEST_F(PreviewWindow, ThePageNumberHeaderReachesPaperUntilTheWindowCloses) {
    auto preview = open();
    const auto printed = [&] {
        // Each print queues an answer for the print dialog: only page 2, into a PDF file, whose
        // words are then read back.
        ui.printAnswers << PrintDialogRequest{.fromPage = 2, .toPage = 2, .pageRange = true, .outputFile = pdfName()};
        run(*preview, QStringLiteral("print"));
        return pdf::words(pdfName());
    };
    const QStringList plain = printed();
    ASSERT_FALSE(plain.isEmpty());
    ASSERT_EQ(ui.printDialogs.size(), 1);
    // The dialog is offered the whole range up to the page count, with 9999 as the highest page
    // allowed.
    EXPECT_EQ(ui.printDialogs.first().toPage, preview->pageCount());
    EXPECT_EQ(ui.printDialogs.first().maxPage, 9999);

    run(*preview, QStringLiteral("num_page"));
    EXPECT_TRUE(preview->PageNumbers);
    EXPECT_TRUE(button(*preview, "num_page")->Down());
    const QStringList numbered = printed();
    // With page numbers on, the printed page has one word more, an extra "2": its number.
    EXPECT_EQ(numbered.size(), plain.size() + 1);
    EXPECT_EQ(numbered.count(QStringLiteral("2")), plain.count(QStringLiteral("2")) + 1);

    preview->close();
    // Closing the preview clears the viewer's header hook, so later prints carry no page number.
    EXPECT_FALSE(view->Viewer->OnPrintHeader);
}

TEST_F(PreviewWindow, LandscapeLaysThePageOutAgainAndClosingGivesPortraitBack) {
    auto preview = open();
    const int portraitPages = preview->pageCount();
    // On the second page first, to check that turning to landscape keeps the current page.
    run(*preview, QStringLiteral("next_page"));
    run(*preview, QStringLiteral("orient_page"));
    EXPECT_EQ(preview->orientation(), 1);
    EXPECT_TRUE(button(*preview, "orient_page")->Down());
    // Landscape paper is wider than tall, and the page is laid out again into more pages.
    EXPECT_GT(preview->pages()->paperSize().width(), preview->pages()->paperSize().height());
    // Wider lines, fewer of them per page: more pages.
    EXPECT_GT(preview->pageCount(), portraitPages);
    EXPECT_EQ(preview->CurrentPage, 1);
    EXPECT_GT(preview->pageBox(0)->width(), preview->pageBox(0)->height());

    run(*preview, QStringLiteral("orient_page"));
    EXPECT_EQ(preview->orientation(), 0);
    // Back in portrait the page count is what it was at the start.
    EXPECT_EQ(preview->pageCount(), portraitPages);
    run(*preview, QStringLiteral("orient_page"));
    preview->close();
    // The preview is closed while in landscape, and the system printer is back in portrait
    // afterwards.
    EXPECT_EQ(SystemPrinter().pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(PreviewWindow, WordsItDoesNotKnowAreShownAsTheyStand) {
    auto preview = open();
    run(*preview, QStringLiteral("no_such_word*x"));
    // The message is the whole text, arguments included.
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("no_such_word*x")});
}

}  // namespace
