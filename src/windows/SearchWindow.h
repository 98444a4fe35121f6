#pragma once
// TfrmSearch: the search window. Everything on it comes from
// "struct_search.txt"; the class knows the objects by name and runs the
// command "find_slovo" in one of three scopes: every page listed in
// "file.ind", the titles of the contents tree, or the page now shown.
//
// The all-pages scope never blocks the window: the pages' text is extracted
// once, on a worker thread, into a SearchIndex that answers every later query
// by a scan of memory. The extraction starts at the first such search rather
// than when the archive opens, so a reader who never searches the whole book
// pays nothing for it, and no thread touches the archive while the program
// starts or closes. The progress bar follows the extraction and the button
// stops it.

#include "interpreter/SkForm.h"
#include "language/HelpAction.h"
#include "search/SearchIndex.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QThread;
class QTimer;
class TSkStract;
class TSkProgressBar;

// The search state, kept by the window that owns the search (the main
// window) so that it outlives a search and survives closing the window.
class Archive;

class SearchHost {
public:
    virtual ~SearchHost() = default;

    TSkStract *SearchStract = nullptr;   // interpreter of "struct_search.txt"
    QStringList SearchResults;           // the hits of the last search, "title=page"
    bool Searching = false;              // a search over all pages is running
    int PanelHeight = 0;                 // results panel height kept while it is hidden
    QPointer<TSkProgressBar> SearchBar;  // "progress" while a search over all pages runs
    QString LastQuery;                   // the query as typed, selected in an opened result

    // The interpreter of the page view ("html_see") and contents tree
    // ("tree"), as the host has it now.
    std::function<TSkStract *()> SearchShowPage;
    // The archive whose pages are searched (not owned); the default archive
    // when not given.
    const Archive *SearchArchive = nullptr;
};

class TfrmSearch : public TSkForm {
    Q_OBJECT
public:
    // Builds the window's interpreter from "struct_search.txt" at once; the
    // window stays hidden until Open.
    explicit TfrmSearch(SearchHost &host, QWidget *owner = nullptr);
    ~TfrmSearch() override;

    // "go_find": the window shows, with the results panel open when there
    // are results, its page active and the query box focused.
    void Open();

    // The search interpreter's unknown words: "find_slovo" runs (or stops)
    // a search; any other text is shown to the reader.
    void SearchCommand(const RHelpAction &action);
    void EnableScopes(bool enabled);
    void ShowResults();
    void ShowResultsPanel(bool show);
    // A click on the result at the index: the page opens in the page view
    // with the query selected and the contents tree following.
    void OpenResult(int index);

    // Stops a running search over all pages and waits for its thread; the
    // hits found so far are kept. For closing the program.
    void StopSearch();
    // The index the all-pages scope answers from (null before the first build).
    const SearchIndex *index() const { return m_index.get(); }

signals:
    // A search over all pages has ended, finished or stopped, and its hits are listed.
    void searchFinished();

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Job;
    void FormCreate();
    void SearchAllPages(const QString &query);
    void collectJob();
    void finishSearch();
    void setFindCaption(const QString &caption);
    void updateProgress();

    const Archive &archive() const;
    SearchHost &m_host;
    std::shared_ptr<SearchIndex> m_index;  // built from m_indexSource
    QByteArray m_indexSource;              // "file.ind" bytes plus the archive's name
    std::shared_ptr<Job> m_job;            // the running search over all pages
    QThread *m_thread = nullptr;
    QTimer *m_progressTimer = nullptr;
    int m_generation = 0;
};
