/*
 * Shows a table of text cells with a fixed first row and column, and prepares it for printing.
 * SetCells sizes the table to the number of rows and the longest row. cells() reads the table
 * back, with empty text where a row was short. A delegate paints each cell through the style or,
 * with OwnDrawing on, with the grid's fonts and cellColour. PrintGrid turns the cells and the set
 * colours into page lines through GridPrintLines and passes them to OnPrintLines.
 */
#include "controls/SkGrid.h"

#include "text/GridHtml.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

std::function<void(QWidget *owner, const QStringList &lines, const QFont &font)> TSkGrid::OnPrintLines;

namespace {

// The grid's own drawing: the cell filled with its colour, the text in the
// cell's font, wrapped, 3 pixels in and 1 down.
class OwnCellDrawing : public QStyledItemDelegate {
public:
    explicit OwnCellDrawing(TSkGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        if (!m_grid->OwnDrawing) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // Fixed means row 0 or column 0; those cells take the fixed font and font colour.
        const bool fixed = m_grid->isFixed(index.row(), index.column());
        painter->save();
        // An unset colour is invalid and leaves the cell unfilled.
        if (const QColor fill = m_grid->cellColour(index.row(), index.column()); fill.isValid())
            painter->fillRect(option.rect, fill);
        painter->setFont(fixed ? m_grid->FixedFont : m_grid->CellFont);
        const QColor ink = fixed ? m_grid->FixedFontColor : m_grid->CellFontColor;
        // An unset font colour falls back to the palette's text colour.
        painter->setPen(ink.isValid() ? ink : m_grid->palette().color(QPalette::Text));
        painter->drawText(option.rect.translated(3, 1), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                          index.data().toString());
        painter->restore();
    }

private:
    TSkGrid *m_grid;
};

}  // namespace

TSkGrid::TSkGrid(QWidget *parent) : QTableWidget(5, 5, parent) {
    // The string grid's defaults: five by five, the first row and column
    // fixed, columns 64 wide and rows 24 high; no grid lines, no editing,
    // no selection; rows and columns sized by dragging.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(64);
    verticalHeader()->setDefaultSectionSize(24);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    FixedFont = CellFont = font();
    setItemDelegate(new OwnCellDrawing(this));
}

void TSkGrid::SetFirstColWidth(int width) {
    FirstColWidth = width;
    // A negative width is applied as 0. With no columns only the stored width changes, and
    // SetCells applies it once columns exist.
    if (columnCount() > 0) setColumnWidth(0, std::max(width, 0));
}

void TSkGrid::SetDefaultColWidth(int width) {
    width = std::max(width, 0);
    horizontalHeader()->setDefaultSectionSize(width);
    for (int c = 0; c < columnCount(); ++c) setColumnWidth(c, width);
    // Spreading the default width overrides column 0, so its own width is put back.
    if (FirstColWidth != 0 && columnCount() > 0) setColumnWidth(0, FirstColWidth);
}

void TSkGrid::SetCells(const QList<QStringList> &rows) {
    int columns = 0;
    for (const QStringList &row : rows) columns = std::max(columns, int(row.size()));
    // clearContents drops the old items; cells past the end of a short row stay without an item.
    clearContents();
    setRowCount(int(rows.size()));
    setColumnCount(columns);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) setItem(r, c, new QTableWidgetItem(rows[r][c]));
    // Column 0's width is applied again to the rebuilt columns.
    if (FirstColWidth != 0 && columns > 0) setColumnWidth(0, FirstColWidth);
}

QString TSkGrid::cellText(int row, int column) const {
    const QTableWidgetItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

QList<QStringList> TSkGrid::cells() const {
    QList<QStringList> rows;
    for (int r = 0; r < rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < columnCount(); ++c) row << cellText(r, c);
        rows << row;
    }
    return rows;
}

QColor TSkGrid::cellColour(int row, int column) const {
    if (isFixed(row, column)) return ColorFix;
    // With StripeRows, cell (2,3) takes ColorEven and (3,2) ColorNotEven. Without it the column
    // decides, so (2,3) takes ColorNotEven.
    return (StripeRows ? row : column) % 2 == 0 ? ColorEven : ColorNotEven;
}

void TSkGrid::PrintGrid() {
    GridPrintSetup setup;
    setup.PrintColumns = PrintColumns;
    setup.StripeRows = StripeRows;
    // Only colours that were set replace the print setup's own.
    if (ColorFix.isValid()) setup.ColorFix = ColorFix;
    if (ColorEven.isValid()) setup.ColorEven = ColorEven;
    if (ColorNotEven.isValid()) setup.ColorNotEven = ColorNotEven;
    // The owner is the parent widget when there is one, otherwise the grid itself.
    if (OnPrintLines) OnPrintLines(parentWidget() ? parentWidget() : this, GridPrintLines(cells(), setup), CellFont);
}
