// The flat shapes the platform's parser takes seconds over: past their caps,
// pictures and style elements go and table and list markup is flattened,
// while the words stay; a usual page is left as it is.

#include "text/HtmlCharset.h"
#include "text/PageNesting.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

namespace {

QString rep(const char *piece, int times) { return QString::fromUtf8(piece).repeated(times); }

// Small caps, so that each shape passes its own by a little.
constexpr NestingLimits kSmall{256, 8, 5, 3, 4, 9, 6};

struct ShapeCase {
    const char *name;
    QString html;
    PageElementCounts after;  // as CountPageElements gives them for the bounded page (most in one list aside)
    QString expected;         // the bounded page, when it is worth spelling out
};

QString page(const QString &body) { return QStringLiteral("<html><body>") + body + QStringLiteral("last words</body></html>"); }

const std::vector<ShapeCase> &shapeCases() {
    static const std::vector<ShapeCase> cases = {
        {"PicturesInOneParagraph", page("<p>" + rep("<img src=a.gif>", 8) + "</p>"), {5, 0, 0, 0},
         page("<p>" + rep("<img src=a.gif>", 5) + "</p>")},
        {"PicturesAnywhere", page(rep("<p><IMG/>x</p>", 7)), {5, 0, 0, 0},
         page(rep("<p><IMG/>x</p>", 5) + rep("<p>x</p>", 2))},
        {"StyleElements", page(rep("<style>p{color:red}</style>", 5)), {0, 3, 0, 0},
         page(rep("<style>p{color:red}</style>", 3))},
        // Its rules go with a style element, even when they hold a '<'.
        {"StyleWithMarkupInside", page(rep("<style>b</style>", 3) + "<STYLE>a<b>c</Style >d<style/>e"), {0, 3, 0, 0},
         page(rep("<style>b</style>", 3) + "de")},
        {"StyleNeverClosed", page(rep("<style>b</style>", 3) + "<style>x"), {0, 3, 0, 0},
         QStringLiteral("<html><body>") + rep("<style>b</style>", 3)},
        {"SiblingTables", page(rep("<table><tr><td>x</td></tr></table>", 6)), {0, 0, 4, 0},
         page(rep("<table><tr><td>x</td></tr></table>", 4) + "<table><tr> x" + "<br> x")},
        {"RowsOfOneTable", page("<table>" + rep("<tr><td>a</td><th>b</th></tr>", 3) + "</table>"), {0, 0, 4, 0},
         page("<table>" + rep("<tr><td>a</td><th>b</th></tr>", 2) + "<tr> a b")},
        {"SiblingLists", page(rep("<ul><li>x</li></ul>", 11)), {0, 0, 0, 9},
         page(rep("<ul><li>x</li></ul>", 9) + "<ul><br>x" + "<br>x")},
        // Items of an outer list count on past a list inside it.
        {"ItemsAroundInnerLists", page("<ul>" + rep("<li>x<ol></ol>", 8) + "</ul>"), {0, 0, 0, 6},
         page("<ul>" + rep("<li>x<ol></ol>", 6) + "<br>x<br>x")},
        {"ItemsOfOneList", page("<ol>" + rep("<li>x", 9) + "</ol>"), {0, 0, 0, 6},
         page("<ol>" + rep("<li>x", 6) + rep("<br>x", 3))},
        {"EveryShapeAtOnce",
         page(rep("<style>a</style>", 4) + rep("<img>", 6) + rep("<table><tr><td>t", 5) + rep("<li>l", 7)),
         {5, 3, 4, 6}, {}},
    };
    return cases;
}

void PrintTo(const ShapeCase &c, std::ostream *os) { *os << c.name; }

class FlatShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(FlatShapes, ComeDownToTheCapsAndKeepTheirWords) {
    const ShapeCase &c = GetParam();
    const QString bounded = BoundPageNesting(c.html, kSmall);
    const PageElementCounts counts = CountPageElements(bounded);
    EXPECT_EQ(counts.pictures, c.after.pictures);
    EXPECT_EQ(counts.styles, c.after.styles);
    EXPECT_EQ(counts.cells, c.after.cells);
    EXPECT_EQ(counts.listItems, c.after.listItems);
    if (!c.expected.isEmpty()) {
        EXPECT_EQ(bounded, c.expected);
    }
    if (c.expected.isEmpty() || c.expected.endsWith(u"</html>")) {
        EXPECT_TRUE(bounded.endsWith(u"last words</body></html>"));
    }
    // Bounded once, a page is within every cap.
    EXPECT_EQ(BoundPageNesting(bounded, kSmall), bounded);
    // Under the caps as they stand, the same small page is left alone.
    EXPECT_EQ(BoundPageNesting(c.html), c.html);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FlatShapes, testing::ValuesIn(shapeCases()),
                         [](const testing::TestParamInfo<ShapeCase> &info) { return std::string(info.param.name); });

// A page holding exactly as many as the caps allow is left as it is, the
// end tags after its last cell and item included.
TEST(PageFlatCaps, APageAtTheCapsIsTheSameString) {
    const QString html = page(rep("<style>a</style>", 3) + rep("<img>", 5) + rep("<table><tr><td>t</td></tr></table>", 4) +
                              "<ul>" + rep("<li>l</li>", 6) + "</ul><ol><li>a<li>b</ol><li>c");
    EXPECT_EQ(BoundPageNesting(html, kSmall).constData(), html.constData());
}

// Tables nested past the table limit and on past the cell cap: the rows of
// the tables left out go with no line break in their place, which would
// otherwise pile up in the last kept cell (a hundred thousand lines in eight
// nested tables take the layout half a minute).
TEST(PageFlatCaps, RowsOfTablesLeftOutLeaveNoLineBreaks) {
    constexpr NestingLimits limits{256, 2, 5, 3, 4, 9, 6};
    const QString html = page(rep("<table><tr><td>", 8) + "deep" + rep("</td></tr></table>", 8));
    const QString bounded = BoundPageNesting(html, limits);
    EXPECT_FALSE(bounded.contains(u"<br>")) << bounded.toStdString();
    EXPECT_TRUE(bounded.contains(u"deep"));
    EXPECT_TRUE(bounded.endsWith(u"last words</body></html>"));
    EXPECT_LE(PageTableNestingDepth(bounded), 2);
    EXPECT_EQ(BoundPageNesting(bounded, limits), bounded);
}

TEST(PageFlatCaps, CountsFollowTheTags) {
    const PageElementCounts counts =
        CountPageElements(u"<IMG><img/></img><style></style><Style/><td><th></td><tr><li><LI></li><dt>");
    EXPECT_EQ(counts.pictures, 2);
    EXPECT_EQ(counts.styles, 2);
    EXPECT_EQ(counts.cells, 2);
    EXPECT_EQ(counts.listItems, 2);
}

// Every page of the sample manual, and a page as large as a manual's largest
// with tables, lists and pictures, passes the caps unchanged: not a copy.
TEST(PageFlatCaps, UsualPagesAreTheSameString) {
    int pages = 0;
    QDirIterator it(QStringLiteral(QUIRE_SOURCE_DIR "/sample/manual"), {QStringLiteral("*.htm"), QStringLiteral("*.html")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = decodePage(file.readAll());
        SCOPED_TRACE(file.fileName().toStdString());
        EXPECT_EQ(BoundPageNesting(html).constData(), html.constData());
        ++pages;
    }
    EXPECT_GT(pages, 5);

    QString large = QStringLiteral("<html><head><style>p{margin:0}</style></head><body>");
    for (int section = 0; section < 200; ++section)
        large += QStringLiteral("<h3>Section</h3><p><img src=icon.gif> Check the track.</p><ul><li>Oil<li>Brake</ul>"
                                "<table><tr><td>Unit</td><td>Norm</td><td>Note</td></tr></table>");
    large += QStringLiteral("</body></html>");
    EXPECT_EQ(BoundPageNesting(large).constData(), large.constData());
}

}  // namespace
