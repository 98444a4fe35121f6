#include "content/BackgroundPageBuild.h"

#include <QTextDocument>
#include <QTextOption>
#include <QThread>

BackgroundPageBuild::BackgroundPageBuild(const QString &html, const QTextDocument &like,
                                         QHash<QUrl, QVariant> styleSheets, QObject *parent)
    : QObject(parent), m_document(new QTextDocument) {
    m_document->setDefaultFont(like.defaultFont());
    m_document->setDefaultStyleSheet(like.defaultStyleSheet());
    m_document->setDocumentMargin(like.documentMargin());
    m_document->setDefaultTextOption(like.defaultTextOption());
    m_document->setIndentWidth(like.indentWidth());
    m_document->setUseDesignMetrics(like.useDesignMetrics());
    m_document->setBaseUrl(like.baseUrl());
    // A document without a parent would otherwise look for resources as
    // files relative to the working folder.
    m_document->setResourceProvider([styleSheets = std::move(styleSheets)](const QUrl &url) {
        return styleSheets.value(url);
    });

    QTextDocument *document = m_document;
    QThread *home = thread();
    m_thread = QThread::create([document, html, home] {
        document->setHtml(html);
        document->moveToThread(home);
    });
    document->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, this, &BackgroundPageBuild::finished);
    m_thread->start();
}

BackgroundPageBuild::~BackgroundPageBuild() {
    m_thread->wait();
    delete m_document;
    delete m_thread;
}

QTextDocument *BackgroundPageBuild::take() {
    m_thread->wait();
    QTextDocument *document = m_document;
    m_document = nullptr;
    if (document) document->setResourceProvider(QTextDocument::ResourceProvider());
    return document;
}
