#include "paper/PagedDocument.h"

#include "paper/Logging.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

namespace {

// A clone keeps the source's added resources but not the pictures the page
// view loaded on demand; without them a printed page would show none. The
// copy is never asked for one itself: with no view to load through, it would
// read a file of that name from the working folder.
void copyPictures(const QTextDocument &source, QTextDocument &copy) {
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QUrl name(format.toImageFormat().name());
            const QVariant picture = source.resource(QTextDocument::ImageResource, name);
            if (picture.isValid()) copy.addResource(QTextDocument::ImageResource, name, picture);
        }
}

}  // namespace

PagedDocument::PagedDocument(const QTextDocument &source, QSizeF pageSize, double printScale)
    : m_document(source.clone()), m_pageSize(pageSize), m_scale(printScale > 0 ? printScale : 1.0) {
    copyPictures(source, *m_document);
    m_document->setPageSize(m_pageSize * m_scale);
    qCDebug(lcPaper, "Laid a document out on %d pages of %.1f x %.1f units at a print scale of %g", pageCount(),
            m_pageSize.width(), m_pageSize.height(), m_scale);
}

PagedDocument::~PagedDocument() = default;

int PagedDocument::pageCount() const { return m_document->pageCount(); }

bool PagedDocument::drawPage(QPainter &painter, int index, const TPagePrinted &header) const {
    const QSizeF laidOut = m_pageSize * m_scale;
    const QRectF view(QPointF(0, index * laidOut.height()), laidOut);
    painter.save();
    painter.scale(1 / m_scale, 1 / m_scale);
    painter.translate(0, -view.top());
    painter.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = view;
    // Paper is white whatever the desktop's colours: text prints black.
    context.palette.setColor(QPalette::Text, Qt::black);
    m_document->documentLayout()->draw(&painter, context);
    painter.restore();
    bool stop = false;
    if (header) {
        painter.save();
        header(painter, index + 1, qRound(m_pageSize.width()), qRound(m_pageSize.height()), stop);
        painter.restore();
    }
    return !stop;
}

QPicture PagedDocument::recordPage(int index, const TPagePrinted &header, bool &stop) const {
    QPicture picture;
    QPainter painter(&picture);
    stop = !drawPage(painter, index, header);
    painter.end();
    return picture;
}
