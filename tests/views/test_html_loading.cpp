// Pages through the archive: pictures and style sheets found relative to the
// page, the page's charset, hidden elements cut out, a missing picture shown
// as a placeholder, a missing page reported once with the page kept, and
// animated pictures that play.

#include "views/HtmlFixture.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QMovie>
#include <QTextDocument>
#include <QThread>

namespace {

// Unlike the links fixture, no page is preloaded here.
class HtmlLoadingTest : public HtmlFixture {};

TEST_F(HtmlLoadingTest, PicturesResolveAgainstThePageFolder) {
    // index.htm lies at the root and a.htm in pages. Each names the same logo by a path relative
    // to its own folder.
    for (const char *page : {"index.htm", "pages\\a.htm"}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(view->LoadFile(page));
        const auto pictures = picturesOf(view->Viewer->document());
        ASSERT_FALSE(pictures.isEmpty());
        // The logo is 7 x 5 wherever the page that shows it lives.
        EXPECT_EQ(pictures.first().second.size(), QSize(7, 5)) << pictures.first().first.toStdString();
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").toStdString();
}

TEST_F(HtmlLoadingTest, AMissingPictureIsAPlaceholderAndNoMessage) {
    ASSERT_TRUE(view->LoadFile("pages\\a.htm"));
    const auto pictures = picturesOf(view->Viewer->document());
    // a.htm has three pictures. The second names no existing file: it still gets a non-null image,
    // which is not the logo's 7 x 5, and no message is shown.
    ASSERT_EQ(pictures.size(), 3);
    EXPECT_FALSE(pictures[1].second.isNull());
    EXPECT_NE(pictures[1].second.size(), QSize(7, 5));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").toStdString();
}

TEST_F(HtmlLoadingTest, TheLinkedStyleSheetComesFromTheArchive) {
    ASSERT_TRUE(view->LoadFile("index.htm"));
    QTextDocument *document = view->Viewer->document();
    // The text is plain in the page. Only the archive's linked style sheet can turn it red.
    const QTextCursor hit = document->find(QString::fromUtf8("Привет"));
    ASSERT_FALSE(hit.isNull());
    EXPECT_EQ(hit.charFormat().foreground().color(), QColor(255, 0, 0));
}

// However a link tag in the body is written, what follows it is shown.
TEST_F(HtmlLoadingTest, TextAfterALinkInTheBodyIsShown) {
    // The spellings are: with and without a type attribute, capitals with unquoted attributes and
    // a space before '>', and self-closed. None may swallow the paragraph after it. LoadText shows
    // the string itself, with no file.
    for (const char *link : {"<link rel=\"stylesheet\" href=\"css\\main.css\">",
                             "<link rel=\"stylesheet\" type=\"text/css\" href=\"css\\main.css\">",
                             "<LINK REL=icon HREF=i.ico >", "<link rel=\"stylesheet\" href=\"css\\main.css\" />"}) {
        SCOPED_TRACE(link);
        view->LoadText(QStringLiteral("<html><body><p>before</p>%1<p class=\"big\">after</p></body></html>")
                           .arg(QString::fromLatin1(link)));
        EXPECT_TRUE(view->Viewer->toPlainText().contains(QLatin1String("after")))
            << view->Viewer->toPlainText().toStdString();
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").toStdString();
}

TEST_F(HtmlLoadingTest, PagesAreWindows1251UnlessTheySayOtherwise) {
    struct Case {
        const char *page;
        const char *title;
    };
    // index.htm declares no charset and must be read as Windows-1251. utf.htm declares its own.
    // HistoryTitle(0) is the title of the newest entry, the page just loaded.
    for (const Case &c : {Case{"index.htm", "Главная"}, Case{"pages\\utf.htm", "Юникод"}}) {
        SCOPED_TRACE(c.page);
        ASSERT_TRUE(view->LoadFile(c.page));
        EXPECT_EQ(view->HistoryTitle(0), QString::fromUtf8(c.title));
        EXPECT_TRUE(view->Viewer->toPlainText().contains(QString::fromUtf8("Привет")));
    }
}

TEST_F(HtmlLoadingTest, HiddenElementsAreNotShown) {
    ASSERT_TRUE(view->LoadFile("pages\\hidden.htm"));
    const QString text = view->Viewer->toPlainText();
    for (const char *shown : {"visible", "after", "shown"}) EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown;
    for (const char *hidden : {"secret", "inner", "gone"}) EXPECT_FALSE(text.contains(QLatin1String(hidden))) << hidden;
}

TEST_F(HtmlLoadingTest, AMissingPageIsReportedOnceAndThePageStays) {
    ASSERT_TRUE(view->LoadFile("index.htm"));
    const QString shown = view->Viewer->toPlainText();
    // The message names the page without its "#x" anchor. The failed load neither adds a history
    // entry nor changes the text shown.
    EXPECT_FALSE(view->LoadFile("pages\\none.htm#x"));
    EXPECT_EQ(ui.messages, QStringList{QString::fromUtf8("Не найден файл: pages\\none.htm")});
    EXPECT_EQ(view->CurrentFile(), full("index.htm"));
    EXPECT_EQ(view->Viewer->toPlainText(), shown);
    EXPECT_EQ(view->HistoryCount(), 1);
}

TEST_F(HtmlLoadingTest, LooseFilesBesideTheArchiveLoadToo) {
    dir.write(QStringLiteral("loose/Page.htm"), "<title>Loose</title><p>loose page</p>");
    // The file was written as "loose/Page.htm" and is asked for as "loose\\page.htm". A loose file
    // is found despite the different case and separator.
    ASSERT_TRUE(view->LoadFile("loose\\page.htm"));
    EXPECT_TRUE(view->Viewer->toPlainText().contains(QLatin1String("loose page")));
}

// Pictures and style sheets a page names outside the manual's folder tree,
// and pages asked for there, are not read: the page shows placeholders and
// its own look, and a page outside is missing.
TEST_F(HtmlLoadingTest, NothingOutsideTheManualsFolderIsRead) {
    TempDir elsewhere;
    const QString picture = elsewhere.write(QStringLiteral("private/p.png"), pngOf(7, 5));
    const QString sheet = elsewhere.write(QStringLiteral("private/red.css"), ".big { color: #ff0000; }");
    const QString page = elsewhere.write(QStringLiteral("private/secret.htm"), "<p>private text</p>");
    const QString up = QStringLiteral("..\\..\\") + QDir(elsewhere.path()).dirName() + QStringLiteral("\\private\\");
    dir.write(QStringLiteral("pages/outward.htm"),
              QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"%1\"></head><body>"
                             "<p class=\"big\">red?</p><img src=\"%2\"><img src=\"%3p.png\">"
                             "<img src=\"file://%2\"></body></html>")
                  .arg(sheet, picture, up)
                  .toUtf8());
    ASSERT_TRUE(view->LoadFile("pages\\outward.htm"));
    const auto pictures = picturesOf(view->Viewer->document());
    ASSERT_EQ(pictures.size(), 3);
    for (const auto &[name, image] : pictures) {
        EXPECT_NE(image.size(), QSize(7, 5)) << name.toStdString();
    }
    const QTextCursor hit = view->Viewer->document()->find(QStringLiteral("red?"));
    ASSERT_FALSE(hit.isNull());
    EXPECT_NE(hit.charFormat().foreground().color(), QColor(255, 0, 0));

    for (const QString &name : {page, up + QStringLiteral("secret.htm")}) {
        SCOPED_TRACE(name.toStdString());
        ui.messages.clear();
        EXPECT_FALSE(view->LoadFile(name));
        EXPECT_FALSE(view->Viewer->toPlainText().contains(QStringLiteral("private text")));
        EXPECT_EQ(ui.messages.size(), 1);
    }
}

TEST_F(HtmlLoadingTest, AnAnchorScrollsToIt) {
    ASSERT_TRUE(view->LoadFile("pages\\b.htm#part"));
    // The view's own vertical bar shows and stays in step with the viewer's position after the
    // anchor scroll.
    EXPECT_GT(view->Viewer->position(), 0);
    EXPECT_TRUE(view->VertBar->isVisible());
    EXPECT_EQ(view->VertBar->value(), view->Viewer->position());
}

TEST_F(HtmlLoadingTest, AnimatedPicturesPlay) {
    ASSERT_TRUE(view->LoadFile("pages\\a.htm"));
    const auto pictures = picturesOf(view->Viewer->document());
    ASSERT_EQ(pictures.size(), 3);
    // The third picture in a.htm is the animated one. Exactly one QMovie must be running for it.
    const QString name = pictures[2].first;
    const QImage first = pictures[2].second;
    ASSERT_FALSE(first.isNull());
    const QList<QMovie *> movies = view->Viewer->findChildren<QMovie *>();
    ASSERT_EQ(movies.size(), 1);
    // Both frames must reach the document while the movie runs.
    QSet<QRgb> seen;
    // This allows at most 50 rounds of up to 20 ms of events plus 5 ms of sleep. It stops as soon
    // as two different colours are seen. The mask drops alpha, so only the colour of the top-left
    // pixel counts.
    for (int i = 0; i < 50 && seen.size() < 2; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
        const QImage now = view->Viewer->document()->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
        if (!now.isNull()) seen.insert(now.pixel(0, 0) & 0xffffff);
    }
    EXPECT_EQ(seen, (QSet<QRgb>{0xff0000, 0x0000ff}));
}

TEST_F(HtmlLoadingTest, StringDocumentsAndCentredContent) {
    // The string is shown with no file behind it, so CurrentFile stays empty.
    view->ShowCentered(QStringLiteral("<b>middle</b>"), QString());
    EXPECT_TRUE(view->Viewer->toPlainText().contains(QLatin1String("middle")));
    EXPECT_TRUE(view->CurrentFile().isEmpty());
    // The picture resolves against the folder of the given page. The result may use backslashes,
    // so it is compared after turning them into slashes.
    const QString resolved = view->ShowPicture(full("pages\\a.htm"), QStringLiteral("..\\img\\logo.png"));
    EXPECT_EQ(QString(resolved).replace(QLatin1Char('\\'), QLatin1Char('/')), dir.path() + QStringLiteral("img/logo.png"));
    const auto pictures = picturesOf(view->Viewer->document());
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0].second.size(), QSize(7, 5));
}

}  // namespace
