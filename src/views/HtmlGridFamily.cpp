// The "html_grid" object type: a page view showing a table file as HTML.

#include "archive/Archive.h"
#include "archive/ResourceProvider.h"
#include "base/TextUtils.h"
#include "interpreter/ControlFamily.h"
#include "interpreter/SkStract.h"
#include "views/HtmlViewer.h"
#include "views/SkHtmlGrid.h"

#include <QJsonArray>

namespace {


// Grid keys are tried first, then "center", then font keys. Every accepted key ends in Refresh,
// and an unknown key returns false without rebuilding.
bool setGridKey(TSkStract &sk, TskHtmlGrid *view, const QString &key, const QString &value) {
    // A missing file is told and reads as nothing.
    const auto readFile = [&](const QString &name) { return resourcesOrDefault(sk.Resources).loadIfThere(name); };
    if (ApplyGridHtmlKey(view->Grid, key, value, readFile)) {
    } else if (key == QLatin1String("center")) view->Center = TextToBool(value, false);
    else if (!view->SetFontKey(key, value))
        return false;
    view->Refresh();
    return true;
}

// The cells are dumped row by row as arrays of strings, together with the table's settings and the
// generated HTML lines.
void dumpGrid(const TskHtmlGrid *view, QJsonObject &json) {
    const TGridHtml &grid = view->Grid;
    QJsonArray rows;
    for (const QStringList &row : grid.rows()) rows.append(QJsonArray::fromStringList(row));
    json[QStringLiteral("rowCount")] = grid.RowCount();
    json[QStringLiteral("colCount")] = grid.ColCount();
    json[QStringLiteral("cells")] = rows;
    json[QStringLiteral("colorEven")] = grid.ColorEven;
    json[QStringLiteral("colorNotEven")] = grid.ColorNotEven;
    json[QStringLiteral("stripeRows")] = grid.StripeRows;
    json[QStringLiteral("borderSize")] = grid.BorderSize;
    json[QStringLiteral("tableWidth")] = grid.TableWidth;
    json[QStringLiteral("tableHeight")] = grid.TableHeight;
    json[QStringLiteral("center")] = view->Center;
    json[QStringLiteral("html")] = QJsonArray::fromStringList(grid.Lines);
}

}  // namespace

void registerHtmlGridFamily() {
    ControlFamily family;
    family.name = QStringLiteral("html_grid");
    family.types = {QStringLiteral("html_grid")};
    family.create = [](TSkStract &sk, const QString &, QWidget *container) -> QWidget * {
        auto *view = new TskHtmlGrid(container);
        view->Viewer->setResources(sk.Resources);
        // The page is built once, after every key of the section.
        view->AutoRefresh = false;
        return view;
    };
    // The type is not checked, because this family has only the one type.
    family.setKey = [](TSkStract &sk, QObject *control, const QString &, const QString &key, const QString &value) {
        auto *view = qobject_cast<TskHtmlGrid *>(control);
        return view && setGridKey(sk, view, key, value);
    };
    // It runs once the section's keys are applied, and SetAutoRefresh(true) switches automatic
    // rebuilding back on.
    family.keysApplied = [](TSkStract &, QObject *control, const QString &) {
        if (auto *view = qobject_cast<TskHtmlGrid *>(control)) view->SetAutoRefresh(true);
    };
    family.dump = [](const QObject *control, QJsonObject &json) {
        const auto *view = qobject_cast<const TskHtmlGrid *>(control);
        if (!view) return false;
        dumpGrid(view, json);
        return true;
    };
    RegisterControlFamily(family);
}
