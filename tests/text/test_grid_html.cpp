// The tables generated as HTML: the text table format of an "html_grid",
// its HTML byte for byte, and a grid's print form in column groups.

#include "text/GridHtml.h"

#include "base/Cp1251.h"
#include "base/TextUtils.h"

#include <gtest/gtest.h>

namespace {

// Puts CR LF after every line, the layout the table files use.
QByteArray lines(std::initializer_list<const char *> list) {
    QByteArray bytes;
    for (const char *line : list) bytes += QByteArray(line) + "\r\n";
    return bytes;
}

// The first line holds rows#columns and the cells follow one per line; "3" alone gives three rows
// of no columns.
TEST(GridHtml, ATableFileIsTakenOnlyWhenItHoldsEveryCellItAnnounces) {
    const struct {
        const char *what;
        QByteArray file;
        int rows, columns;
        QStringList cells;  // row by row; the table before the load when it is not taken
    } cases[] = {
        {"two rows of three", lines({"2#3", "a", "b", "c", "d", "e", "f"}), 2, 3, {"a", "b", "c", "d", "e", "f"}},
        {"more lines than cells", lines({"1#2", "a", "b", "c"}), 1, 2, {"a", "b"}},
        {"one line short", lines({"2#3", "a", "b", "c", "d", "e"}), 1, 1, {"old"}},
        {"no column count", lines({"3"}), 3, 0, {}},
        {"a count below zero", lines({"-1#-1", "a"}), 1, 1, {"old"}},
        {"counts whose product overflows", lines({"2000000000#2000000000", "a"}), 1, 1, {"old"}},
        {"rows without end and no columns", lines({"2000000000#0"}), 1, 1, {"old"}},
        {"more empty rows than a table holds", lines({"180340"}), 1, 1, {"old"}},
        {"an empty file", QByteArray(), 1, 1, {"old"}},
        {"Windows-1251 text and an empty cell", "1#2\r\n" + Cp1251::encode(u"Масло") + "\r\n\r\n", 1, 2,
         {QStringLiteral("Масло"), QString()}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TGridHtml grid;
        // A one-cell table goes in first, so a rejected file shows as "old" surviving.
        grid.LoadTable(lines({"1#1", "old"}));
        grid.LoadTable(c.file);
        EXPECT_EQ(grid.RowCount(), c.rows);
        EXPECT_EQ(grid.ColCount(), c.columns);
        QStringList cells;
        for (const QStringList &row : grid.rows()) {
            // Every row must be exactly ColCount wide, whether loaded or padded.
            EXPECT_EQ(row.size(), grid.ColCount());
            cells += row;
        }
        EXPECT_EQ(cells, c.cells);
    }
}

// A count that is no number throws ConversionError with the integer-conversion message, and the
// old cell is untouched afterwards.
TEST(GridHtml, AFirstLineThatIsNoNumberIsAConversionErrorAndChangesNothing) {
    TGridHtml grid;
    grid.LoadTable(lines({"1#1", "kept"}));
    try {
        grid.LoadTable(lines({"rows#2", "a", "b"}));
        FAIL() << "no conversion error";
    } catch (const ConversionError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("'rows' is not a valid integer value"));
    }
    EXPECT_EQ(grid.cell(0, 0), QStringLiteral("kept"));
}

TEST(GridHtml, TheHtmlIsWrittenFragmentByFragment) {
    TGridHtml grid;
    // Widening to three columns: the empty cell is written as &nbsp; while the padded one stays a
    // single space, and rows alternate #CCCCCC and #FFFFFF.
    grid.LoadTable(lines({"2#2", "a", "", "c", "d"}));
    grid.SetColCount(3);  // padded with one space, written as a space
    EXPECT_EQ(grid.BuildHtml(), (QStringList{
                                    "<table width=\"100%\" height=\"100%\" border=\"0\" cellpadding=\"5\" cellspacing=\"1\">",
                                    "<tr>",
                                    "<td bgcolor=\"#CCCCCC\">a</td>",
                                    "<td bgcolor=\"#CCCCCC\">&nbsp;</td>",
                                    "<td bgcolor=\"#CCCCCC\"> </td>",
                                    "</tr>",
                                    "<tr>",
                                    "<td bgcolor=\"#FFFFFF\">c</td>",
                                    "<td bgcolor=\"#FFFFFF\">d</td>",
                                    "<td bgcolor=\"#FFFFFF\"> </td>",
                                    "</tr>",
                                    "</table>",
                                }));
    EXPECT_EQ(grid.Lines, grid.BuildHtml());

    // Column widths make the table's width; only the first row carries them.
    // Stripes by column; no height attribute below zero.
    grid.SetColCount(4);
    grid.FirstColWidth = 100;
    grid.ColWidth = 50;
    grid.TableHeight = -1;
    grid.StripeRows = false;
    grid.BorderSize = 3;
    grid.ColorEven = QStringLiteral("white");
    grid.ColorNotEven = QStringLiteral("#102030");
    const QStringList html = grid.BuildHtml();
    // One table line, then per row an opening tag, four cells and a closing tag, then the closing
    // line: 1 + 2 * 6 + 1 = 14.
    ASSERT_EQ(html.size(), 1 + 2 * 6 + 1);
    // Width is 100 + 3 * 50 = 250 from the four columns; height is left out because TableHeight is
    // negative, and BorderSize goes to cellspacing while border stays 0.
    EXPECT_EQ(html[0], "<table width=\"250\" border=\"0\" cellpadding=\"5\" cellspacing=\"3\">");
    // With StripeRows off, column 0 takes ColorNotEven and column 1 ColorEven in every row;
    // html[8] and html[9] are the second row's first cells, which carry no Width.
    EXPECT_EQ(html[2], "<td Width=\"100\" bgcolor=\"#102030\">a</td>");
    EXPECT_EQ(html[3], "<td Width=\"50\" bgcolor=\"white\">&nbsp;</td>");
    EXPECT_EQ(html[5], "<td Width=\"50\" bgcolor=\"white\"> </td>");
    EXPECT_EQ(html[8], "<td bgcolor=\"#102030\">c</td>");
    EXPECT_EQ(html[9], "<td bgcolor=\"white\">d</td>");

    // Without column widths the table's own: none below zero, pixels above.
    grid.FirstColWidth = grid.ColWidth = 0;
    grid.TableWidth = -1;
    grid.TableHeight = 300;
    EXPECT_EQ(grid.BuildHtml()[0], "<table height=\"300\" border=\"0\" cellpadding=\"5\" cellspacing=\"3\">");
    grid.TableWidth = 640;
    EXPECT_EQ(grid.BuildHtml()[0], "<table width=\"640\" height=\"300\" border=\"0\" cellpadding=\"5\" cellspacing=\"3\">");
    // Only a first-column width: the rest add nothing.
    grid.FirstColWidth = 80;
    // 80 + 3 * 0 = 80: a first-column width alone sets the width, taking the place of TableWidth
    // 640.
    EXPECT_EQ(grid.BuildHtml()[0], "<table width=\"80\" height=\"300\" border=\"0\" cellpadding=\"5\" cellspacing=\"3\">");

    // With no rows nothing is written, not even the table tags.
    grid.SetRowCount(0);
    EXPECT_TRUE(grid.BuildHtml().isEmpty());
}

TEST(GridHtml, RowsAddedLaterHaveEveryColumn) {
    TGridHtml grid;
    grid.SetColCount(2);
    grid.SetRowCount(2);
    ASSERT_EQ(grid.rows().size(), 2);
    // New rows get a single space per column, the same padding SetColCount adds.
    EXPECT_EQ(grid.rows()[1], (QStringList{" ", " "}));
    // A negative row count is clamped to zero.
    grid.SetRowCount(-5);
    EXPECT_EQ(grid.RowCount(), 0);
    EXPECT_TRUE(grid.rows().isEmpty());

    // Counts from a structure file are cut to what a table may hold.
    grid.SetRowCount(2000000000);
    // 2000000000 rows on two columns are cut so rows times columns lands exactly on kMaxGridCells,
    // with every row held.
    EXPECT_EQ(qint64(grid.RowCount()) * grid.ColCount(), kMaxGridCells);
    EXPECT_EQ(grid.rows().size(), grid.RowCount());
    grid.SetColCount(2000000000);
    // When the rows already fill the limit, the column count is held to the room they leave, here
    // still 2.
    EXPECT_EQ(grid.ColCount(), 2);
    grid.SetRowCount(1);
    grid.SetColCount(2000000000);
    // With one row, the columns alone may reach kMaxGridCells.
    EXPECT_EQ(grid.ColCount(), kMaxGridCells);
}

// A group lists the column indices printed beside column 0, and each next group starts at the last
// column of the one before, so six by three gives {1,2,3} then {3,4,5}. A count of zero or below,
// or one too large to need a second group, gives one group of every column.
TEST(GridPrint, ColumnGroupsEachBeginWithTheLastColumnOfTheOneBefore) {
    using Groups = QList<QList<int>>;
    const struct {
        int columns, printColumns;
        Groups groups;
    } cases[] = {
        {6, 2, {{1, 2}, {2, 3}, {3, 4}, {4, 5}}},
        {6, 3, {{1, 2, 3}, {3, 4, 5}}},
        {6, 4, {{1, 2, 3, 4}, {4, 5}}},
        {6, 0, {{1, 2, 3, 4, 5}}},
        {6, 5, {{1, 2, 3, 4, 5}}},
        {6, 9, {{1, 2, 3, 4, 5}}},
        {6, -2, {{1, 2, 3, 4, 5}}},
        {4, 1, {{1}, {2}, {3}}},  // groups of one could never move on: one column each
        {1, 2, {{}}},             // column 0 alone
        {0, 2, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " columns by " << c.printColumns);
        EXPECT_EQ(GridColumnGroups(c.columns, c.printColumns), c.groups);
    }
}

TEST(GridPrint, EachGroupIsATableAfterColumnZeroInTheGridsColours) {
    // Three rows by three columns with PrintColumns 1, so columns 1 and 2 each print as a table
    // after column 0. Row 0 and column 0 take ColorFix. Striped by row, row 1 gets no attribute
    // because ColorNotEven is unset, while row 2 takes ColorEven.
    const QList<QStringList> cells{{"", "A", "B"}, {"1", "x", ""}, {"2", "y", "z"}};
    GridPrintSetup setup;
    setup.PrintColumns = 1;
    setup.ColorFix = QColor(0x12, 0xAB, 0xEF);
    setup.ColorEven = QColor(Qt::white);  // not-even left unset: no colour attribute
    const QStringList lines = GridPrintLines(cells, setup);
    // Each cell spans three lines: the opening tag with its attribute, the text, and the closing
    // tag, indented as printed.
    const auto cell = [](const QString &attribute, const QString &text) {
        return QStringList{"     <td" + attribute + ">", text, "      </td>"};
    };
    const QString fix = " bgcolor=\"#12ABEF\"";
    const QString even = " bgcolor=\"#FFFFFF\"";
    QStringList expected{"<html>", "<head></head>", "<body >"};
    for (const int column : {1, 2}) {
        expected << "<table border=\"1\" cellpadding=\"2\" cellspacing=\"0\">";
        expected << "  <tr>" << cell(fix, "&nbsp") << cell(fix, cells[0][column]) << "  </tr>";
        expected << "  <tr>" << cell(fix, "1") << cell(QString(), column == 1 ? "x" : "&nbsp") << "  </tr>";
        expected << "  <tr>" << cell(fix, "2") << cell(even, column == 1 ? "y" : "z") << "  </tr>";
        expected << "</table><p>";
    }
    expected << "</body>" << "</html>";
    EXPECT_EQ(lines, expected);

    // Striped by column instead: the column's index decides.
    setup.StripeRows = false;
    setup.PrintColumns = 0;
    const QStringList byColumn = GridPrintLines(cells, setup);
    // Finds row 1's column-0 text; since each cell spans three lines, +2 is column 1's opening tag
    // and +5 column 2's.
    const qsizetype row1 = byColumn.indexOf("1");
    ASSERT_GT(row1, 0);
    EXPECT_EQ(byColumn[row1 + 2], "     <td>");         // column 1: odd, unset
    EXPECT_EQ(byColumn[row1 + 5], "     <td" + even + ">");  // column 2: even
}

}  // namespace
