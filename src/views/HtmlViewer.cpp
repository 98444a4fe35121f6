#include "views/HtmlViewer.h"

#include "archive/Archive.h"
#include "base/PathUtils.h"
#include "text/PageMarkup.h"
#include "text/PagePreview.h"
#include "text/PageResources.h"
#include "views/BackgroundPageBuild.h"
#include "views/Logging.h"
#include "views/MetaFilePrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QImageReader>
#include <QKeyEvent>
#include <QMovie>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

THtmlViewer::THtmlViewer(QWidget *parent) : QTextBrowser(parent) {
    // Links are routed by the page view; the viewer never follows them alone.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    setPalette(colours);
}

void THtmlViewer::stopMovies() {
    for (QMovie *movie : std::as_const(m_movies)) {
        movie->stop();
        movie->deleteLater();
    }
    m_movies.clear();
}

void THtmlViewer::showDocument(const QString &html, const QString &baseFolder) {
    dropBackgroundBuild();
    stopMovies();
    m_baseFolder = baseFolder;
    m_styleSheets.clear();
    m_pictures.clear();
    const PreparedPage prepared = PreparePageMarkup(html);
    const QString &page = prepared.markup;
    const qsizetype cut = page.size() >= kLongPageLength ? PagePreviewEnd(page, kPagePreviewLength) : -1;
    startFreshDocument();
    setHtml(cut < 0 ? page : page.left(cut));
    if (cut < 0) return;
    qCInfo(lcViews, "Long page of %d characters of markup: showing the first %d while the whole page builds", int(page.size()),
           int(cut));
    // The top is on the screen before the whole page starts building: on a
    // busy machine the reader's view comes first.
    loadLinkedStyleSheets(prepared.styleSheets);
    m_rest = new BackgroundPageBuild(page, *document(), m_styleSheets, this);
    connect(m_rest, &BackgroundPageBuild::finished, this, &THtmlViewer::finishLoading);
}

void THtmlViewer::deleteSoon(QObject *object) {
    // Not deleteLater: a document left alone goes on laying itself out on
    // timers, and deferred deletions wait for an event loop that a script or
    // a benchmark may never enter. Owned by the viewer until then.
    object->setParent(this);
    QTimer::singleShot(0, this, [object] { delete object; });
}

void THtmlViewer::startFreshDocument() {
    // A fresh document state: pictures of the last page must not stand in
    // for same-named pictures of another folder.
    QTextDocument *last = document();
    if (last->characterCount() < kLongPageLength / 4) {
        last->clear();
        return;
    }
    // A long document takes a while to take apart: that waits until the new
    // page is on the screen.
    auto *fresh = new QTextDocument(this);
    CopyDocumentSetup(*last, *fresh);
    last->setParent(nullptr);
    setDocument(fresh);
    deleteSoon(last);
}

void THtmlViewer::dropBackgroundBuild() {
    if (!m_rest) return;
    // The build cannot be interrupted; it ends on its own and is thrown away.
    m_rest->disconnect(this);
    connect(m_rest, &BackgroundPageBuild::finished, this, [this, build = m_rest.data()] { deleteSoon(build); });
    m_rest = nullptr;
}

void THtmlViewer::loadLinkedStyleSheets(const QStringList &addresses) {
    // Read here, as the build's thread must not touch the archive. Those the
    // top links come out of m_styleSheets, read already.
    for (const QString &address : addresses) loadResource(QTextDocument::StyleSheetResource, QUrl(address));
}

void THtmlViewer::finishLoading() {
    if (!m_rest) return;
    QTextDocument *whole = m_rest->take();
    // Its own "finished" may still be on its way: it must not reach a later build.
    m_rest->disconnect(this);
    deleteSoon(m_rest);
    m_rest = nullptr;
    if (!whole) return;

    // The top shown so far is the same text as the whole page's beginning,
    // so the place and the selection carry over as they are.
    const int vertical = position();
    const int horizontal = horzPosition();
    const QTextCursor cursor = textCursor();
    const int anchorAt = cursor.anchor();
    const int cursorAt = cursor.position();
    const int topBlocks = document()->blockCount();

    QTextDocument *top = document();
    // The setup may have changed since the build began (a font set while the
    // top was shown); the whole page keeps it, and so do the pages after it.
    CopyDocumentSetup(*top, *whole);
    top->setParent(nullptr);
    whole->setParent(this);
    setDocument(whole);
    deleteSoon(top);

    // Lay the whole page out as far as the top reached, so the place exists.
    if (vertical > 0) whole->documentLayout()->blockBoundingRect(whole->findBlockByNumber(topBlocks - 1));
    QTextCursor restored(whole);
    restored.setPosition(qMin(anchorAt, whole->characterCount() - 1));
    restored.setPosition(qMin(cursorAt, whole->characterCount() - 1), QTextCursor::KeepAnchor);
    setTextCursor(restored);
    setPosition(vertical);
    setHorzPosition(horizontal);
    qCInfo(lcViews, "The whole page (%d characters of text) has taken the top's place", whole->characterCount());
}

void THtmlViewer::keyPressEvent(QKeyEvent *event) {
    // Keys that reach the page's end need all of it; Shift+End only reaches
    // the end of a line.
    if (event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::MoveToEndOfDocument) ||
        event->matches(QKeySequence::SelectEndOfDocument) ||
        (event->key() == Qt::Key_End && event->modifiers() == Qt::NoModifier))
        finishLoading();
    QTextBrowser::keyPressEvent(event);
}

void THtmlViewer::contextMenuEvent(QContextMenuEvent *event) {
    // The standard menu's "Select All" would select only the top.
    finishLoading();
    QTextBrowser::contextMenuEvent(event);
}

void THtmlViewer::goToAnchor(const QString &anchor) {
    finishLoading();
    scrollToAnchor(anchor);
}

void THtmlViewer::loadFromString(const QString &html, const QString &baseFolder) {
    showDocument(html, baseFolder);
    m_currentFile.clear();
}

const ResourceProvider &THtmlViewer::resources() const { return resourcesOrDefault(m_resources); }

std::optional<QString> THtmlViewer::loadFromFile(const QString &name) {
    if (name.isEmpty()) return std::nullopt;  // nothing asked for, nothing loaded
    QElapsedTimer clock;
    clock.start();
    const qsizetype hash = name.indexOf(QLatin1Char('#'));
    const QString file = hash < 0 ? name : name.left(hash);
    const QString anchor = hash < 0 ? QString() : name.mid(hash + 1);
    const std::optional<PageSource> page = readPage(file, ParentFolder(m_currentFile));
    if (!page) return PageNotFoundText(file);

    const int leftAt = m_currentFile.isEmpty() ? -1 : position();
    showDocument(page->html, AddBackslash(ParentFolder(page->file)));
    m_currentFile = page->file;
    if (!anchor.isEmpty()) goToAnchor(anchor);

    // Raised even when the same page at the same place added no entry: its
    // title may have changed, and the title label follows.
    m_history.record({page->file, documentTitle(), position()}, leftAt);
    qCInfo(lcViews, "Showed %s (%d characters of markup) in %lld ms", qUtf8Printable(name), int(page->html.size()),
           qlonglong(clock.elapsed()));
    emit historyChanged();
    return std::nullopt;
}

std::optional<PageSource> THtmlViewer::readPage(const QString &file, const QString &folder) const {
    std::optional<PageSource> page = ReadPage(resources(), file, folder);
    if (page) qCDebug(lcViews, "Read the page %s: %lld bytes", qUtf8Printable(page->file), qlonglong(page->bytes));
    return page;
}

std::optional<QString> THtmlViewer::setHistoryIndex(int index) {
    const PageHistoryEntry *entryPointer = m_history.entryFor(index);
    if (!entryPointer) return std::nullopt;
    const PageHistoryEntry entry = *entryPointer;
    // A page removed since it was shown (a loose file) stays in the history.
    const std::optional<PageSource> page = readPage(entry.file, ParentFolder(entry.file));
    if (!page) return PageNotFoundText(entry.file);
    if (!m_currentFile.isEmpty()) m_history.keepPosition(position());

    showDocument(page->html, AddBackslash(ParentFolder(entry.file)));
    m_currentFile = entry.file;
    m_history.setIndex(index);
    setPosition(entry.position);
    emit historyChanged();
    return std::nullopt;
}

int THtmlViewer::position() const { return verticalScrollBar()->value(); }

void THtmlViewer::setPosition(int position) {
    // The layout of a long page goes on lazily; a position below what is
    // laid out yet needs all of it.
    if (position > verticalScrollBar()->maximum()) {
        finishLoading();
        document()->documentLayout()->documentSize();
    }
    verticalScrollBar()->setValue(position);
}

int THtmlViewer::horzPosition() const { return horizontalScrollBar()->value(); }

void THtmlViewer::setHorzPosition(int position) { horizontalScrollBar()->setValue(position); }

QVariant THtmlViewer::loadResource(int type, const QUrl &url) {
    const std::optional<QString> name = PageResourceName(url, m_baseFolder);
    if (!name) return QTextBrowser::loadResource(type, url);
    if (name->isEmpty()) return {};
    const QString &full = *name;

    switch (type) {
    case QTextDocument::ImageResource:
        return loadImage(full, url);
    case QTextDocument::StyleSheetResource: {
        if (const auto known = m_styleSheets.constFind(url); known != m_styleSheets.cend()) return *known;
        const QString sheet = ReadStyleSheet(resources(), full);
        m_styleSheets.insert(url, sheet);
        return sheet;
    }
    default: {
        const std::optional<QString> page = ReadLinkedPage(resources(), full);
        return page ? QVariant(*page) : QVariant();
    }
    }
}

QVariant THtmlViewer::loadImage(const QString &name, const QUrl &url) {
    // The whole of a long page asks again for what its top has shown: the
    // picture is not read twice, and an animation goes on where it is.
    const QString key = url.toString();
    if (const QMovie *movie = m_movies.value(key)) return movie->currentImage();
    if (const auto known = m_pictures.constFind(key); known != m_pictures.cend()) return *known;
    const QImage image = readPicture(name, url);
    if (!m_movies.contains(key)) m_pictures.insert(key, image);
    return image;
}

QImage THtmlViewer::readPicture(const QString &name, const QUrl &url) {
    // A missing picture is no error for the reader: the page shows without it.
    const std::optional<QByteArray> bytes = resources().find(name);
    if (!bytes) return MissingPicture();

    if (bytes->startsWith("GIF8")) {
        auto *buffer = new QBuffer;
        buffer->setData(*bytes);
        auto *movie = new QMovie(buffer, QByteArray(), this);
        buffer->setParent(movie);
        if (movie->isValid() && movie->frameCount() != 1) {
            m_movies.insert(url.toString(), movie);
            connect(movie, &QMovie::frameChanged, this, [this, movie, url] {
                document()->addResource(QTextDocument::ImageResource, url, movie->currentImage());
                viewport()->update();
            });
            movie->jumpToFrame(0);
            const QImage first = movie->currentImage();
            movie->start();
            if (!first.isNull()) return first;
        }
        delete movie;
    }
    return DecodePicture(*bytes);
}

int THtmlViewer::NumPrinterPages(const QPrinter &printer) {
    finishLoading();
    return CountPrintedPages(*document(), printer, PrintScale);
}

bool THtmlViewer::PrintPreview(TMetaFilePrinter &pages) {
    finishLoading();
    return pages.layOut(*document(), {PrintScale, OnPrintHeader, OnPageEvent});
}

PrintOutcome THtmlViewer::PrintPages(QPrinter &printer, int first, int last) {
    finishLoading();
    return PrintDocument(*document(), printer, first, last, {PrintScale, OnPrintHeader, OnPageEvent});
}
