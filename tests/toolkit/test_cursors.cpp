// Cursors from the "cursor" key: names, numbers and the program's own pictures.

#include "base/TextUtils.h"
#include "toolkit/Cursors.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

namespace {

// Names match in any letter case and surrounding spaces are ignored. Negative numbers select
// system shapes, while 140 and 144 give bitmap cursors, that is, the program's own pictures.
TEST(CursorTest, NamesAndNumbersMapToShapes) {
    const struct {
        const char *text;
        Qt::CursorShape shape;
    } cases[] = {
        {"crHandPoint", Qt::PointingHandCursor}, {"CRHANDPOINT", Qt::PointingHandCursor},
        {"-21", Qt::PointingHandCursor},         {"crIBeam", Qt::IBeamCursor},
        {"-4", Qt::IBeamCursor},                 {"crNone", Qt::BlankCursor},
        {"crHourGlass", Qt::WaitCursor},         {"crHSplit", Qt::SplitHCursor},
        {"-15", Qt::SplitVCursor},               {"crSizeWE", Qt::SizeHorCursor},
        {"crSizeNS", Qt::SizeVerCursor},         {"crNo", Qt::ForbiddenCursor},
        {"-22", Qt::SizeAllCursor},              {" crArrow ", Qt::ArrowCursor},
        {"140", Qt::BitmapCursor},               {"144", Qt::BitmapCursor},
    };
    for (const auto &c : cases) {
        const auto cursor = cursorFromText(QString::fromLatin1(c.text));
        ASSERT_TRUE(cursor.has_value()) << c.text;
        EXPECT_EQ(cursor->shape(), c.shape) << c.text;
    }
}

// These inputs return an empty optional rather than throwing, which tells a default or unmapped
// number apart from bad text.
TEST(CursorTest, DefaultAndUnknownNumbersGiveNoCursorOfItsOwn) {
    for (const char *text : {"crDefault", "crdefault", "0", "7", "139", "145", "-23"})
        EXPECT_FALSE(cursorFromText(QString::fromLatin1(text)).has_value()) << text;
}

// Unknown names, empty text and a known name with extra characters all throw ConversionError
// instead of returning an empty optional.
TEST(CursorTest, UnknownNamesAreConversionErrors) {
    for (const char *text : {"crBogus", "hand", "", "crHandPoint2"})
        EXPECT_THROW(cursorFromText(QString::fromLatin1(text)), ConversionError) << text;
}

TEST(CursorTest, OwnCursorsAreFiveDifferentPictures) {
    // Registration runs first so that customCursor has pictures to hand out for the numbers below.
    registerCustomCursors();
    QList<QImage> seen;
    for (int number = crZoom; number <= crHandClosed; ++number) {
        const QCursor cursor = customCursor(number);
        ASSERT_EQ(cursor.shape(), Qt::BitmapCursor) << number;
        const QImage image = cursor.pixmap().toImage();
        ASSERT_FALSE(image.isNull()) << number;
        // The hot spot must fall inside the picture.
        EXPECT_TRUE(QRect(QPoint(0, 0), image.size()).contains(cursor.hotSpot())) << number;
        for (const QImage &other : seen)
            EXPECT_NE(image, other) << number;
        seen << image;
    }
    // A number outside the program's own range gives an arrow rather than throwing.
    EXPECT_EQ(customCursor(99).shape(), Qt::ArrowCursor);
}

}  // namespace
