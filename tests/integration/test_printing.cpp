// Printing the sample manual's pages from a script: the print dialog is
// answered with a PDF file and a page range, and the PDF read back.

#include "integration/SampleManualTest.h"
#include "support/PdfTools.h"

#include <QFile>

namespace {

class Printing : public SampleManualTest {};

TEST_F(Printing, HtmlPrintWritesThePagesTheDialogWasAnsweredWith) {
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
    const QStringList dialogs = messageTexts(dumps[0], QStringLiteral("printDialog"));
    ASSERT_EQ(dialogs.size(), 3);
    const int pages = dialogs.first().section(QLatin1Char('-'), 1).toInt();
    ASSERT_GE(pages, 1) << dialogs.first().toStdString();
    EXPECT_EQ(dialogs.first(), QStringLiteral("1-%1").arg(pages));
    EXPECT_EQ(messageTexts(dumps[0], QStringLiteral("answer")), (QStringList{whole, first + "*1-1", QString()}));

    EXPECT_EQ(pdf::pageCount(whole), pages);
    EXPECT_EQ(pdf::pageCount(first), 1);
    const QStringList words = pdf::words(first);
    EXPECT_FALSE(words.isEmpty());
    EXPECT_EQ(words, pdf::words(whole, 1));
    EXPECT_TRUE(messageTexts(dumps[0]).isEmpty()) << messageTexts(dumps[0]).join('|').toStdString();
}

}  // namespace
