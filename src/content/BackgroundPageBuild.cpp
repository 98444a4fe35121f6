/*
 * Builds a QTextDocument from HTML on a worker thread. The constructor copies the layout settings
 * of an existing document, serves style sheets from a captured hash, hands the document to the
 * worker and starts it. The worker parses the HTML and moves the document back to the owner's
 * thread. finished is emitted when the thread ends, and take() then passes the document to the
 * caller.
 */
#include "content/BackgroundPageBuild.h"

#include <QTextDocument>
#include <QTextOption>
#include <QThread>

void CopyDocumentSetup(const QTextDocument &from, QTextDocument &to) {
    to.setDefaultFont(from.defaultFont());
    to.setDefaultStyleSheet(from.defaultStyleSheet());
    to.setDocumentMargin(from.documentMargin());
    to.setDefaultTextOption(from.defaultTextOption());
    to.setIndentWidth(from.indentWidth());
    to.setUseDesignMetrics(from.useDesignMetrics());
    to.setBaseUrl(from.baseUrl());
}

BackgroundPageBuild::BackgroundPageBuild(const QString &html, const QTextDocument &like,
                                         QHash<QUrl, QVariant> styleSheets, QObject *parent)
    : QObject(parent), m_document(new QTextDocument) {
    CopyDocumentSetup(like, *m_document);
    // A document without a parent would otherwise look for resources as
    // files relative to the working folder.
    m_document->setResourceProvider([styleSheets = std::move(styleSheets)](const QUrl &url) {
        return styleSheets.value(url);
    });

    QTextDocument *document = m_document;
    QThread *home = thread();
    m_thread = QThread::create([document, html, home] {
        document->setHtml(html);
        // This call must run on the worker, because a QObject can only be moved away by the thread
        // that holds it. Without it the document would stay bound to a finished thread.
        document->moveToThread(home);
    });
    // Done before start, while this thread still holds the document.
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
