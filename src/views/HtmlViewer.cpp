#include "views/HtmlViewer.h"

#include "archive/Archive.h"
#include "archive/Pack.h"
#include "base/Cp1251.h"
#include "base/PathUtils.h"
#include "text/HtmlCharset.h"
#include "text/PageNesting.h"
#include "text/PagePreview.h"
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
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

namespace {

const QString kNotFound = QStringLiteral("Не найден файл: ");

bool isPictureName(const QString &name) {
    static const QStringList extensions = {QStringLiteral(".bmp"), QStringLiteral(".gif"), QStringLiteral(".jpg"),
                                           QStringLiteral(".jpeg"), QStringLiteral(".png")};
    for (const QString &extension : extensions)
        if (name.endsWith(extension, Qt::CaseInsensitive)) return true;
    return false;
}

// What a page shows where a picture cannot be had: a framed box with a cross.
const QImage &placeholderImage() {
    static const QImage image = [] {
        QImage box(24, 24, QImage::Format_ARGB32_Premultiplied);
        box.fill(Qt::white);
        QPainter painter(&box);
        painter.setPen(QColor(160, 160, 160));
        painter.drawRect(0, 0, 23, 23);
        painter.setPen(QColor(200, 0, 0));
        painter.drawLine(6, 6, 17, 17);
        painter.drawLine(17, 6, 6, 17);
        return box;
    }();
    return image;
}

// Elements that cannot take content: hiding one hides only the tag.
bool isVoidElement(const QString &tag) {
    static const QStringList tags = {QStringLiteral("img"),   QStringLiteral("br"),   QStringLiteral("hr"),
                                     QStringLiteral("input"), QStringLiteral("meta"), QStringLiteral("link"),
                                     QStringLiteral("area"),  QStringLiteral("col"),  QStringLiteral("embed"),
                                     QStringLiteral("param"), QStringLiteral("wbr"),  QStringLiteral("base")};
    return tags.contains(tag);
}

// The tag's style attribute hides the element.
bool hidesElement(QStringView tagText) {
    static const QRegularExpression style(
        QStringLiteral(R"(\bstyle\s*=\s*("[^"]*"|'[^']*'|[^\s>]+))"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression none(QStringLiteral(R"(display\s*:\s*none)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = style.match(tagText);
    return match.hasMatch() && none.match(match.capturedView(1)).hasMatch();
}

// Where the element opened by the tag ending at `from` ends: after its
// matching close tag, nested elements of the same name counted; -1 when
// the page never closes it.
qsizetype elementEnd(const QString &html, const QString &tag, qsizetype from) {
    const QRegularExpression edge(QStringLiteral("<(/?)%1(?=[\\s>/])[^>]*>").arg(QRegularExpression::escape(tag)),
                                  QRegularExpression::CaseInsensitiveOption);
    int depth = 1;
    auto it = edge.globalMatch(html, from);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedLength(1) > 0) {
            if (--depth == 0) return match.capturedEnd(0);
        } else if (!match.captured(0).endsWith(QLatin1String("/>"))) {
            ++depth;
        }
    }
    return -1;
}

// The <link> tags of the page that link a style sheet.
QList<QRegularExpressionMatch> styleSheetLinks(const QString &html) {
    QList<QRegularExpressionMatch> links;
    if (!html.contains(QLatin1String("<link"), Qt::CaseInsensitive)) return links;
    static const QRegularExpression link(QStringLiteral(R"(<link\b[^>]*>)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sheet(QStringLiteral(R"(\brel\s*=\s*["']?stylesheet)"),
                                          QRegularExpression::CaseInsensitiveOption);
    auto it = link.globalMatch(html);
    while (it.hasNext()) {
        QRegularExpressionMatch match = it.next();
        if (sheet.match(match.capturedView(0)).hasMatch()) links.append(std::move(match));
    }
    return links;
}

// Linked style sheets reach loadResource only when they say they are CSS;
// the manual's pages often leave the type out.
QString typeLinkedStyleSheets(const QString &html, const QList<QRegularExpressionMatch> &links) {
    static const QRegularExpression typed(QStringLiteral(R"(\btype\s*=)"), QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch &match : links) {
        if (typed.match(match.capturedView(0)).hasMatch()) continue;
        result += QStringView(html).mid(copied, match.capturedStart(0) + 5 - copied);
        result += QLatin1String(" type=\"text/css\"");
        copied = match.capturedStart(0) + 5;
    }
    if (copied == 0) return html;
    result += QStringView(html).mid(copied);
    return result;
}

// The platform's parser takes a <link> in the body that is not written
// "<link .../>" for an element that runs to the end of the page, and shows
// nothing after it: every link tag is closed in place.
QString closeLinkTags(const QString &html) {
    if (!html.contains(QLatin1String("<link"), Qt::CaseInsensitive)) return html;
    static const QRegularExpression open(QStringLiteral(R"((<link\b[^>]*?)\s*/?\s*>)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return QString(html).replace(open, QStringLiteral("\\1/>"));
}

// One spelling for one file, whichever folder it was reached from, so that
// the history and the tree compare names as texts: the program's folder as
// it is, the rest with "\".
QString canonicalName(const QString &path) {
    const QString exe = GetExeDir();
    auto unified = [](QString text) { return text.replace(QLatin1Char('\\'), QLatin1Char('/')); };
    if (!unified(path).startsWith(unified(exe), Qt::CaseInsensitive)) return path;
    return exe + path.mid(exe.size()).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

}  // namespace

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

QString THtmlViewer::stripHidden(const QString &html) {
    // Most pages never say "display": leave them untouched at no cost.
    if (!html.contains(QLatin1String("display"), Qt::CaseInsensitive)) return html;
    static const QRegularExpression tagName(QStringLiteral(R"(^<([A-Za-z][A-Za-z0-9]*))"));
    QString result;
    qsizetype copied = 0;
    qsizetype at = 0;
    while ((at = html.indexOf(QLatin1String("display"), at, Qt::CaseInsensitive)) >= 0) {
        const qsizetype open = html.lastIndexOf(QLatin1Char('<'), at);
        const qsizetype closeBefore = html.lastIndexOf(QLatin1Char('>'), at);
        const qsizetype close = html.indexOf(QLatin1Char('>'), at);
        if (open < copied || closeBefore > open || close < 0) {
            at += 7;  // not inside a tag (text, a style block) or inside one already cut
            continue;
        }
        const QStringView tagText = QStringView(html).mid(open, close + 1 - open);
        const QRegularExpressionMatch name = tagName.match(tagText);
        if (!name.hasMatch() || !hidesElement(tagText)) {
            at = close;
            continue;
        }
        const QString tag = name.captured(1).toLower();
        qsizetype end = close + 1;
        if (!isVoidElement(tag) && !tagText.endsWith(QLatin1String("/>"))) {
            const qsizetype elementClose = elementEnd(html, tag, close + 1);
            // An element the page never closes: only its tag goes, as no
            // end can be told.
            if (elementClose >= 0) end = elementClose;
        }
        result += QStringView(html).mid(copied, open - copied);
        copied = end;
        at = end;
    }
    if (copied == 0) return html;
    result += QStringView(html).mid(copied);
    return result;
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
    const QString shown = stripHidden(html);
    const QList<QRegularExpressionMatch> links = styleSheetLinks(shown);
    // Last, on exactly what the parser gets: however the page nests, its
    // parse stays short, for the top shown here as for the whole page.
    const QString page = BoundPageNesting(closeLinkTags(typeLinkedStyleSheets(shown, links)));
    const qsizetype cut = page.size() >= kLongPageLength ? PagePreviewEnd(page, kPagePreviewLength) : -1;
    startFreshDocument();
    setHtml(cut < 0 ? page : page.left(cut));
    if (cut < 0) return;
    qCInfo(lcViews, "Long page of %d characters of markup: showing the first %d while the whole page builds", int(page.size()),
           int(cut));
    // The top is on the screen before the whole page starts building: on a
    // busy machine the reader's view comes first.
    loadLinkedStyleSheets(links);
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

void THtmlViewer::loadLinkedStyleSheets(const QList<QRegularExpressionMatch> &links) {
    // Read here, as the build's thread must not touch the archive. Those the
    // top links come out of m_styleSheets, read already.
    static const QRegularExpression href(QStringLiteral(R"(\bhref\s*=\s*("[^"]*"|'[^']*'|[^\s>]+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpressionMatch &link : links) {
        QString address = href.match(link.capturedView(0)).captured(1);
        if (address.startsWith(QLatin1Char('"')) || address.startsWith(QLatin1Char('\'')))
            address = address.mid(1, address.size() - 2);
        if (!address.isEmpty()) loadResource(QTextDocument::StyleSheetResource, QUrl(address));
    }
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
    if (!resources().exists(file)) return kNotFound + file;

    QString resolved = ResolvePath(file, ParentFolder(m_currentFile));
    if (!resources().exists(resolved)) resolved = ResolvePath(file, GetExeDir());
    resolved = canonicalName(resolved);

    const QString html = documentOf(file, resolved);
    const int leftAt = m_currentFile.isEmpty() ? -1 : position();
    showDocument(html, AddBackslash(ParentFolder(resolved)));
    m_currentFile = resolved;
    if (!anchor.isEmpty()) goToAnchor(anchor);

    // Raised even when the same page at the same place added no entry: its
    // title may have changed, and the title label follows.
    m_history.record({resolved, documentTitle(), position()}, leftAt);
    qCInfo(lcViews, "Showed %s (%d characters of markup) in %lld ms", qUtf8Printable(name), int(html.size()),
           qlonglong(clock.elapsed()));
    emit historyChanged();
    return std::nullopt;
}

QString THtmlViewer::documentOf(const QString &file, const QString &resolved) {
    // A picture is shown as a document of that one picture.
    if (isPictureName(file)) return QStringLiteral("<img src=\"%1\">").arg(resolved);
    const auto pack = resources().openPack(file);
    qCDebug(lcViews, "Read the page %s: %lld bytes", qUtf8Printable(resolved),
            qlonglong(pack ? pack->bytes().size() : 0));
    return decodePage(pack ? pack->bytes() : QByteArray());
}

std::optional<QString> THtmlViewer::setHistoryIndex(int index) {
    const PageHistoryEntry *entryPointer = m_history.entryFor(index);
    if (!entryPointer) return std::nullopt;
    const PageHistoryEntry entry = *entryPointer;
    // A page removed since it was shown (a loose file) stays in the history.
    if (!resources().exists(entry.file)) return kNotFound + entry.file;
    if (!m_currentFile.isEmpty()) m_history.keepPosition(position());

    showDocument(documentOf(entry.file, entry.file), AddBackslash(ParentFolder(entry.file)));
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

QString THtmlViewer::resourceName(const QUrl &url) const {
    // The page's own text of the reference: "img\a.gif" arrives as "img%5Ca.gif".
    return QUrl::fromPercentEncoding(url.toEncoded());
}

QVariant THtmlViewer::loadResource(int type, const QUrl &url) {
    // Addresses with a scheme ("http:", "data:") are not the manual's files;
    // a one-letter scheme is a drive.
    if (url.scheme().size() > 1 && url.scheme() != QLatin1String("file")) return QTextBrowser::loadResource(type, url);
    QString name = url.isLocalFile() ? url.toLocalFile() : resourceName(url);
    if (name.isEmpty()) return {};
    const QString full = ResolvePath(name, m_baseFolder);

    switch (type) {
    case QTextDocument::ImageResource:
        return loadImage(full, url);
    case QTextDocument::StyleSheetResource: {
        if (const auto known = m_styleSheets.constFind(url); known != m_styleSheets.cend()) return *known;
        const auto pack = resources().openPack(full);
        const QString sheet = pack ? Cp1251::decode(pack->bytes()) : QString();
        m_styleSheets.insert(url, sheet);
        return sheet;
    }
    default: {
        if (!resources().exists(full)) return {};
        const auto pack = resources().openPack(full);
        return pack ? decodePage(pack->bytes()) : QString();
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
    if (!resources().exists(name)) return placeholderImage();
    const auto pack = resources().openPack(name);
    if (!pack) return placeholderImage();
    const QByteArray bytes = pack->bytes();

    if (bytes.startsWith("GIF8")) {
        auto *buffer = new QBuffer;
        buffer->setData(bytes);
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
    QImage image;
    if (!image.loadFromData(bytes)) return placeholderImage();
    return image;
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
