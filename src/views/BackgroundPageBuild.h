#pragma once
// Builds the document of a page on a worker thread, so a long page does not
// hold up the window while its top is already shown. The worker never calls
// back into the viewer or the archive: linked style sheets are handed over
// beforehand, and pictures load later, when the document is shown.

#include <QHash>
#include <QObject>
#include <QUrl>
#include <QVariant>

class QTextDocument;
class QThread;

// Gives `to` the setup of `from`: default font, style sheet, margins, text
// options and base address, so a page renders in it as it would in `from`.
void CopyDocumentSetup(const QTextDocument &from, QTextDocument &to);

class BackgroundPageBuild : public QObject {
    Q_OBJECT
public:
    // Starts building html into a document set up like `like` (its default
    // font, style sheet, margins and text options). Style sheets the page
    // links are served from styleSheets by address; nothing else is loaded.
    BackgroundPageBuild(const QString &html, const QTextDocument &like, const QHash<QUrl, QVariant> &styleSheets,
                        QObject *parent = nullptr);
    // Waits for the worker; a document nobody took is deleted.
    ~BackgroundPageBuild() override;

    // The built document, waiting for the worker when it is not done yet. It
    // belongs to the caller's thread, has no parent and loads resources
    // through its parent from now on. Null once taken.
    QTextDocument *take();

signals:
    // The document can be taken without waiting.
    void finished();

private:
    QThread *m_thread = nullptr;
    QTextDocument *m_document = nullptr;
};
