/*
 * Lays out a page's HTML into a fresh document on a one-shot worker thread, set up like an
 * existing document and fed the linked style sheets beforehand. The document moves to the worker
 * before it starts and moves back to the owner's thread when done; take and the destructor both
 * wait for the worker first.
 */
#include "views/BackgroundPageBuild.h"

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
                                         const QHash<QUrl, QVariant> &styleSheets, QObject *parent)
    : QObject(parent), m_document(new QTextDocument) {
    CopyDocumentSetup(like, *m_document);
    // In the document's own store, as that is looked in first: a document
    // without a parent would otherwise read a same-named file of the working
    // folder before asking any resource provider.
    for (auto it = styleSheets.cbegin(); it != styleSheets.cend(); ++it)
        m_document->addResource(QTextDocument::StyleSheetResource, it.key(), it.value());

    // The lambda captures the raw pointer and the home thread, so the worker never touches this
    // object.
    QTextDocument *document = m_document;
    QThread *home = thread();
    m_thread = QThread::create([document, html, home] {
        document->setHtml(html);
        // moveToThread is called from the thread the object lives in, so the worker must hand the
        // document back itself.
        document->moveToThread(home);
    });
    // Moved before start, so setHtml runs on the thread that owns the document.
    document->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, this, &BackgroundPageBuild::finished);
    m_thread->start();
}

BackgroundPageBuild::~BackgroundPageBuild() {
    // Waiting first keeps the worker from using the document while it is deleted.
    m_thread->wait();
    delete m_document;
    delete m_thread;
}

QTextDocument *BackgroundPageBuild::take() {
    m_thread->wait();
    QTextDocument *document = m_document;
    m_document = nullptr;
    return document;
}
