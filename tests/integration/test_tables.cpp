// The sample manual's table window: the maintenance intervals from a table
// file, shown as one HTML table and closed with Esc.

#include "integration/SampleManualTest.h"

#include <QJsonArray>

namespace {

class Tables : public SampleManualTest {};

TEST_F(Tables, TheMaintenanceTableShowsItsFileRowByRow) {
    const auto dumps = run(QStringLiteral("click struct_main.txt but_tables\n"
                                          "wait until window struct_tables.txt visible true\n"
                                          "wait idle\n"
                                          "dump DUMP1\n"
                                          "key struct_tables.txt Esc\n"
                                          "wait idle\n"),
                           1);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    const QJsonObject grid = object(dumps[0], QStringLiteral("struct_tables.txt"), QStringLiteral("grid_service"));
    EXPECT_EQ(grid["rowCount"].toInt(), 9);
    EXPECT_EQ(grid["colCount"].toInt(), 3);
    const QJsonArray cells = grid["cells"].toArray();
    ASSERT_EQ(cells.size(), 9);
    EXPECT_EQ(cells[0].toArray()[0].toString(), QStringLiteral("Работа"));
    EXPECT_EQ(cells[1].toArray()[1].toString(), QStringLiteral("каждые 500 км"));
    EXPECT_EQ(cells[7].toArray()[2].toString(), QString());  // an empty cell stays empty
    const QJsonArray html = grid["html"].toArray();
    ASSERT_FALSE(html.isEmpty());
    EXPECT_TRUE(html.first().toString().startsWith(QStringLiteral("<table width=\"520\"")))
        << html.first().toString().toStdString();

    // Fuel use by speed: the coloured grid, and the same figures as bars.
    const QJsonObject fuel = object(dumps[0], QStringLiteral("struct_tables.txt"), QStringLiteral("grid_fuel"));
    EXPECT_EQ(fuel["rowCount"].toInt(), 4);
    EXPECT_EQ(fuel["colCount"].toInt(), 6);
    EXPECT_TRUE(fuel["ownDrawing"].toBool());
    const QJsonArray bars =
        object(dumps[0], QStringLiteral("struct_tables.txt"), QStringLiteral("diagram_fuel"))["bars"].toArray();
    ASSERT_EQ(bars.size(), 5);
    EXPECT_EQ(bars[0].toObject()["caption"].toString(), QStringLiteral("20 км/ч"));
    // The largest value fills the bar area; the others end at their share
    // of it (each bar starts after the 2-pixel border).
    const int fullEnd = bars[4].toObject()["barLength"].toInt() + 2;
    EXPECT_GT(fullEnd, 100);
    EXPECT_NEAR(bars[0].toObject()["barLength"].toInt() + 2, fullEnd * 14.0 / 31.0, 1.0);
    EXPECT_TRUE(messageTexts(dumps[0]).isEmpty()) << messageTexts(dumps[0]).join('|').toStdString();
}

}  // namespace
