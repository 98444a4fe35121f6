#pragma once
// TSkGrid: a table of text cells drawn by the theme, or, once a colour key
// has been read, by the grid itself with fonts and striped colours of its
// own; its first row and column are fixed. "grid_print" prints it as HTML
// tables of column groups through the print preview.
//
// Nothing in the old program filled its cells; here the "load" key reads
// them from a text table file (the format "html_grid" reads).

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QTableWidget>
#include <functional>

class TSkGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr QLatin1String TypeWord{"grid"};
    explicit TSkGrid(QWidget *parent = nullptr);

    QString Action;
    int FirstColWidth = 0;  // column 0's width; 0: not set
    int PrintColumns = 0;   // data columns per printed table; 0: all
    QFont FixedFont, CellFont;
    QColor FixedFontColor, CellFontColor;  // from the fonts' texts; invalid: the palette's
    QColor ColorNotEven, ColorEven, ColorFix;  // invalid: not set
    bool StripeRows = true;  // stripes by row, else by column
    bool OwnDrawing = false; // a colour key turns the grid's own cell drawing on

    static constexpr int FixedRows = 1;
    static constexpr int FixedCols = 1;

    // "width_fix": column 0's width, kept by "width_cell".
    void SetFirstColWidth(int width);
    // "width_cell": every column's width, then column 0's own when set.
    void SetDefaultColWidth(int width);
    void SetCells(const QList<QStringList> &rows);
    QString cellText(int row, int column) const;
    QList<QStringList> cells() const;
    bool isFixed(int row, int column) const { return row < FixedRows || column < FixedCols; }
    // The fill of a cell under the grid's own drawing (invalid: not set).
    QColor cellColour(int row, int column) const;

    // What "grid_print" hands the print path: the page's lines and the font
    // of its text. The windows layer sets it; unset, nothing is printed.
    static std::function<void(QWidget *owner, const QStringList &lines, const QFont &font)> OnPrintLines;
    void PrintGrid();
};
