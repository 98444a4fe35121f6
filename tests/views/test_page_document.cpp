// A page made into a document where no view is (for printing without a
// window) is the document the page view shows: the same markup, title,
// name and pictures, the same refusals, and a copy of it keeps the pictures.

#include "text/PageDocument.h"
#include "views/HtmlFixture.h"

#include <QDir>

namespace {

class PageDocumentTest : public HtmlFixture {
protected:
    void SetUp() override {
        HtmlFixture::SetUp();
        if (HasFatalFailure()) return;
        // Reaches outside the manual's folder for a picture and a style sheet.
        const QString sheet = elsewhere.write(QStringLiteral("private/red.css"), ".big { color: #ff0000; }");
        const QString picture = elsewhere.write(QStringLiteral("private/p.png"), pngOf(7, 5));
        dir.write(QStringLiteral("pages/outward.htm"),
                  QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"%1\"></head><body>"
                                 "<p class=\"big\">red?</p><img src=\"%2\"><img src=\"file://%2\">"
                                 "<img src=\"http://example.invalid/a.png\"></body></html>")
                      .arg(sheet, picture)
                      .toUtf8());
    }
    TempDir elsewhere;
};

TEST_F(PageDocumentTest, IsTheDocumentThePageViewShows) {
    for (const char *page : {"index.htm", "pages\\a.htm", "pages\\b.htm#part", "pages\\utf.htm", "pages\\hidden.htm",
                             "img\\logo.png", "pages\\outward.htm"}) {
        SCOPED_TRACE(page);
        ui.messages.clear();
        ASSERT_TRUE(view->LoadFile(QString::fromLatin1(page)));
        view->Viewer->finishLoading();
        const QStringList viewerMessages = ui.messages;
        ui.messages.clear();
        PageDocument document(view->Viewer->resources());
        ASSERT_EQ(document.loadPage(QString::fromLatin1(page)), std::nullopt);
        // What cannot be read is told alike (a style sheet outside the manual).
        EXPECT_EQ(ui.messages, viewerMessages);

        QTextDocument *shown = view->Viewer->document();
        EXPECT_EQ(document.toHtml(), shown->toHtml());
        EXPECT_EQ(document.file(), view->CurrentFile());
        EXPECT_EQ(document.title(), view->HistoryTitle(0));
        const auto expected = picturesOf(shown);
        const auto pictures = picturesOf(&document);
        ASSERT_EQ(pictures.size(), expected.size());
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            const QString &name = pictures[i].first;
            const QImage &picture = pictures[i].second;
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(name, expected[i].first);
            EXPECT_EQ(picture.size(), expected[i].second.size());
            if (picture.isNull()) continue;  // an outside address: nothing, in both
            // An animation prints its first frame; the view's plays on.
            const QRgb colour = name.endsWith(QLatin1String(".gif")) ? qRgb(255, 0, 0) : expected[i].second.pixel(0, 0);
            EXPECT_EQ(picture.pixel(0, 0), colour);
        }
    }
}

TEST_F(PageDocumentTest, AMissingPageGivesThePageViewsTextAndNoDocument) {
    ASSERT_FALSE(view->LoadFile(QStringLiteral("pages\\none.htm#x")));
    PageDocument document(view->Viewer->resources());
    ASSERT_EQ(document.loadPage(QStringLiteral("index.htm")), std::nullopt);
    EXPECT_EQ(document.loadPage(QStringLiteral("pages\\none.htm#x")), std::optional<QString>(ui.messages.value(0)));
    EXPECT_TRUE(document.isEmpty());
    EXPECT_TRUE(document.file().isEmpty());
}

// Pictures are held by the document itself: a copy draws the manual's
// picture, never a file of that name in the working folder.
TEST_F(PageDocumentTest, ACopyKeepsThePicturesOfTheManual) {
    dir.write(QStringLiteral("pages/plain.htm"), "<p><img src=\"logo.png\"></p>");
    dir.write(QStringLiteral("pages/logo.png"), pngOf(7, 5));
    elsewhere.write(QStringLiteral("logo.png"), pngOf(30, 30));
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    PageDocument document(view->Viewer->resources());
    ASSERT_EQ(document.loadPage(QStringLiteral("pages\\plain.htm")), std::nullopt);
    std::unique_ptr<QTextDocument> copy(document.clone());
    const auto pictures = picturesOf(copy.get());
    QDir::setCurrent(working);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0].second.size(), QSize(7, 5));
}

}  // namespace
