// "html_print": the print dialog opens with the page's pages, and the pages
// chosen in it reach the printer (here a PDF file the dialog answers with).

#include "support/PdfTools.h"
#include "views/HtmlFixture.h"
#include "views/PrintPaths.h"
#include "views/SystemPrinter.h"

#include <QDir>
#include <QPrinter>

namespace {

class PrintHtmlTest : public HtmlFixture {
protected:
    QString pdfName() const { return dir.path() + QStringLiteral("printed.pdf"); }
    // Matches visible PDFs and also hidden names with ".pdf." inside them, so the emptiness check
    // after a cancelled dialog sees those files too.
    QStringList pdfFiles() const { return QDir(dir.path()).entryList({"*.pdf", ".*.pdf.*"}, QDir::Files | QDir::Hidden); }

    // Builds the reply the dialog gives; pageRange is set only when from is above zero, so the
    // default 0, 0 asks for every page.
    static PrintDialogRequest answer(const QString &file, int from = 0, int to = 0) {
        PrintDialogRequest request;
        request.outputFile = file;
        request.pageRange = from > 0;
        request.fromPage = from;
        request.toPage = to;
        return request;
    }
};

TEST_F(PrintHtmlTest, TheCommandPrintsThePagesChosenInTheDialog) {
    TSkStract *sk = load(R"([main]
type=form
[view]
type=html
load=pages\b.htm
)");
    ASSERT_TRUE(loaded);
    auto *built = qobject_cast<TSkHtml *>(sk->GetComponent(QStringLiteral("view"), QStringLiteral("html")));
    ASSERT_NE(built, nullptr);
    // Pages are counted on the same printer object the dialog must receive, so the ranges below
    // refer to the same pagination.
    const int pages = built->Viewer->NumPrinterPages(SystemPrinter());
    ASSERT_GE(pages, 3);

    // The whole page first, as the reference for the ranges.
    ui.printAnswers << answer(pdfName());
    // Each run takes the next queued answer from ui.printAnswers.
    sk->RunActionText(QStringLiteral("html_print*view"));
    ASSERT_EQ(ui.printDialogs.size(), 1);
    const PrintDialogRequest &opened = ui.printDialogs.first();
    EXPECT_EQ(opened.minPage, 1);
    EXPECT_EQ(opened.maxPage, pages);
    EXPECT_EQ(opened.fromPage, 1);
    EXPECT_EQ(opened.toPage, pages);
    // Compared by address: the dialog gets the very object SystemPrinter returns.
    EXPECT_EQ(opened.printer, &SystemPrinter());
    ASSERT_EQ(pdf::pageCount(pdfName()), pages);
    const QStringList all = pdf::words(pdfName());
    ASSERT_GE(all.size(), 4);
    EXPECT_EQ(all.mid(0, 2), (QStringList{"line", "0"}));
    EXPECT_EQ(all.mid(all.size() - 2), (QStringList{"the", "part"}));
    // byPage[i] holds the words of page i + 1 of the full print, the reference each range is
    // checked against.
    QList<QStringList> byPage;
    for (int page = 1; page <= pages; ++page) byPage << pdf::words(pdfName(), page);

    struct Case { int from, to; };
    // 2-3 is a middle range and needs at least three pages, which the assertion above ensures; the
    // other two cases take the last page alone and the first page alone.
    for (const Case c : {Case{2, 3}, Case{pages, pages}, Case{1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.from << "-" << c.to);
        ui.printAnswers << answer(pdfName(), c.from, c.to);
        sk->RunActionText(QStringLiteral("html_print*view"));
        // For 2-3 the file has 2 pages, and its page 1 must match page 2 of the full print, hence
        // page - c.from + 1.
        ASSERT_EQ(pdf::pageCount(pdfName()), c.to - c.from + 1);
        for (int page = c.from; page <= c.to; ++page)
            EXPECT_EQ(pdf::words(pdfName(), page - c.from + 1), byPage[page - 1]) << page;
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").toStdString();
}

TEST_F(PrintHtmlTest, ACancelledDialogPrintsNothingAndABadFileIsTold) {
    ASSERT_TRUE(view->LoadFile("pages\\b.htm"));
    // std::nullopt makes the dialog return no request, as when the reader cancels it.
    ui.printAnswers << std::nullopt;
    PrintHtml(*view->Viewer);
    EXPECT_EQ(ui.printDialogs.size(), 1);
    EXPECT_TRUE(pdfFiles().isEmpty()) << pdfFiles().join(' ').toStdString();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").toStdString();

    // The "missing" folder is never created, so writing the PDF there fails.
    const QString unwritable = dir.path() + QStringLiteral("missing/printed.pdf");
    ui.printAnswers << answer(unwritable);
    PrintHtml(*view->Viewer);
    ASSERT_EQ(ui.messages.size(), 1);
    // The expected message is a fixed text, then CR LF, then the path with the platform's
    // separators.
    EXPECT_EQ(ui.messages.first(),
              QStringLiteral("Не удалось записать файл \r\n") + QDir::toNativeSeparators(unwritable));
    EXPECT_FALSE(QFile::exists(unwritable));
}

// The printed page holds the pictures the view shows, read from the manual,
// even when the working folder has a file of the same name.
TEST_F(PrintHtmlTest, PrintedPicturesAreTheManualsWhateverTheWorkingFolderHolds) {
    // The manual's picture is 7x5 and the working folder's picture is 30x30, so the printed size
    // shows which file was read.
    dir.write(QStringLiteral("pages/plain.htm"), "<p>picture</p><p><img src=\"logo.png\"></p>");
    dir.write(QStringLiteral("pages/logo.png"), pngOf(7, 5));
    TempDir working;
    working.write(QStringLiteral("logo.png"), pngOf(30, 30));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    ASSERT_TRUE(view->LoadFile("pages\\plain.htm"));
    ui.printAnswers << answer(pdfName());
    PrintHtml(*view->Viewer);
    // The folder is restored before the checks below, because a failing ASSERT ends the test at
    // once.
    QDir::setCurrent(before);
    const QList<QSize> pictures = pdf::pictureSizes(pdfName());
    ASSERT_FALSE(pictures.isEmpty());
    for (const QSize &size : pictures) EXPECT_EQ(size, QSize(7, 5));
}

}  // namespace
