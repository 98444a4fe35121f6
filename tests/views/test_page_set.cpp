// The page set: a document of known words laid out for the paper into one
// recorded page per page, the page event and its stop, the print scale, the
// header hook, the paper's geometry and orientation; and the same pages
// printed into a PDF whose text and page count read back as laid out.

#include "support/PdfTools.h"
#include "support/TempDir.h"
#include "views/DocumentPrint.h"
#include "views/MetaFilePrinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

namespace {

// "w001" … in paragraphs of ten words: enough for several A4 pages.
QStringList knownWords(int count) {
    // The field width of 3 is a minimum, so i = 7 gives "w007" but i = 1500 gives "w1500"; words
    // past 999 have four digits.
    QStringList words;
    for (int i = 1; i <= count; ++i) words << QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0'));
    return words;
}

QString pageOf(const QStringList &words) {
    QString html = QStringLiteral("<html><body>");
    // Steps ten at a time; mid returns fewer when fewer remain, so 1500 words make 150 paragraphs
    // and a count not divisible by ten ends with a short one.
    for (qsizetype i = 0; i < words.size(); i += 10)
        html += QStringLiteral("<p>") + words.mid(i, 10).join(QLatin1Char(' ')) + QStringLiteral("</p>");
    return html + QStringLiteral("</body></html>");
}

class PageSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test reads the same 1500 words on an A4 PDF printer with 10 mm margins, so page
        // counts taken in one test compare with those taken by another path.
        document.setHtml(pageOf(words));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    }
    QString pdfName() const { return dir.path() + QStringLiteral("out.pdf"); }
    // Hidden files are listed too, so a stray or temporary file left beside the PDF fails the
    // checks for a lone out.pdf or an empty folder.
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    const QStringList words = knownWords(1500);
    QTextDocument document;
    // High resolution makes the printer's dots differ from the 96-per-inch units the page size is
    // measured in, which the geometry test keeps apart.
    QPrinter printer{QPrinter::HighResolution};
    TempDir dir;
};

TEST_F(PageSetTest, TheGeometryIsThePrintersPaperAndPrintableArea) {
    TMetaFilePrinter pages(printer);
    const int dpi = printer.resolution();
    EXPECT_EQ(pages.pixelsPerInchX(), dpi);
    EXPECT_EQ(pages.pixelsPerInchY(), dpi);
    // A4 is 210 × 297 mm; 10 mm margins. The printer counts in whole points.
    const double point = dpi / 72.0;
    EXPECT_NEAR(pages.paperSize().width(), 210 / 25.4 * dpi, point);
    EXPECT_NEAR(pages.paperSize().height(), 297 / 25.4 * dpi, point);
    EXPECT_NEAR(pages.printableOffset().x(), 10 / 25.4 * dpi, point);
    EXPECT_NEAR(pages.printableOffset().y(), 10 / 25.4 * dpi, point);
    // The page size is the printable area, 210−2×10 by 297−2×10 mm, in 96-per-inch units whatever
    // the dpi: 190/25.4×96 ≈ 718.1 and 277/25.4×96 ≈ 1046.9.
    EXPECT_NEAR(pages.pageSize().width(), 190 / 25.4 * 96, 1);
    EXPECT_NEAR(pages.pageSize().height(), 277 / 25.4 * 96, 1);
}

TEST_F(PageSetTest, OrientationIsSetAndReadBackFromThePrinter) {
    TMetaFilePrinter pages(printer);
    EXPECT_EQ(pages.orientation(), 0);
    const QSize portrait = pages.paperSize();
    struct Case { int asked, expected; bool wide; };
    // 1 sets landscape, 0 returns to portrait, 1 again checks a second switch, and 7, an unknown
    // value, gives portrait; setOrientation returns the value actually set.
    for (const Case c : {Case{1, 1, true}, Case{0, 0, false}, Case{1, 1, true}, Case{7, 0, false}}) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(pages.setOrientation(c.asked), c.expected);
        EXPECT_EQ(pages.orientation(), c.expected);
        EXPECT_EQ(printer.pageLayout().orientation() == QPageLayout::Landscape, c.wide);
        // Landscape swaps the paper's sides, so a portrait w×h reads back as h×w.
        EXPECT_EQ(pages.paperSize(), c.wide ? portrait.transposed() : portrait);
    }
}

TEST_F(PageSetTest, TheDocumentBecomesOneRecordedPagePerPage) {
    TMetaFilePrinter pages(printer);
    ASSERT_TRUE(pages.layOut(document, {}));
    ASSERT_GE(pages.pageCount(), 3);
    // The laid-out set and the printing path must break the document at the same places at scale
    // 1.0.
    EXPECT_EQ(pages.pageCount(), CountPrintedPages(document, printer, 1.0));
    for (int i = 0; i < pages.pageCount(); ++i) EXPECT_GT(pages.page(i).size(), 0u) << i;
    // Landscape pages are shorter: more of them.
    const int portraitCount = pages.pageCount();
    pages.setOrientation(1);
    ASSERT_TRUE(pages.layOut(document, {}));
    // Laying out the same set again replaces its pages rather than adding to them, as the
    // page-event test also relies on.
    EXPECT_GT(pages.pageCount(), portraitCount);
}

TEST_F(PageSetTest, ThePrintScaleShrinksOrGrowsThePrint) {
    TMetaFilePrinter pages(printer);
    ASSERT_TRUE(pages.layOut(document, {}));
    const int normal = pages.pageCount();
    PrintSetup setup;
    setup.PrintScale = 2.0;  // half size: about half the pages
    ASSERT_TRUE(pages.layOut(document, setup));
    EXPECT_LT(pages.pageCount(), normal);
    // With 7 normal pages this allows at most (7+1)/2+1 = 5; the extra page leaves room for a
    // break falling differently.
    EXPECT_LE(pages.pageCount(), (normal + 1) / 2 + 1);
    setup.PrintScale = 0.5;  // double size
    ASSERT_TRUE(pages.layOut(document, setup));
    // With 7 normal pages at least 13 must come out.
    EXPECT_GE(pages.pageCount(), 2 * normal - 1);
}

TEST_F(PageSetTest, ThePageEventSaysFormattingThenEachPageAndCanStop) {
    TMetaFilePrinter pages(printer);
    struct Case { int stopAt; bool finished; int pagesKept; };
    const int all = CountPrintedPages(document, printer, 1.0);
    // −1 never stops, so the job finishes with all pages. Stopping at event 0 (formatting) or
    // event 1 keeps no page. Stopping at 3 keeps pages 1 and 2, so the page whose event stopped
    // the job is not kept.
    for (const Case c : {Case{-1, true, all}, Case{0, false, 0}, Case{1, false, 0}, Case{3, false, 2}}) {
        SCOPED_TRACE(c.stopAt);
        QList<int> events;
        PrintSetup setup;
        setup.OnPageEvent = [&](int page, bool &stop) {
            events << page;
            stop = page == c.stopAt;
        };
        EXPECT_EQ(pages.layOut(document, setup), c.finished);
        EXPECT_EQ(pages.pageCount(), c.pagesKept);
        QList<int> expected{0};
        const int last = c.finished ? all : c.stopAt;
        // Event 0 comes first, then one per page up to the stop: stopAt 3 expects {0, 1, 2, 3}.
        for (int page = 1; page <= last; ++page) expected << page;
        EXPECT_EQ(events, expected);
    }
}

TEST_F(PageSetTest, TheHeaderHookDrawsOnEveryPageAndCanStop) {
    TMetaFilePrinter pages(printer);
    QList<int> numbers;
    PrintSetup setup;
    setup.OnPrintHeader = [&](QPainter &canvas, int page, int w, int h, bool &stop) {
        numbers << page;
        // The hook's width and height are the printable page size rounded to whole units, the same
        // 96-per-inch measure the geometry test checks.
        EXPECT_EQ(w, qRound(pages.pageSize().width()));
        EXPECT_EQ(h, qRound(pages.pageSize().height()));
        EXPECT_TRUE(canvas.isActive());
        stop = page == 2;
    };
    EXPECT_FALSE(pages.layOut(document, setup));
    EXPECT_EQ(numbers, (QList<int>{1, 2}));
    EXPECT_EQ(pages.pageCount(), 2);  // the page whose header stopped the job is made
}

// Printing through the page set: the PDF holds the words in order, on as
// many pages as the set laid out, at the size of the screen's text whatever
// the printer's resolution.
TEST_F(PageSetTest, APrintedPdfHoldsTheWordsOnTheLaidOutPages) {
    // Both modes must give the same text size and leave the printer's resolution as it was found.
    for (const auto mode : {QPrinter::HighResolution, QPrinter::ScreenResolution}) {
        SCOPED_TRACE(int(mode));
        QPrinter target(mode);
        target.setOutputFormat(QPrinter::PdfFormat);
        target.setPageSize(QPageSize(QPageSize::A4));
        target.setOutputFileName(pdfName());
        TMetaFilePrinter pages(target);
        ASSERT_TRUE(pages.layOut(document, {}));
        const int resolution = target.resolution();
        // Pages 1 to kAllPages ask for the whole document, so the printed count must equal the
        // count the set laid out.
        const PrintOutcome outcome = PrintDocument(document, target, 1, kAllPages, {});
        ASSERT_EQ(outcome.result, PrintOutcome::Printed) << outcome.error.toStdString();
        EXPECT_EQ(outcome.pagesPrinted, pages.pageCount());
        EXPECT_EQ(target.resolution(), resolution);
        EXPECT_EQ(pdf::pageCount(pdfName()), pages.pageCount());
        // All 1500 words read back in order, so none are lost or doubled at a page break.
        EXPECT_EQ(pdf::words(pdfName()), words);
        // The default font is about 9 points; scaled twice it would be
        // a dozen times that.
        const QList<double> heights = pdf::wordHeights(pdfName());
        ASSERT_FALSE(heights.isEmpty());
        for (double height : heights) {
            EXPECT_GT(height, 5);
            EXPECT_LT(height, 20);
        }
        EXPECT_EQ(filesInDir(), QStringList{"out.pdf"});
    }
}

TEST_F(PageSetTest, APageRangePrintsThosePagesAlone) {
    printer.setOutputFileName(pdfName());
    // The full print is read once, page by page, as the reference each range is compared to.
    ASSERT_EQ(PrintDocument(document, printer, 1, kAllPages, {}).result, PrintOutcome::Printed);
    const int all = pdf::pageCount(pdfName());
    ASSERT_GE(all, 3);
    QList<QStringList> pageWords;
    for (int page = 1; page <= all; ++page) pageWords << pdf::words(pdfName(), page);

    struct Case { int first, last; int from, to; };  // asked, then printed
    // 2–3 and 3–3 print as asked; a first page of 0 is taken as page 1; kAllPages as the last runs
    // to the document's end. Output page n holds the words of full page from+n−1.
    for (const Case c : {Case{2, 3, 2, 3}, Case{3, 3, 3, 3}, Case{0, 1, 1, 1}, Case{2, kAllPages, 2, all}}) {
        SCOPED_TRACE(testing::Message() << c.first << "-" << c.last);
        const PrintOutcome outcome = PrintDocument(document, printer, c.first, c.last, {});
        ASSERT_EQ(outcome.result, PrintOutcome::Printed);
        EXPECT_EQ(outcome.pagesPrinted, c.to - c.from + 1);
        // Each print rewrites out.pdf, so the file holds only the range just printed.
        ASSERT_EQ(pdf::pageCount(pdfName()), c.to - c.from + 1);
        for (int page = c.from; page <= c.to; ++page)
            EXPECT_EQ(pdf::words(pdfName(), page - c.from + 1), pageWords[page - 1]) << page;
    }
}

TEST_F(PageSetTest, TheHeaderIsPrintedOnEachPage) {
    printer.setOutputFileName(pdfName());
    PrintSetup setup;
    setup.OnPrintHeader = [](QPainter &canvas, int page, int w, int, bool &) {
        // The header is drawn right-aligned in a strip 20 units high; its text "hdr1", "hdr2", …
        // is then looked for among each page's words.
        canvas.drawText(QRect(0, 0, w - 5, 20), Qt::AlignRight, QStringLiteral("hdr%1").arg(page));
    };
    ASSERT_EQ(PrintDocument(document, printer, 1, kAllPages, setup).result, PrintOutcome::Printed);
    const int all = pdf::pageCount(pdfName());
    ASSERT_GE(all, 2);
    for (int page = 1; page <= all; ++page)
        EXPECT_TRUE(pdf::words(pdfName(), page).contains(QStringLiteral("hdr%1").arg(page))) << page;
}

TEST_F(PageSetTest, AStoppedOrFailedPrintLeavesNoFileBehind) {
    printer.setOutputFileName(pdfName());
    PrintSetup setup;
    // Event 2 comes after page 1 is made, so one page counts as printed yet no file may remain.
    setup.OnPageEvent = [](int page, bool &stop) { stop = page == 2; };
    const PrintOutcome stopped = PrintDocument(document, printer, 1, kAllPages, setup);
    EXPECT_EQ(stopped.result, PrintOutcome::Stopped);
    EXPECT_EQ(stopped.pagesPrinted, 1);
    EXPECT_TRUE(filesInDir().isEmpty()) << filesInDir().join(' ').toStdString();
    // The printer keeps the output name it was given even though no file was written.
    EXPECT_EQ(printer.outputFileName(), pdfName());

    // A stopped job leaves an earlier file of that name as it was.
    dir.write("out.pdf", "earlier");
    EXPECT_EQ(PrintDocument(document, printer, 1, kAllPages, setup).result, PrintOutcome::Stopped);
    EXPECT_EQ(dir.read("out.pdf"), "earlier");

    // A folder that does not exist makes writing fail; the error must start with the program's
    // message and name the file.
    printer.setOutputFileName(dir.path() + "no/such/folder/out.pdf");
    const PrintOutcome failed = PrintDocument(document, printer, 1, kAllPages, {});
    EXPECT_EQ(failed.result, PrintOutcome::Failed);
    EXPECT_TRUE(failed.error.startsWith(QStringLiteral("Не удалось записать файл"))) << failed.error.toStdString();
    EXPECT_TRUE(failed.error.contains("out.pdf"));
}

}  // namespace
