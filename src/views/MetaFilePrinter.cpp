/*
 * Reports a QPrinter's sheet geometry in device pixels and its printable area in 96-dpi units, and
 * records a document into one picture per page. layOut lays the document out with PagedDocument at
 * pageSize() and the print scale, then records each page in order into m_pages.
 */
#include "views/MetaFilePrinter.h"

#include "paper/PagedDocument.h"

#include <QPrinter>

namespace {
constexpr double kLayoutDpi = 96.0;
}

QSizeF PrintablePageSize(const QPrinter &printer) {
    // Inches times 96: an 8 by 10.5 inch printable area gives 768 by 1008 units at any printer
    // resolution.
    return printer.pageLayout().paintRect(QPageLayout::Inch).size() * kLayoutDpi;
}

TMetaFilePrinter::TMetaFilePrinter(QPrinter &printer) : m_printer(printer) {}

QSize TMetaFilePrinter::paperSize() const {
    return m_printer.pageLayout().fullRectPixels(m_printer.resolution()).size();
}

int TMetaFilePrinter::pixelsPerInchX() const { return m_printer.logicalDpiX(); }

int TMetaFilePrinter::pixelsPerInchY() const { return m_printer.logicalDpiY(); }

QPoint TMetaFilePrinter::printableOffset() const {
    return m_printer.pageLayout().paintRectPixels(m_printer.resolution()).topLeft();
}

QSizeF TMetaFilePrinter::pageSize() const { return PrintablePageSize(m_printer); }

int TMetaFilePrinter::orientation() const {
    return m_printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
}

int TMetaFilePrinter::setOrientation(int orientation) {
    m_printer.setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    return this->orientation();
}

bool TMetaFilePrinter::layOut(const QTextDocument &document, const PrintSetup &setup) {
    m_pages.clear();
    bool stop = false;
    // Event 0 fires before any layout, so stopping there leaves no pages; page i then gets event
    // i+1.
    if (setup.OnPageEvent) setup.OnPageEvent(0, stop);
    if (stop) return false;
    const PagedDocument paged(document, pageSize(), setup.PrintScale);
    const int count = paged.pageCount();
    for (int i = 0; i < count; ++i) {
        if (setup.OnPageEvent) setup.OnPageEvent(i + 1, stop);
        if (stop) return false;
        m_pages.append(paged.recordPage(i, setup.OnPrintHeader, stop));
        // The header callback can also stop the run; the page just recorded stays.
        if (stop) return false;
    }
    return true;
}
