// The page-number header on printed pages: where its ink lands on a page of
// 96-dpi units for several numbers, page widths and print scales.

#include "paper/PageNumber.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The box of the pixels that are not white; empty when there are none.
QRect inkBox(const QImage &image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
    return box;
}

TEST(PageNumberHeader, TheNumberEndsBeforeTheRightEdgeLessItsScaledWidthAndSitsBelowTheScaledTop) {
    const struct {
        int page, width;
        double scale;
    } cases[] = {{1, 600, 1.0}, {7, 600, 1.25}, {123, 700, 1.5}, {45, 500, 0.8}, {1000, 816, 0.5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << " on " << c.width << " at " << c.scale);
        QImage page(c.width, 200, QImage::Format_RGB32);
        page.setDotsPerMeterX(3780);  // 96 dpi, as pages are laid out
        page.setDotsPerMeterY(3780);
        page.fill(Qt::white);
        QPainter painter(&page);
        DrawPageNumber(painter, c.page, c.width, c.scale);
        painter.end();

        QFont font(QStringLiteral("Arial"));
        font.setPointSize(8);
        const QFontMetrics metrics(font, &page);
        const int textWidth = metrics.horizontalAdvance(QString::number(c.page));
        const int right = c.width - 5 - int(std::nearbyint(textWidth * c.scale));
        const int top = int(std::nearbyint(30 * c.scale)) + 10;
        const QRect ink = inkBox(page);
        ASSERT_FALSE(ink.isEmpty());
        // The glyphs' ink lies within the text's advance, which ends at `right`.
        EXPECT_LE(ink.right(), right);
        EXPECT_GE(ink.right(), right - 3);
        EXPECT_GE(ink.left(), right - textWidth - 1);
        // Below the top line by no more than the font's leading and ascent gap.
        EXPECT_GE(ink.top(), top);
        EXPECT_LE(ink.bottom(), top + metrics.height());
    }
}

}  // namespace
