#pragma once
// The tables a manual shows as HTML: the table of an "html_grid" (a text
// table file turned into one HTML table) and the print form of a "grid"
// (its columns in groups, each group a table after the first column).
// Plain text in, lines of HTML out: no window is needed, so quirectl and
// the fuzzing use them too.

#include <QByteArrayView>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The most cells a table holds (a row without columns counts as one): counts
// from a structure file or a table file are cut (keys) or refused (files)
// beyond it, so no number in a manual makes the viewer allocate or lay out
// without end.
inline constexpr int kMaxGridCells = 100000;

class TGridHtml {
public:
    int TableWidth = 0;   // 0: "100%", negative: no width attribute, else pixels
    int TableHeight = 0;  // the same rule
    QString BorderColor = QStringLiteral("#FFFFFF");  // kept, not written
    int BorderSize = 1;                                // the table's cell spacing
    QString ColorNotEven = QStringLiteral("#CCCCCC");  // odd rows or columns
    QString ColorEven = QStringLiteral("#FFFFFF");     // even rows or columns
    bool StripeRows = true;  // colours alternate by row, else by column
    int FirstColWidth = 0;   // 0: not set
    int ColWidth = 0;        // every other column; 0: not set
    QStringList Lines;       // what BuildHtml made last

    int RowCount() const { return m_rowCount; }
    int ColCount() const { return m_colCount; }
    // Rows added at the end, or taken from it, to make the count (below 0
    // counts as 0; cut to what kMaxGridCells allows). Added rows hold
    // ColCount cells of one space, as cells added by SetColCount do, so
    // every row always has ColCount cells.
    void SetRowCount(int count);
    // Every row cut from its end, or padded with cells of one space.
    void SetColCount(int count);
    QString cell(int row, int column) const;  // from 0; empty outside the table
    const QList<QStringList> &rows() const { return m_rows; }

    // The text table format (Windows-1251 lines): first "ROWS#COLUMNS" (no
    // column count reads as 0), then one line per cell, row by row. Taken
    // only when there are at least ROWS × COLUMNS cell lines (more are
    // ignored); too few, a count below 0 or more cells than kMaxGridCells
    // change nothing. A first line
    // that is not a number throws ConversionError, the table unchanged.
    void LoadTable(QByteArrayView bytes);

    // The table as HTML lines (none when it has no rows or no columns);
    // also kept in Lines.
    QStringList BuildHtml();

private:
    int m_rowCount = 0;
    int m_colCount = 0;
    QList<QStringList> m_rows;
};

// One key of an "html_grid" section that sets up its table ("width_table",
// "line", "load", the colours and widths…); false for a key that is not
// the table's (the view's own: "center", the font). readFile gives a named
// file's bytes, nothing when it is missing (the reader has been told).
// Throws ConversionError.
bool ApplyGridHtmlKey(TGridHtml &grid, const QString &key, const QString &value,
                      const std::function<std::optional<QByteArray>(const QString &)> &readFile);

// How a grid prints: the data columns per printed table (0 or less: all),
// the stripes, and the colours that are set.
struct GridPrintSetup {
    int PrintColumns = 0;
    bool StripeRows = true;
    std::optional<QColor> ColorFix, ColorEven, ColorNotEven;
};

// The data columns (1 to the last; column 0 heads every table) of each
// printed table: the first group holds PrintColumns columns (all when 0 or
// more than there are), each next one begins with the last column of the
// one before and holds up to PrintColumns; one column per group when
// PrintColumns is 1 (groups of one could not move on otherwise).
QList<QList<int>> GridColumnGroups(int columnCount, int printColumns);

// The print form of the grid's cells (rows of cells, column 0 first): one
// table per column group, every row with column 0 and the group's cells,
// column 0 and row 0 in the fixed colour, the rest striped; wrapped as a
// page.
QStringList GridPrintLines(const QList<QStringList> &cells, const GridPrintSetup &setup);
