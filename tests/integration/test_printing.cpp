// Printing the sample manual's pages from a script: the print dialog is
// answered with a PDF file and a page range, and the PDF read back.

#include "integration/SampleManualTest.h"
#include "support/PdfTools.h"

#include <QFile>
#include <QProcess>
#include <QJsonArray>

namespace {

// Prints the sample manual's pages through the viewer under a script and checks what comes out.
// The print tests answer each print dialog ahead of time with a PDF path and an optional page
// range. They read the PDFs back with the pdf helpers to compare page counts and word lists,
// including against quirectl's own pdf output. The preview tests read the preview window's state,
// captions and button states from the JSON dumps. Every test asserts result.exitCode before
// reading its dumps, and the preview tests set PRINTER for the run and restore it afterwards.
class Printing : public SampleManualTest {};

TEST_F(Printing, HtmlPrintWritesThePagesTheDialogWasAnsweredWith) {
    // The three print actions below take the three answers in order: the first writes every page
    // to whole, the second writes to first with the range 1-1 after the '*', and the third is
    // cancelled.
    const QString whole = dir.path() + QStringLiteral("whole.pdf");
    const QString first = dir.path() + QStringLiteral("first.pdf");
    const auto dumps = run(QStringLiteral("action main go_main\n"
                                          "wait idle\n"
                                          "answer %1\n"
                                          "action struct_show.txt html_print*html_see\n"
                                          "answer %2*1-1\n"
                                          "action struct_show.txt html_print*html_see\n"
                                          "answer cancel\n"
                                          "action struct_show.txt html_print*html_see\n"
                                          "dump DUMP1\n")
                               .arg(whole, first),
                           1);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    // Each print action leaves one printDialog message, so three actions give three; the first
    // holds the range the dialog offered, in the form 1-N.
    const QStringList dialogs = messageTexts(dumps[0], QStringLiteral("printDialog"));
    ASSERT_EQ(dialogs.size(), 3);
    // section('-', 1) takes the text after the first dash, so "1-7" gives 7; with no dash it is
    // empty, toInt() gives 0, and the next assert stops the test.
    const int pages = dialogs.first().section(QLatin1Char('-'), 1).toInt();
    ASSERT_GE(pages, 1) << dialogs.first().toStdString();
    EXPECT_EQ(dialogs.first(), QStringLiteral("1-%1").arg(pages));
    // The answers come back in script order, and the cancel answer is recorded as an empty string.
    EXPECT_EQ(messageTexts(dumps[0], QStringLiteral("answer")), (QStringList{whole, first + "*1-1", QString()}));

    // The full print has exactly the offered page count; the ranged print has one page, whose
    // words must match page 1 of the full print.
    EXPECT_EQ(pdf::pageCount(whole), pages);
    EXPECT_EQ(pdf::pageCount(first), 1);
    const QStringList words = pdf::words(first);
    EXPECT_FALSE(words.isEmpty());
    EXPECT_EQ(words, pdf::words(whole, 1));
    // messageTexts with no kind must come back empty; on failure its texts are joined with '|'
    // into the log.
    EXPECT_TRUE(messageTexts(dumps[0]).isEmpty()) << messageTexts(dumps[0]).join('|').toStdString();
}

// quirectl pdf lays a page out through the same page set as the viewer's
// print: the same pages with the same words on each, its own page-number
// header aside.
TEST_F(Printing, QuirectlBreaksAPageWhereTheViewersPrintDoes) {
    // 100 paragraphs of 12 words each, w0001 to w1200: zero-padded and all different, so each
    // page's word list shows exactly where the breaks fell, and no body word is a bare number.
    QByteArray page = "<html><head><title>Long</title></head><body>";
    for (int i = 1; i <= 1200; i += 12) {
        page += "<p>";
        for (int w = i; w < i + 12; ++w) page += 'w' + QByteArray::number(w).rightJustified(4, '0') + ' ';
        page += "</p>";
    }
    // Beside the archive, where the viewer and quirectl find loose pages.
    packDir->write(QStringLiteral("print_long.htm"), page + "</body></html>");
    const QString viewer = dir.path() + QStringLiteral("viewer.pdf");
    const QString tool = dir.path() + QStringLiteral("quirectl.pdf");
    // Only the viewer's print runs in this script and no dump is asked for (0); quirectl runs
    // separately below on the same archive.
    run(QStringLiteral("action main go_main\n"
                       "wait idle\n"
                       "action struct_show.txt html_load*html_see*print_long.htm\n"
                       "wait idle\n"
                       "answer %1\n"
                       "action struct_show.txt html_print*html_see\n")
            .arg(viewer),
        0);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    // pdfinfo's output gives the paper size of the viewer's PDF; info is checked for presence
    // before its text is searched.
    const auto info = pdf::runTool("pdfinfo", {viewer});
    ASSERT_TRUE(info);
    if (!info->contains(QLatin1String("595 x 842 pts (A4)")))
        GTEST_SKIP() << "the viewer's printer has paper other than A4 here; quirectl lays out on A4";

    QProcess quirectl;
    quirectl.start(QStringLiteral(QUIRECTL_PATH), {"pdf", archive, "-o", tool, "--page", "print_long.htm"});
    // waitForFinished returns false on a 60-second timeout or if the tool never started, failing
    // the test before the exit code is read.
    ASSERT_TRUE(quirectl.waitForFinished(60000));
    ASSERT_EQ(quirectl.exitCode(), 0) << quirectl.readAllStandardError().toStdString();

    const int pages = pdf::pageCount(viewer);
    // At least three pages, so the comparison crosses more than one page break.
    ASSERT_GE(pages, 3);
    EXPECT_EQ(pdf::pageCount(tool), pages);
    for (int number = 1; number <= pages; ++number) {
        QStringList words = pdf::words(tool, number);
        // Every word of the page's body starts with 'w', so a bare number can only be quirectl's
        // header. removeOne drops one copy, e.g. "2" on page 2, and the remaining words must equal
        // the viewer's page word for word, in order.
        EXPECT_TRUE(words.removeOne(QString::number(number))) << "no header on page " << number;
        EXPECT_EQ(words, pdf::words(viewer, number)) << number;
    }
}

// The preview of the glossary, driven by its words from a script: one
// portrait page, two in landscape, the ends of the document, two pages at a
// fixed zoom, the header, the drag mode, and the window gone once closed.
TEST_F(Printing, HtmlPreviewIsDrivenByItsWordsAndDumpsWhatItShows) {
    // A default printer for the viewer, whatever the machine has.
    const QByteArray printer = qgetenv("PRINTER");
    qputenv("PRINTER", "office");
    // DUMP1 is taken as the preview opens; DUMP2 after landscape and two next_page steps; DUMP3
    // after returning to the first page with two pages, zoom*6, page numbers and drag mode; DUMP4
    // after Esc.
    const auto dumps = run(QStringLiteral("action main go_main\n"
                                          "wait idle\n"
                                          "action struct_show.txt html_load*html_see*pages\\glossary.htm\n"
                                          "wait idle\n"
                                          "action struct_show.txt html_preview*html_see\n"
                                          "wait until window struct_print.txt visible true\n"
                                          "dump DUMP1\n"
                                          "action struct_print.txt orient_page\n"
                                          "action struct_print.txt next_page\n"
                                          "action struct_print.txt next_page\n"
                                          "dump DUMP2\n"
                                          "action struct_print.txt first_page\n"
                                          "action struct_print.txt two_page\n"
                                          "action struct_print.txt zoom*6\n"
                                          "action struct_print.txt num_page\n"
                                          "action struct_print.txt move_page\n"
                                          "dump DUMP3\n"
                                          "key struct_print.txt Esc\n"
                                          "wait idle\n"
                                          "dump DUMP4\n"),
                           4);
    // isNull tells an unset PRINTER from an empty one, so the environment goes back exactly as it
    // was; this runs before the assert, so a failed run still restores it.
    if (printer.isNull()) qunsetenv("PRINTER");
    else qputenv("PRINTER", printer);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();

    // A dump without the struct_print.txt window, or without its preview key, gives an empty
    // object, which the assert in the loop catches.
    const auto preview = [](const QJsonObject &dump) {
        return windowOf(dump, QStringLiteral("struct_print.txt")).value(QStringLiteral("preview")).toObject();
    };
    // field reads one key of a named control of struct_print.txt; a missing key gives an undefined
    // value, read as false or as an empty string.
    const auto field = [&](const QJsonObject &dump, const char *name, const char *key) -> QJsonValue {
        return object(dump, QStringLiteral("struct_print.txt"), QString::fromLatin1(name))[QLatin1String(key)];
    };
    struct Expected {
        int pageCount, currentPage, zoomMode;
        const char *orientation;
        bool twoPages, pageNumbers;
        const char *mouseMode, *number;
        bool prev, next;
    };
    // currentPage counts from 0 while the label counts from 1. In landscape the glossary takes two
    // pages, and two next_page steps stop on the last, index 1, so only the back buttons are on.
    // first_page returns to index 0, leaving only the forward ones on.
    const Expected expected[] = {
        {1, 0, 1, "portrait", false, false, "zoom", "Страница 1 из 1", false, false},
        {2, 1, 1, "landscape", false, false, "zoom", "Страница 2 из 2", true, false},
        {2, 0, 6, "landscape", true, true, "drag", "Страница 1 из 2", false, true},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        const Expected &e = expected[i];
        const QJsonObject shown = preview(dumps[i]);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown["pageCount"].toInt(), e.pageCount);
        EXPECT_EQ(shown["currentPage"].toInt(), e.currentPage);
        EXPECT_EQ(shown["zoomMode"].toInt(), e.zoomMode);
        EXPECT_EQ(shown["orientation"].toString(), QString::fromLatin1(e.orientation));
        EXPECT_EQ(shown["twoPages"].toBool(), e.twoPages);
        EXPECT_EQ(shown["pageNumbers"].toBool(), e.pageNumbers);
        EXPECT_EQ(shown["mouseMode"].toString(), QString::fromLatin1(e.mouseMode));
        EXPECT_EQ(shown["printScale"].toDouble(), 1.0);
        EXPECT_EQ(field(dumps[i], "label_number", "caption").toString(), QString::fromUtf8(e.number));
        // prev and first share one expected state, as do next and last; goto is on only when there
        // is more than one page.
        EXPECT_EQ(field(dumps[i], "but_prev", "enabled").toBool(), e.prev);
        EXPECT_EQ(field(dumps[i], "but_first", "enabled").toBool(), e.prev);
        EXPECT_EQ(field(dumps[i], "but_next", "enabled").toBool(), e.next);
        EXPECT_EQ(field(dumps[i], "but_last", "enabled").toBool(), e.next);
        EXPECT_EQ(field(dumps[i], "but_goto", "enabled").toBool(), e.pageCount > 1);
    }
    // After zoom*6 the third dump shows a zoom of 1.0, with its caption at 100%.
    EXPECT_EQ(preview(dumps[2])["zoom"].toDouble(), 1.0);
    EXPECT_EQ(field(dumps[2], "label_zoom", "caption").toString(), QStringLiteral("Вид: 100%"));
    EXPECT_EQ(field(dumps[0], "label_zoom_print", "caption").toString(), QStringLiteral("Масштаб печати: 100%"));
    EXPECT_EQ(field(dumps[0], "combo_zoom", "selectedIndex").toInt(), 1);
    EXPECT_EQ(field(dumps[0], "combo_zoom", "items").toArray().size(), 12);
    // Closed and destroyed: no window of the description, no interpreter.
    EXPECT_TRUE(windowOf(dumps[3], QStringLiteral("struct_print.txt")).isEmpty());
    EXPECT_TRUE(messageTexts(dumps[3]).isEmpty()) << messageTexts(dumps[3]).join('|').toStdString();
}

// The reading page's print button and Ctrl+P open the preview of the page
// shown; the maintenance log prints on several pages.
TEST_F(Printing, TheToolbarButtonAndCtrlPPreviewTheLongMaintenanceLog) {
    // PRINTER is set and restored around the run, as in the preview test.
    const QByteArray printer = qgetenv("PRINTER");
    qputenv("PRINTER", "office");
    // Opens the preview twice on the same long page, first with the toolbar button and then with
    // Ctrl+P, closing it with Esc each time; there is one dump per opening.
    const auto dumps = run(QStringLiteral("action main go_main\n"
                                          "wait idle\n"
                                          "action struct_show.txt html_load*html_see*pages\\service_log.htm\n"
                                          "wait idle\n"
                                          "click struct_show.txt but_print\n"
                                          "wait until window struct_print.txt visible true\n"
                                          "dump DUMP1\n"
                                          "key struct_print.txt Esc\n"
                                          "wait idle\n"
                                          "key struct_show.txt Ctrl+P\n"
                                          "wait until window struct_print.txt visible true\n"
                                          "dump DUMP2\n"
                                          "key struct_print.txt Esc\n"
                                          "wait idle\n"),
                           2);
    if (printer.isNull()) qunsetenv("PRINTER");
    else qputenv("PRINTER", printer);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    for (const QJsonObject &dump : dumps) {
        const QJsonObject preview =
            windowOf(dump, QStringLiteral("struct_print.txt")).value(QStringLiteral("preview")).toObject();
        // Both openings start on page 1, and the label's count follows pageCount: four pages would
        // read Страница 1 из 4.
        EXPECT_GE(preview["pageCount"].toInt(), 3);
        EXPECT_EQ(object(dump, QStringLiteral("struct_print.txt"), QStringLiteral("label_number"))["caption"].toString(),
                  QStringLiteral("Страница 1 из %1").arg(preview["pageCount"].toInt()));
        EXPECT_TRUE(messageTexts(dump).isEmpty()) << messageTexts(dump).join('|').toStdString();
    }
}

}  // namespace
