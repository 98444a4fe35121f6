#pragma once
// The page set: a document laid out for a printer's paper into one recorded
// picture per page, with the paper's geometry. The preview paints these
// pictures; printing replays the same ones, so the paper gets what the
// preview showed.
//
// Pictures are recorded in 96-dpi units with their origin at the printable
// area's top-left. Paper size, resolution and offsets are the printer's own,
// in its device pixels.

#include "paper/PrintEvents.h"

#include <QList>
#include <QPicture>
#include <QPoint>
#include <QSize>

class QPrinter;
class QTextDocument;

class TMetaFilePrinter {
public:
    // Lays pages out for the printer (not owned), which must outlive this.
    explicit TMetaFilePrinter(QPrinter &printer);

    QPrinter &printer() const { return m_printer; }

    // The whole sheet, in device pixels.
    QSize paperSize() const;
    int pixelsPerInchX() const;
    int pixelsPerInchY() const;
    // Where the printable area begins on the sheet, in device pixels.
    QPoint printableOffset() const;
    // The printable area in 96-dpi units: the size of every recorded page.
    QSizeF pageSize() const;

    // 0 portrait, 1 landscape, as the printer has it.
    int orientation() const;
    // Asks the printer for an orientation and returns the one it took.
    int setOrientation(int orientation);

    // Replaces the pages with the document laid out for the paper. False
    // when the page event stopped it: the pages made before stay.
    bool layOut(const QTextDocument &document, const PrintSetup &setup);

    int pageCount() const { return int(m_pages.size()); }
    // Page i, from 0.
    const QPicture &page(int index) const { return m_pages.at(index); }

private:
    QPrinter &m_printer;
    QList<QPicture> m_pages;
};

// The printable area of the printer's paper in 96-dpi units.
QSizeF PrintablePageSize(const QPrinter &printer);
