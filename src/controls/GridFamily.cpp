// The "grid" object type: a table of text cells with fonts and striped
// colours of its own, printed as HTML tables of column groups.

#include "archive/Archive.h"
#include "archive/Pack.h"
#include "archive/ResourceProvider.h"
#include "base/TextUtils.h"
#include "controls/SkGrid.h"
#include "interpreter/ControlFamily.h"
#include "interpreter/KeyValues.h"
#include "interpreter/SkStract.h"
#include "text/GridHtml.h"

#include <QJsonArray>

namespace {

// One string serves as the family name, its only type word and the type that "grid_print" looks
// its argument up by.
const QString kGrid = QStringLiteral("grid");

// An invalid colour, one no key has set, is written as JSON null instead of a colour name.
QJsonValue colourJson(const QColor &colour) {
    return colour.isValid() ? QJsonValue(colour.name()) : QJsonValue();
}

// Sets whichever colour field the member pointer selects. Any colour key also turns on OwnDrawing,
// so the grid paints with its own colours from then on, and the viewport is repainted to show the
// change.
void setColour(TSkGrid *grid, QColor TSkGrid::*field, const QString &value) {
    grid->OwnDrawing = true;
    grid->*field = TextToColor(value);
    grid->viewport()->update();
}

// Returns true for the grid's own keys and false for any other, leaving the grid unchanged in that
// case.
bool setGridKey(TSkStract &sk, TSkGrid *grid, const QString &key, const QString &value) {
    if (key == QLatin1String("width_fix")) grid->SetFirstColWidth(TextToInt(value));
    else if (key == QLatin1String("width_cell")) grid->SetDefaultColWidth(TextToInt(value));
    else if (key == QLatin1String("font_fix")) grid->FixedFont = TSkStract::ParseFont(grid->FixedFont, value, &grid->FixedFontColor);
    else if (key == QLatin1String("font_cell")) grid->CellFont = TSkStract::ParseFont(grid->CellFont, value, &grid->CellFontColor);
    else if (key == QLatin1String("color_noteven")) setColour(grid, &TSkGrid::ColorNotEven, value);
    else if (key == QLatin1String("color_even")) setColour(grid, &TSkGrid::ColorEven, value);
    else if (key == QLatin1String("color_fix")) setColour(grid, &TSkGrid::ColorFix, value);
    else if (key == QLatin1String("draw_line")) grid->StripeRows = TextToBool(value, false);
    else if (key == QLatin1String("print_column")) grid->PrintColumns = TextToInt(value);
    else if (key == QLatin1String("action")) grid->Action = value;
    else if (key == QLatin1String("skin")) ApplyStyleObject(grid, value);
    else if (key == QLatin1String("load")) {
        // The cells from a text table file; a missing one has been told.
        if (const std::unique_ptr<TPack> pack = resourcesOrDefault(sk.Resources).openPack(value)) {
            // The file's bytes are parsed as a text table, and only a table with at least one row
            // replaces the cells; an empty table keeps the cells the grid already had.
            TGridHtml table;
            table.LoadTable(pack->bytes());
            if (table.RowCount() > 0) grid->SetCells(table.rows());
        }
    } else
        return false;
    // Also reached when the "load" file is missing, so that key still counts as handled.
    return true;
}

// Writes the cells row by row, one width per column, the colour and striping settings and both
// fonts into the state dump.
void dumpGrid(const TSkGrid *grid, QJsonObject &json) {
    QJsonArray rows;
    for (const QStringList &row : grid->cells()) rows.append(QJsonArray::fromStringList(row));
    QJsonArray widths;
    for (int c = 0; c < grid->columnCount(); ++c) widths.append(grid->columnWidth(c));
    json[QStringLiteral("rowCount")] = grid->rowCount();
    json[QStringLiteral("colCount")] = grid->columnCount();
    json[QStringLiteral("cells")] = rows;
    json[QStringLiteral("columnWidths")] = widths;
    json[QStringLiteral("ownDrawing")] = grid->OwnDrawing;
    // Each colour is null until a key has set it; see colourJson.
    json[QStringLiteral("colorFix")] = colourJson(grid->ColorFix);
    json[QStringLiteral("colorEven")] = colourJson(grid->ColorEven);
    json[QStringLiteral("colorNotEven")] = colourJson(grid->ColorNotEven);
    json[QStringLiteral("stripeRows")] = grid->StripeRows;
    json[QStringLiteral("printColumns")] = grid->PrintColumns;
    // Each font is written as its family, a star and its point size; a family of Arial at 10
    // points gives "Arial*10".
    json[QStringLiteral("fixedFont")] = grid->FixedFont.family() + QLatin1Char('*') + QString::number(grid->FixedFont.pointSize());
    json[QStringLiteral("cellFont")] = grid->CellFont.family() + QLatin1Char('*') + QString::number(grid->CellFont.pointSize());
}

}  // namespace

// Registers the grid type and the "grid_print" command, which prints the grid named by its first
// argument.
void registerGridFamily() {
    ControlFamily family;
    family.name = kGrid;
    family.types = {kGrid};
    family.create = [](TSkStract &, const QString &, QWidget *container) -> QWidget * {
        return new TSkGrid(container);
    };
    family.setKey = [](TSkStract &sk, QObject *control, const QString &, const QString &key, const QString &value) {
        auto *grid = qobject_cast<TSkGrid *>(control);
        return grid && setGridKey(sk, grid, key, value);
    };
    family.dump = [](const QObject *control, QJsonObject &json) {
        const auto *grid = qobject_cast<const TSkGrid *>(control);
        if (!grid) return false;
        dumpGrid(grid, json);
        return true;
    };
    RegisterControlFamily(family);
    RegisterCommand(QStringLiteral("grid_print"), [](CommandCall &c) {
        // A name that finds no grid prints nothing.
        if (auto *grid = qobject_cast<TSkGrid *>(c.sk.GetComponent(c.a1, kGrid))) grid->PrintGrid();
    });
}
