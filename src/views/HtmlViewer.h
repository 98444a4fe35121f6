#pragma once
// The HTML viewer the page view is built around: a QTextBrowser that reads
// every page, picture and style sheet through the archive, keeps the page
// history, plays animated GIFs, and leaves link clicks to its owner.
//
// A long page is shown top first: its opening part appears at once and the
// whole page, built on a worker thread, takes its place when ready, at the
// same scroll position and selection. Whatever needs the whole page (finding,
// anchors, positions below the top, selecting all) calls finishLoading().

#include "paper/PrintEvents.h"
#include "text/PageResources.h"
#include "views/DocumentPrint.h"
#include "views/PageHistory.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QTextBrowser>
#include <optional>

class BackgroundPageBuild;
class QPrinter;
class TMetaFilePrinter;
class ResourceProvider;
class QMovie;

class THtmlViewer : public QTextBrowser {
    Q_OBJECT
public:
    explicit THtmlViewer(QWidget *parent = nullptr);

    // Where pages, pictures and style sheets are read from (not owned);
    // the process's default archive until one is set.
    void setResources(const ResourceProvider *resources) { m_resources = resources; }
    const ResourceProvider &resources() const;

    // Loads a page ("name#anchor"), a picture document for picture names.
    // A name neither in the archive nor on disk gives the error text
    // "Не найден файл: " + name and the page shown stays.
    std::optional<QString> loadFromFile(const QString &name);
    // Shows a document built in memory; resources resolve against the folder
    // (the program's folder when empty). No history entry.
    void loadFromString(const QString &html, const QString &baseFolder);

    QString currentFile() const { return m_currentFile; }
    const PageHistory &history() const { return m_history; }
    // Shows the page of that history entry at its remembered position.
    // Negative, current or out-of-range indexes do nothing. A page gone
    // since gives the error text and nothing changes.
    std::optional<QString> setHistoryIndex(int index);

    int position() const;
    void setPosition(int position);
    int horzPosition() const;
    void setHorzPosition(int position);

    // Folder that relative resource names of the document shown resolve against.
    QString baseFolder() const { return m_baseFolder; }

    // Makes the whole of a page shown top first present now, waiting for its
    // build. Does nothing when the whole page is shown already.
    void finishLoading();
    bool isShowingTopOnly() const { return !m_rest.isNull(); }
    // Scrolls to the named anchor of the page shown, wherever it lies.
    void goToAnchor(const QString &anchor);

    // Printing the page shown, the whole of it. 1 is normal size; 1.25
    // prints at 80 %.
    double PrintScale = 1.0;
    // Drawn on every printed page (see TPagePrinted); none when empty.
    TPagePrinted OnPrintHeader;
    // Told of formatting and of each page (see TPageEvent); none when empty.
    TPageEvent OnPageEvent;
    // How many pages the page makes on the printer's paper.
    int NumPrinterPages(const QPrinter &printer);
    // Lays the page out into the page set; false when the page event stopped it.
    bool PrintPreview(TMetaFilePrinter &pages);
    // Prints pages first to last (from 1; kAllPages for "to the end").
    PrintOutcome PrintPages(QPrinter &printer, int first, int last);

signals:
    void historyChanged();

protected:
    QVariant loadResource(int type, const QUrl &name) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QVariant loadImage(const QString &name, const QUrl &url);
    // Reads and decodes a picture; an animated one plays in a movie of m_movies.
    QImage readPicture(const QString &name, const QUrl &url);
    // The page as ReadPage reads it, the reading logged.
    std::optional<PageSource> readPage(const QString &file, const QString &folder) const;
    void showDocument(const QString &html, const QString &baseFolder);
    void stopMovies();
    void startFreshDocument();
    void deleteSoon(QObject *object);
    void dropBackgroundBuild();
    // Reads the style sheets of the page's <link> tags into m_styleSheets.
    void loadLinkedStyleSheets(const QStringList &addresses);

    const ResourceProvider *m_resources = nullptr;
    PageHistory m_history;
    QString m_currentFile;
    QString m_baseFolder;
    QHash<QString, QMovie *> m_movies;  // per image name of the page shown
    // The whole page being built while its top is shown.
    QPointer<BackgroundPageBuild> m_rest;
    // Style sheets the page shown links, for a build that cannot read them.
    QHash<QUrl, QVariant> m_styleSheets;
    // Still pictures of the page shown, by address, read once for its top and
    // its whole.
    QHash<QString, QImage> m_pictures;
};
