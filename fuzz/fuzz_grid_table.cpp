// Table files of "html_grid" controls come from the manual's author. Input:
// a table file's bytes. A table is taken whole or not at all, every row has
// every column, and its HTML has one line per cell and per row edge.

#include "base/TextUtils.h"
#include "text/GridHtml.h"

#include <cstdint>
#include <cstdlib>

static void require(bool condition) {
    if (!condition) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TGridHtml grid;
    grid.SetRowCount(1);
    grid.SetColCount(1);
    try {
        grid.LoadTable(bytes);
    } catch (const ConversionError &) {
        require(grid.RowCount() == 1 && grid.ColCount() == 1);
        return 0;
    }
    require(grid.RowCount() >= 0 && grid.ColCount() >= 0);
    require(grid.rows().size() == grid.RowCount());
    for (const QStringList &row : grid.rows()) require(row.size() == grid.ColCount());
    const QStringList html = grid.BuildHtml();
    if (grid.RowCount() == 0 || grid.ColCount() == 0)
        require(html.isEmpty());
    else
        require(html.size() == 2 + qsizetype(grid.RowCount()) * (grid.ColCount() + 2));

    // The same cells printed as a grid, a few columns per table.
    const QStringList printed = GridPrintLines(grid.rows(), {int(size % 4), true, QColor(Qt::gray), {}, {}});
    require(printed.size() >= 5);
    return 0;
}
