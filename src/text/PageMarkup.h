#pragma once
// What a page's markup becomes before the platform's HTML parser gets it,
// wherever the page is shown or printed: elements whose style hides them
// cut out, linked style sheets marked as CSS, every link tag closed in
// place, and the nesting bound and flat caps applied last.

#include <QString>
#include <QStringList>

struct PreparedPage {
    QString markup;           // what the parser gets
    QStringList styleSheets;  // the addresses of the style sheets the page links, in page order
};

PreparedPage PreparePageMarkup(const QString &html);

// Elements whose style hides them (display:none) cut out of the markup.
QString StripHiddenElements(const QString &html);
