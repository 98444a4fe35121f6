/*
 * Holds a grid of cell texts whose rows always keep ColCount cells, set up key by key through
 * ApplyGridHtmlKey (sizes, a loaded table file, colours, widths) and written by BuildHtml as one
 * HTML table. Separately, GridColumnGroups splits a grid's data columns into groups and
 * GridPrintLines writes one table per group, each repeating column 0, then wraps the tables as a
 * page with HtmlWrap.
 */
#include "text/GridHtml.h"

#include "base/TextUtils.h"
#include "text/HtmlWrap.h"
#include "text/ListFile.h"

#include <algorithm>

void TGridHtml::SetRowCount(int count) {
    // The cap divides by the current column count (at least 1): with 200 columns rows stop at 500,
    // with 0 columns at 100000.
    count = std::clamp(count, 0, kMaxGridCells / std::max(m_colCount, 1));
    m_rowCount = count;
    while (m_rows.size() > count) m_rows.removeLast();
    while (m_rows.size() < count) m_rows.append(QStringList(m_colCount, QStringLiteral(" ")));
}

void TGridHtml::SetColCount(int count) {
    count = std::clamp(count, 0, kMaxGridCells / std::max(m_rowCount, 1));
    m_colCount = count;
    for (QStringList &row : m_rows) {
        while (row.size() > count) row.removeLast();
        while (row.size() < count) row.append(QStringLiteral(" "));
    }
}

QString TGridHtml::cell(int row, int column) const {
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows[row].size()) return {};
    return m_rows[row][column];
}

void TGridHtml::LoadTable(QByteArrayView bytes) {
    const QStringList lines = ListFileLines(bytes);
    if (lines.isEmpty()) return;
    const QString &head = lines.first();
    const qsizetype mark = head.indexOf(QLatin1Char('#'));
    const int rows = TextToInt(mark < 0 ? head : head.left(mark));
    const QString columnsText = mark < 0 ? QString() : head.mid(mark + 1);
    const int columns = columnsText.trimmed().isEmpty() ? 0 : TextToInt(columnsText);
    // Checked before any resize, so a refused file leaves the table as it was; qint64 keeps the
    // product from overflowing, and a table of zero columns counts one cell per row. "10#20000"
    // gives 200000 cells and is refused.
    if (rows < 0 || columns < 0 || qint64(rows) * std::max(columns, 1) > kMaxGridCells) return;
    const qint64 cells = qint64(rows) * columns;
    // Cell lines follow the head line, hence the minus 1: "2#3" needs at least 6 more lines.
    if (lines.size() - 1 < cells) return;
    SetRowCount(rows);
    SetColCount(columns);
    qsizetype next = 1;
    // Cells fill row by row from the line after the head; the count check above keeps next inside
    // the lines.
    for (QStringList &row : m_rows)
        for (QString &text : row) text = lines[next++];
}

namespace {

// 0: "100%", below 0: none, else the number.
std::optional<QString> sizeAttribute(int size) {
    if (size == 0) return QStringLiteral("100%");
    if (size < 0) return std::nullopt;
    return QString::number(size);
}

}  // namespace

QStringList TGridHtml::BuildHtml() {
    Lines.clear();
    if (m_rowCount == 0 || m_colCount == 0) return Lines;
    // The column widths add up when set: a first column of 100 and four columns of 50 give 100 + 3
    // × 50 = 250, which then replaces TableWidth.
    const qint64 columnsWidth =
        FirstColWidth != 0 ? FirstColWidth + qint64(m_colCount - 1) * ColWidth : qint64(m_colCount) * ColWidth;
    const std::optional<QString> width =
        columnsWidth != 0 ? std::optional<QString>(QString::number(columnsWidth)) : sizeAttribute(TableWidth);
    const std::optional<QString> height = sizeAttribute(TableHeight);
    QString table = QStringLiteral("<table");
    if (width) table += QStringLiteral(" width=\"") + *width + QLatin1Char('"');
    if (height) table += QStringLiteral(" height=\"") + *height + QLatin1Char('"');
    // BorderSize is written as the cell spacing; the border attribute stays 0.
    table += QStringLiteral(" border=\"0\" cellpadding=\"5\" cellspacing=\"") + QString::number(BorderSize) +
             QStringLiteral("\">");
    Lines << table;
    for (int r = 1; r <= m_rowCount; ++r) {
        Lines << QStringLiteral("<tr>");
        // Rows and columns go to IsEven counted from 1, not from 0.
        const QString rowColour = IsEven(r) ? ColorEven : ColorNotEven;
        for (int c = 1; c <= m_colCount; ++c) {
            const QString colour = StripeRows ? rowColour : (IsEven(c) ? ColorEven : ColorNotEven);
            QString line = QStringLiteral("<td ");
            // Widths go on the first row's cells only, which sets each column for the whole table.
            if (r == 1) {
                if (c == 1 && FirstColWidth != 0)
                    line += QStringLiteral("Width=\"%1\" ").arg(FirstColWidth);
                else if (ColWidth != 0)
                    line += QStringLiteral("Width=\"%1\" ").arg(ColWidth);
            }
            // An empty cell is written as "&nbsp;" so that it still shows.
            const QString text = cell(r - 1, c - 1);
            line += QStringLiteral("bgcolor=\"") + colour + QStringLiteral("\">") +
                    (text.isEmpty() ? QStringLiteral("&nbsp;") : text) + QStringLiteral("</td>");
            Lines << line;
        }
        Lines << QStringLiteral("</tr>");
    }
    Lines << QStringLiteral("</table>");
    return Lines;
}

bool ApplyGridHtmlKey(TGridHtml &grid, const QString &key, const QString &value,
                      const std::function<std::optional<QByteArray>(const QString &)> &readFile) {
    // TextToInt may throw; keys applied before the throwing one stay applied.
    if (key == QLatin1String("width_table")) grid.TableWidth = TextToInt(value);
    else if (key == QLatin1String("height_table")) grid.TableHeight = TextToInt(value);
    else if (key == QLatin1String("line")) grid.SetRowCount(TextToInt(value));
    else if (key == QLatin1String("row")) grid.SetColCount(TextToInt(value));
    else if (key == QLatin1String("load")) {
        // When readFile gives nothing the load is skipped and the table keeps its contents.
        if (const std::optional<QByteArray> bytes = readFile(value)) grid.LoadTable(*bytes);
    } else if (key == QLatin1String("color_bordur")) grid.BorderColor = value;
    else if (key == QLatin1String("color_even")) grid.ColorEven = value;
    else if (key == QLatin1String("color_noteven")) grid.ColorNotEven = value;
    else if (key == QLatin1String("color_line")) grid.StripeRows = TextToBool(value, true);
    else if (key == QLatin1String("size_bordur")) grid.BorderSize = TextToInt(value);
    else if (key == QLatin1String("width_one_row")) grid.FirstColWidth = TextToInt(value);
    else if (key == QLatin1String("width_row")) grid.ColWidth = TextToInt(value);
    else
        return false;
    return true;
}

QList<QList<int>> GridColumnGroups(int columnCount, int printColumns) {
    // Column 0 heads every printed table and is never part of a group; last is the highest data
    // column.
    const int last = columnCount - 1;
    QList<QList<int>> groups;
    if (last < 0) return groups;
    const auto span = [](int from, int to) {
        QList<int> columns;
        for (int c = from; c <= to; ++c) columns << c;
        return columns;
    };
    // Five columns give last 4, so PrintColumns 4 or more yields the single group {1, 2, 3, 4}.
    if (printColumns <= 0 || printColumns >= last) return {span(1, last)};
    if (printColumns == 1) {
        for (int c = 1; c <= last; ++c) groups << QList<int>{c};
        return groups;
    }
    int from = 1;
    for (;;) {
        const int to = std::min(from + printColumns - 1, last);
        groups << span(from, to);
        if (to >= last) break;
        // The next group starts on this group's last column: six columns with PrintColumns 3 give
        // {1, 2, 3} and {3, 4, 5}. With 1 the start would never move, hence the case above.
        from = to;
    }
    return groups;
}

namespace {

QString colourAttribute(const std::optional<QColor> &colour) {
    if (!colour) return {};
    // Each component is written as two upper-case hex digits; an unset colour writes no attribute
    // at all.
    return QString::asprintf(" bgcolor=\"#%02X%02X%02X\"", colour->red(), colour->green(), colour->blue());
}

}  // namespace

QStringList GridPrintLines(const QList<QStringList> &cells, const GridPrintSetup &setup) {
    int columnCount = 0;
    // The widest row sets the column count; shorter rows read as empty cells below.
    for (const QStringList &row : cells) columnCount = std::max(columnCount, int(row.size()));
    QStringList lines;
    for (const QList<int> &group : GridColumnGroups(columnCount, setup.PrintColumns)) {
        lines << QStringLiteral("<table border=\"1\" cellpadding=\"2\" cellspacing=\"0\">");
        for (int i = 0; i < cells.size(); ++i) {
            lines << QStringLiteral("  <tr>");
            QList<int> columns{0};
            columns += group;
            for (const int c : columns) {
                std::optional<QColor> colour;
                // Column 0 and row 0 take ColorFix; the other cells stripe by the row index i or,
                // when StripeRows is off, by the column c.
                if (c == 0 || i == 0)
                    colour = setup.ColorFix;
                else
                    colour = IsEven(setup.StripeRows ? i : c) ? setup.ColorEven : setup.ColorNotEven;
                const QString text = c < cells[i].size() ? cells[i][c] : QString();
                lines << QStringLiteral("     <td") + colourAttribute(colour) + QLatin1Char('>');
                lines << (text.isEmpty() ? QStringLiteral("&nbsp") : text);
                lines << QStringLiteral("      </td>");
            }
            lines << QStringLiteral("  </tr>");
        }
        lines << QStringLiteral("</table><p>");
    }
    // AddHtmlHead inserts before the first table, with empty body attributes.
    AddHtmlHead(lines, QString());
    AddHtmlTail(lines);
    return lines;
}
