#pragma once
// A page's document laid out for printed pages of one size. Sizes are in
// 96-dpi units (inches × 96), the units the page view lays text out in, so
// that what the preview shows and what the printer gets break at the same
// places. The document is a copy with its pictures: the page view may load
// another page meanwhile.

#include "paper/PrintEvents.h"

#include <QPicture>
#include <QSizeF>
#include <memory>

class QPainter;
class QTextDocument;

class PagedDocument {
public:
    // A print scale above 1 prints smaller: the text is laid out on a page
    // that many times larger and drawn shrunk onto the real one, so 1.25
    // prints at 80 %. Scales of 0 or less count as 1.
    PagedDocument(const QTextDocument &source, QSizeF pageSize, double printScale);
    ~PagedDocument();

    int pageCount() const;
    QSizeF pageSize() const { return m_pageSize; }
    // Draws page i (from 0) with its top-left corner at the painter's origin,
    // clipped to the page, then the header hook over it; the painter is left
    // as it was. False when the hook asked to stop.
    bool drawPage(QPainter &painter, int index, const TPagePrinted &header = {}) const;
    // Page i drawn into a picture, as the page set keeps it and a printer
    // replays it; stop is set when the header hook asked to stop.
    QPicture recordPage(int index, const TPagePrinted &header, bool &stop) const;

private:
    std::unique_ptr<QTextDocument> m_document;
    QSizeF m_pageSize;
    double m_scale;
};
