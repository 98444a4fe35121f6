// Pages of flat shapes the platform's parser would take seconds over (many
// pictures in one paragraph, many style elements, sibling tables and lists,
// one list of many items) load and show all their text.

#include "views/HtmlFixture.h"

namespace {

class FlatShapesTest : public HtmlFixture {};

TEST_F(FlatShapesTest, EachShapeLoadsAndShowsItsLastWords) {
    const struct {
        const char *lead;
        const char *piece;
        int times;
    } shapes[] = {
        {"<p>", "<img/>", 10000},
        {"", "<style>p { color: red }</style>", 5000},
        {"", "<table><tr><td>cell</td></tr></table>", 100000},
        {"", "<ul><li>item</li></ul>", 100000},
        {"<ul>", "<li>item", 20000},
    };
    for (const auto &shape : shapes) {
        SCOPED_TRACE(shape.piece);
        const QByteArray page = "<html><body>" + QByteArray(shape.lead) + QByteArray(shape.piece).repeated(shape.times) +
                                " the last words</body></html>";
        dir.write(QStringLiteral("pages/flat.htm"), page);
        ASSERT_TRUE(view->LoadFile("pages\\flat.htm"));
        view->Viewer->finishLoading();
        EXPECT_TRUE(view->Viewer->toPlainText().trimmed().endsWith(QLatin1String("the last words")));
    }
}

}  // namespace
