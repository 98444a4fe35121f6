#pragma once
// TskHtmlGrid: a page view that shows a text table file of the manual as
// one HTML table. The keys of its section set up the table; the page is
// built once they have all been read, and again when one changes later.

#include "text/GridHtml.h"
#include "views/SkHtml.h"

class TskHtmlGrid : public TSkHtml {
    Q_OBJECT
public:
    static constexpr QLatin1String TypeWord{"html_grid"};
    explicit TskHtmlGrid(QWidget *parent = nullptr);

    bool AutoRefresh = true;
    bool Center = false;  // the table centred in the view
    TGridHtml Grid;

    // Stores the flag and refreshes (the builder turns it off while it
    // applies the section's keys, then on).
    void SetAutoRefresh(bool on);
    // Builds the table's HTML and shows it, when AutoRefresh is on.
    void Refresh();
};
