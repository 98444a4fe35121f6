#include "text/PageDocument.h"

#include "base/PathUtils.h"
#include "text/PageMarkup.h"
#include "text/PageResources.h"

#include <QAbstractTextDocumentLayout>

PageDocument::PageDocument(const ::ResourceProvider &resources, QObject *parent)
    : QTextDocument(parent), m_resources(resources) {}

std::optional<QString> PageDocument::loadPage(const QString &name) {
    clear();
    m_file.clear();
    m_folder.clear();
    const QString file = name.section(QLatin1Char('#'), 0, 0);
    const std::optional<PageSource> page = ReadPage(m_resources, file, {});
    if (!page) return PageNotFoundText(file);
    m_file = page->file;
    m_folder = AddBackslash(ParentFolder(page->file));
    setHtml(PreparePageMarkup(page->html).markup);
    // Pictures are read as the layout meets them.
    documentLayout()->documentSize();
    return std::nullopt;
}

QVariant PageDocument::loadResource(int type, const QUrl &url) {
    const std::optional<QString> name = PageResourceName(url, m_folder);
    if (!name) {
        // Inline data is part of the page; any other address is not the
        // manual's, and the base class would read it from the working folder.
        if (url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
            return QTextDocument::loadResource(type, url);
        return {};
    }
    if (name->isEmpty()) return {};
    QVariant resource;
    switch (type) {
    case QTextDocument::ImageResource:
        resource = ReadPicture(m_resources, *name);
        break;
    case QTextDocument::StyleSheetResource:
        resource = ReadStyleSheet(m_resources, *name);
        break;
    default:
        if (const std::optional<QString> page = ReadLinkedPage(m_resources, *name)) resource = *page;
        break;
    }
    // Added, not cached: a clone keeps what was added.
    if (resource.isValid()) addResource(type, url, resource);
    return resource;
}
