#pragma once
// A page of the manual made into a document as the page view makes it (see
// PageResources and PageMarkup), where no view is: for printing pages
// without a window. Everything the page names is read through the manual's
// resources and kept in the document, so a copy of it (clone()) holds the
// same pictures and never reads anything else.

#include <QTextDocument>
#include <optional>

class ResourceProvider;

class PageDocument : public QTextDocument {
public:
    // Reads through resources (not owned), which must outlive this.
    explicit PageDocument(const ::ResourceProvider &resources, QObject *parent = nullptr);

    // Makes the page "name" (an "#anchor" after it is ignored: the whole
    // page is made) and lays it out, so every picture is read. The error
    // text (PageNotFoundText) when the manual has no such file; the document
    // is then empty.
    std::optional<QString> loadPage(const QString &name);

    // The name the page goes by, as the page view gives it; empty before a page.
    QString file() const { return m_file; }
    // The page's <title>, empty when it has none.
    QString title() const { return metaInformation(QTextDocument::DocumentTitle); }

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    // The manual's (QTextDocument has a ResourceProvider of its own).
    const ::ResourceProvider &m_resources;
    QString m_file;
    QString m_folder;  // what the page's references resolve against
};
