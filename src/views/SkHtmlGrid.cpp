/*
 * Shows the grid's HTML on a white viewer, and each refresh rebuilds the table and either centres
 * it or loads it line by line.
 */
#include "views/SkHtmlGrid.h"

#include "views/HtmlViewer.h"

#include <QPalette>

TskHtmlGrid::TskHtmlGrid(QWidget *parent) : TSkHtml(parent) {
    QPalette palette = Viewer->palette();
    palette.setColor(QPalette::Base, Qt::white);
    Viewer->setPalette(palette);
}

void TskHtmlGrid::SetAutoRefresh(bool on) {
    AutoRefresh = on;
    Refresh();
}

void TskHtmlGrid::Refresh() {
    if (!AutoRefresh) return;
    const QStringList lines = Grid.BuildHtml();
    if (Center) {
        QString text;
        // The lines are joined with CRLF into one text for the centring table.
        for (const QString &line : lines) text += line + QStringLiteral("\r\n");
        ShowCentered(text, QStringLiteral("center"));
    } else {
        LoadStrings(lines);
    }
}
