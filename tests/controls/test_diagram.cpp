// The "diagram" object: bars from a data file, top to bottom in file order,
// each bar's length its value's share of the maximum; the keys that style
// the bars made after them, "max" and "height_line", and a missing file.

#include "controls/SkDiagram.h"
#include "interpreter/SkStract.h"
#include "support/LoaderFixture.h"

#include <QImage>

namespace {

class DiagramTest : public LoaderFixture {
protected:
    void SetUp() override {
        start({});
        dir.write(QStringLiteral("data/abc.txt"), QByteArray("a=10\r\nb=5\r\nc=20\r\n"));
        dir.write(QStringLiteral("data/none.txt"), QByteArray("a=0\r\nb=-4\r\n"));
        dir.write(QStringLiteral("data/four.txt"), QByteArray("a=10\r\nb=20\r\nc=30\r\nd=40\r\n"));
    }
    TskDiagram *diagram(const char *keys) {
        const QByteArray text =
            QByteArray("[main]\ntype=form\nwidth=500\nheight=400\n[d]\ntype=diagram\nleft=0\ntop=0\nwidth=304\n") + keys;
        stract = load(text.constData());
        return qobject_cast<TskDiagram *>(stract->Objects.find(QStringLiteral("d")));
    }
    TSkStract *stract = nullptr;
};

TEST_F(DiagramTest, BarsStackInFileOrderAndTheLargestFillsTheBarArea) {
    TskDiagram *d = diagram("margin=2\nload=data\\abc.txt\n");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->bars().size(), 3);
    EXPECT_EQ(d->MaxValue, 20);
    EXPECT_EQ(d->height(), 3 * 20);
    const int area = 304 - 2 * 2;  // the width less twice the border
    const struct {
        const char *caption;
        int top, barEnd;
    } expected[] = {{"a", 0, area / 2}, {"b", 20, area / 4}, {"c", 40, area}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].caption);
        const TPoloska *bar = d->bars()[i];
        EXPECT_EQ(bar->Caption, QString::fromLatin1(expected[i].caption));
        EXPECT_EQ(bar->y(), expected[i].top);
        EXPECT_EQ(bar->width(), 304);
        EXPECT_EQ(bar->BarRect.left(), 2);
        EXPECT_EQ(bar->BarRect.right() + 1, expected[i].barEnd);
        EXPECT_EQ(bar->LineRect, QRect(0, 18, 304, 2));
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(DiagramTest, NothingAboveZeroDrawsNoBarButTheTexts) {
    TskDiagram *d = diagram("color_polosa=#00FF00\nload=data\\none.txt\n");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->MaxValue, 0);
    ASSERT_EQ(d->bars().size(), 2);
    for (const QPointer<TPoloska> &bar : d->bars()) EXPECT_EQ(bar->PixelsPerUnit, 0);
    form->show();
    const QImage shot = d->grab().toImage();
    int green = 0, white = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            green += shot.pixelColor(x, y) == QColor(Qt::green);
            white += shot.pixelColor(x, y) == QColor(Qt::white);
        }
    EXPECT_EQ(green, 0);
    EXPECT_GT(white, 0);  // the captions and values, in white
}

TEST_F(DiagramTest, StyleKeysReachBarsMadeAfterThemAndMaxWaitsForTheNextResize) {
    TskDiagram *d = diagram("color_polosa=#00FF00\nload=data\\four.txt\ncolor_separat=#0000FF\n"
                            "height_line=25\nmax=100\n");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->bars().size(), 4);
    EXPECT_EQ(d->bars()[0]->BarColor, QColor(Qt::green));
    EXPECT_EQ(d->bars()[0]->LineColor, QColor(0xC0, 0xC0, 0xC0));  // set after the load
    EXPECT_EQ(d->BarHeight, 25);
    // Loaded with 20 high bars: four of them. "height_line" then resizes them.
    EXPECT_EQ(d->height(), 80);
    EXPECT_EQ(d->bars()[3]->height(), 25);
    // "max" after the load: every bar knows it, none has laid it out yet.
    EXPECT_EQ(d->MaxValue, 100);
    EXPECT_EQ(d->bars()[3]->Max, 100);
    EXPECT_EQ(d->bars()[3]->BarRect.right() + 1, 300);  // still 40 of 40
    d->bars()[3]->resize(304, 26);
    d->bars()[3]->layOutIfResized();
    EXPECT_EQ(d->bars()[3]->BarRect.right() + 1, 120);  // 40 of 100: 300 × 0.4
}

TEST_F(DiagramTest, AFileThatIsNotThereIsTold) {
    TskDiagram *d = diagram("load=data\\gone.txt\n");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->bars().isEmpty());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].contains(QStringLiteral("gone.txt"))) << ui.messages[0].toStdString();
}

}  // namespace
