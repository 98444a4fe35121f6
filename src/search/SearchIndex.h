#pragma once
// Full-text search over the pages listed in "file.ind".
//
// A page holds the query when one of its text runs (the text between two
// tags, as TLegHtmlParser's OnText hands it over) holds it after folding:
// lower-cased, line breaks turned into spaces and runs of spaces reduced to
// one. The query is only lower-cased, so its own spaces stay as typed. Script
// bodies, comments, attribute values and titles are never searched, and a run
// the extractor rejects (one holding ">") is not searched either.
//
// Parsing every page for every query is slow on a large book, so SearchIndex
// extracts the folded runs of every page once into a word-coded text (see
// WordCodedText.h), a fraction of the pages' size, and answers a query from
// it without decoding it back to text. A small book keeps its folded runs
// plain (PlainSearchText.h), which is smaller there. findByWalk is the plain
// page-by-page walk with the same rules; all give the same answer.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "search/PlainSearchText.h"
#include "search/WordCodedText.h"

#include <atomic>
#include <functional>
#include <optional>

// One line of "file.ind": the page's name and the title it is listed under.
struct SearchPage {
    QString file;
    QString title;
};

// The lines of "file.ind" (Windows-1251; CR LF, CR or LF end a line): the
// page name before the first "#:#", the title after it. A line without
// "#:#" is a page with an empty title; empty lines are skipped.
QList<SearchPage> ReadIndexFile(const QByteArray &bytes);

// The bytes of a page, or nullopt when it cannot be found (the loader is the
// one that tells the reader so).
using SearchPageLoader = std::function<std::optional<QByteArray>(const QString &file)>;

// A text run as the search compares it: lower-cased, CR and LF made spaces,
// every run of spaces reduced to one (tabs kept).
QString FoldSearchRun(QStringView run);
// The query as the search compares it: lower-cased only.
QString FoldSearchQuery(const QString &query);

struct SearchBuildOptions {
    // Worker threads for the extraction; 0 picks the machine's core count
    // (at most 2 is useful here). The buffer is the same for any count.
    int threads = 0;
    // Pages extracted so far and the page count; called on the thread that
    // runs build(), between pages.
    std::function<void(int done, int total)> progress;
    // Set from any thread to make build() stop early and return false.
    const std::atomic_bool *stop = nullptr;
    // The largest book, in bytes of its pages, whose folded runs are kept
    // plain (when it is read whole in one batch); a larger one, or any book
    // when this is negative, is word-coded. Below about this size a book's
    // coded text, dictionary included, is no smaller than its plain text.
    // The answers are the same either way.
    qsizetype plainUpTo = kPlainBookBytes;
    static constexpr qsizetype kPlainBookBytes = 256 * 1024;
};

class SearchIndex {
public:
    // Reads every listed page through the loader (called on the thread that
    // runs build(), in list order, once per distinct name) and extracts its
    // runs. Returns false when stopped; the index is then empty. A page the
    // loader does not find holds nothing and is listed in missingPages().
    bool build(const QList<SearchPage> &pages, const SearchPageLoader &load,
               const SearchBuildOptions &options = {});

    bool isBuilt() const { return m_built; }
    // Indexes into the list given to build(), ascending, of the entries whose
    // page holds the query. A page listed twice gives both entries (the
    // result lines merge them). An empty query finds nothing.
    QList<int> find(const QString &query) const;

    // Indexes of the entries whose page the loader did not find.
    const QList<int> &missingPages() const { return m_missing; }
    // Memory the extracted text takes: the plain runs, or the codes,
    // dictionary and page starts.
    qsizetype textBytes() const { return m_isPlain ? m_plain.memoryBytes() : m_text.memoryBytes(); }
    // The most memory the build held at once while it read and split the
    // pages: pages not yet split, their runs, and the word coder's ids and
    // words (the finished text, textBytes(), comes on top). A page is let go
    // as soon as its runs are out, so one large page costs a small multiple
    // of its size, whatever its shape.
    qsizetype peakHeldBytes() const { return m_peakHeldBytes; }
    // Whether the runs are kept plain rather than word-coded.
    bool isPlain() const { return m_isPlain; }
    // The word-coded text of the distinct pages (a name listed twice is one
    // page), for comparisons and benchmarks; empty when the runs are plain.
    const WordCodedText &codedText() const { return m_text; }
    // The plain runs; empty when the text is word-coded.
    const PlainSearchText &plainText() const { return m_plain; }

private:
    QList<QList<int>> m_entriesOf;     // distinct page -> its entries
    WordCodedText m_text;
    PlainSearchText m_plain;
    bool m_isPlain = false;
    qsizetype m_peakHeldBytes = 0;
    QList<int> m_missing;
    bool m_built = false;
};

// The reference: each page parsed anew with TLegHtmlParser, each run tested
// as it comes, the walk of a page stopped at its first hit. Same answer as
// SearchIndex::find. Missing pages are added to missing when it is given.
QList<int> findByWalk(const QList<SearchPage> &pages, const SearchPageLoader &load,
                      const QString &query, QList<int> *missing = nullptr);

// The result lines "title=page" for the hits, as the search window lists
// them: the list walked from its last line to its first, a line equal to one
// already taken (ignoring case) dropped, then sorted ignoring case.
QStringList SearchResultLines(const QList<SearchPage> &pages, const QList<int> &hits);
// Sorts result lines ignoring case, by the whole line (so by title first).
void SortResultLines(QStringList &lines);
