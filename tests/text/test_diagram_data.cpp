// The data file of a bar diagram: captions and values, line by line.

#include "text/DiagramData.h"

#include <gtest/gtest.h>

namespace {

// Each case gives input lines and the expected bars, caption and value, in file order. A caption
// repeated in another case keeps its own spelling but takes the first value, and "a=1=2" splits at
// the first "=", leaving "1=2", which is no number.
TEST(DiagramData, EachLineWithAnEqualsSignIsABar) {
    const struct {
        const char *what;
        QStringList lines;
        QList<DiagramBar> bars;
    } cases[] = {
        {"in file order", {"a=10", "b=5", "c=20"}, {{"a", 10}, {"b", 5}, {"c", 20}}},
        {"either decimal separator", {"x=1,5", "y=2.25", "z= 3 "}, {{"x", 1.5}, {"y", 2.25}, {"z", 3}}},
        {"no number is 0", {"x=abc", "y=", "z=1e999", "w=nan"}, {{"x", 0}, {"y", 0}, {"z", 0}, {"w", 0}}},
        {"a caption twice shows its first value", {"a=1", "A=7", "b=2"}, {{"a", 1}, {"A", 1}, {"b", 2}}},
        {"lines without = make no bar", {"title", "", "a=1=2"}, {{"a", 0}}},
        {"negative values", {"a=-3", "b=-1"}, {{"a", -3}, {"b", -1}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ParseDiagramLines(c.lines), c.bars);
    }
}

// The maximum starts from zero, so all-negative or empty input gives 0. DiagramNumber drops a zero
// fraction, uses the given separator and writes 1/3 with fifteen significant digits.
TEST(DiagramData, TheMaximumNeverFallsBelowZeroAndNumbersReadAsWritten) {
    EXPECT_EQ(DiagramMaximum({{"a", 10}, {"b", 25.5}}), 25.5);
    EXPECT_EQ(DiagramMaximum({{"a", -3}, {"b", 0}}), 0.0);
    EXPECT_EQ(DiagramMaximum({}), 0.0);
    EXPECT_EQ(DiagramNumber(20, QLatin1Char(',')), QStringLiteral("20"));
    EXPECT_EQ(DiagramNumber(2.5, QLatin1Char(',')), QStringLiteral("2,5"));
    EXPECT_EQ(DiagramNumber(1.0 / 3, QLatin1Char('.')), QStringLiteral("0.333333333333333"));
}

}  // namespace
