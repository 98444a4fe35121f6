/*
 * Builds and answers the full-text search over the pages an index file lists. ReadIndexFile turns
 * the index bytes into entries, and build folds the entries to distinct page names, loads the
 * pages in batches on the calling thread and extracts their folded runs. A small book read whole
 * in its first batch goes into a plain text; any other book is split into words by several threads
 * into one word-coded builder, finished once at the end. find folds the query, asks whichever text
 * was built for page numbers and maps them back to entries, while findByWalk parses every page
 * anew for the same answer. A stop at any check resets the index to empty.
 */
#include "search/SearchIndex.h"

#include "base/Cp1251.h"
#include "search/HeldBytes.h"
#include "search/Logging.h"
#include "search/RunExtraction.h"
#include "search/WordCodedBuilder.h"
#include "text/HtmlCharset.h"
#include "text/LegHtmlParser.h"

#include <QElapsedTimer>
#include <QSet>

#include <algorithm>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

QList<SearchPage> ReadIndexFile(const QByteArray &bytes) {
    const QString text = Cp1251::decode(bytes);
    QList<SearchPage> pages;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
        const QStringView line = QStringView(text).sliced(pos, end - pos);
        // A CR directly followed by LF is stepped over as one ending, so "a\r\nb" gives the lines
        // "a" and "b" with no empty line between; a lone CR or LF ends a line on its own.
        if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ++end;
        pos = end + 1;
        if (line.isEmpty()) continue;
        // Only the first "#:#" splits, and its three characters are skipped: "p.htm#:#A#:#B" gives
        // file "p.htm" and title "A#:#B".
        const qsizetype split = line.indexOf(u"#:#");
        if (split < 0) pages.append({line.toString(), QString()});
        else pages.append({line.first(split).toString(), line.sliced(split + 3).toString()});
    }
    return pages;
}

// Lower-casing comes first, then CR and LF become spaces and the space flag drops every space
// after the first: "A\r\n  B" folds to "a b". Tabs are not spaces here and are kept.
QString FoldSearchRun(QStringView run) {
    const QString lower = run.toString().toLower();
    QString out;
    out.reserve(lower.size());
    bool afterSpace = false;
    for (QChar c : lower) {
        // A line break in a page is white space the reader sees as a space.
        if (c == u'\r' || c == u'\n') c = u' ';
        if (c == u' ') {
            if (afterSpace) continue;
            afterSpace = true;
        } else {
            afterSpace = false;
        }
        out.append(c);
    }
    return out;
}

QString FoldSearchQuery(const QString &query) { return query.toLower(); }

namespace {
// Capacities, not sizes, so the held count follows what is allocated; each UTF-16 unit costs two
// bytes.
qsizetype runsBytes(const PageRuns &runs) {
    return runs.narrow.capacity() + runs.wide.capacity() * qsizetype(sizeof(QChar));
}
}  // namespace

bool SearchIndex::build(const QList<SearchPage> &pages, const SearchPageLoader &load,
                        const SearchBuildOptions &options) {
    *this = SearchIndex();
    const auto stopped = [&] { return options.stop && options.stop->load(); };
    QElapsedTimer clock;
    clock.start();
    qsizetype pageBytes = 0;  // for the log
    HeldBytes held;

    // Distinct pages are numbered in first-seen order, each with its entries ascending: entries
    // "a", "b", "a" give page 0 with entries {0, 2} and page 1 with {1}.
    QHash<QString, int> byName;
    QList<QString> names;
    for (int entry = 0; entry < pages.size(); ++entry) {
        const QString &file = pages.at(entry).file;
        auto it = byName.constFind(file);
        if (it == byName.cend()) {
            it = byName.insert(file, int(names.size()));
            names.append(file);
            m_entriesOf.append(QList<int>());
        }
        m_entriesOf[*it].append(entry);
    }

    int threads = options.threads > 0 ? options.threads : int(std::thread::hardware_concurrency());
    // hardware_concurrency may report 0; the clamp turns that into one thread and caps any count
    // at 16.
    threads = std::clamp(threads, 1, 16);
    const int total = int(names.size());

    // Pages are read here, in list order, a batch at a time, and the batch is
    // extracted and split into words by all threads, each with its own
    // dictionary; the coded text does not depend on the number of threads.
    constexpr qsizetype kBatchBytes = 4 << 20;
    constexpr int kBatchPages = 512;
    constexpr qsizetype kBytesPerThread = 256 * 1024;
    std::vector<QByteArray> bytes;
    std::optional<WordCodedBuilder> builder;
    int done = 0;
    // An empty book counts as plain unless plainUpTo is negative, so textBytes reads the empty
    // plain text.
    m_isPlain = total == 0 && options.plainUpTo >= 0;
    while (done < total) {
        if (stopped()) {
            qCDebug(lcSearch, "Stopped building the search index after %d of %d pages", done, total);
            *this = SearchIndex();
            return false;
        }
        bytes.clear();
        qsizetype batchBytes = 0;
        // The size test comes before a page is added, so a batch can end above 4 MiB by its last
        // page; it also ends at 512 pages or when a stop is seen.
        while (done + int(bytes.size()) < total && int(bytes.size()) < kBatchPages && batchBytes < kBatchBytes &&
               !stopped()) {
            const int index = done + int(bytes.size());
            std::optional<QByteArray> page = load(names.at(index));
            // Every entry naming the page is recorded missing, and an empty page takes its place
            // so page numbers stay in step with names.
            if (!page) {
                for (int entry : m_entriesOf.at(index)) m_missing.append(entry);
                page.emplace();
            }
            batchBytes += page->size();
            pageBytes += page->size();
            held.hold(page->capacity());
            bytes.push_back(std::move(*page));
        }
        // A small book, read whole in this first batch, keeps its runs plain
        // (whose offsets are 32-bit: its text is never longer than its pages).
        if (done == 0 && int(bytes.size()) == total &&
            batchBytes <= std::min<qsizetype>(options.plainUpTo, std::numeric_limits<quint32>::max())) {
            PageRuns runs;
            for (QByteArray &page : bytes) {
                if (stopped()) {
                    qCDebug(lcSearch, "Stopped building the search index after %d of %d pages", done, total);
                    *this = SearchIndex();
                    return false;
                }
                ExtractPageRuns(page, runs);
                held.hold(runsBytes(runs));
                // The plain text's growth is held, then the page and its runs are let go before
                // the next page is read.
                const qsizetype before = m_plain.memoryBytes();
                m_plain.addPage(runs);
                held.hold(m_plain.memoryBytes() - before);
                held.release(runsBytes(runs) + page.capacity());
                page = QByteArray();
            }
            m_plain.squeeze();
            m_isPlain = true;
            done = total;
            if (options.progress) options.progress(done, total);
            break;
        }
        // One builder, sized for every page, takes all batches; it exists only once a batch goes
        // the word-coded way.
        if (!builder) {
            builder.emplace(threads, total);
            held.hold(builder->heldBytes());
        }
        // Workers take page indexes from this shared counter; a page is added under its book-wide
        // number done + i, so which thread takes it does not change the coded text.
        std::atomic_int next{0};
        const auto work = [&](int worker) {
            PageRuns runs;
            for (int i = next++; i < int(bytes.size()) && !stopped(); i = next++) {
                ExtractPageRuns(bytes[i], runs);
                held.hold(runsBytes(runs));
                // The runs are all the builder needs: a large page's bytes
                // are not held while its words are coded.
                held.release(bytes[i].capacity());
                bytes[i] = QByteArray();
                // The worker's growth is measured on its own slot only, since other workers change
                // theirs at the same time.
                const qsizetype before = builder->heldBytes(worker);
                builder->addPage(worker, done + i, runs);
                held.hold(builder->heldBytes(worker) - before);
                held.release(runsBytes(runs));
                runs = PageRuns();
            }
        };
        // A thread is started only for as much work as its start costs.
        const int helpers =
            int(std::clamp<qsizetype>(batchBytes / kBytesPerThread, 1, std::min<qsizetype>(threads, bytes.size()))) - 1;
        std::vector<std::thread> pool;
        for (int t = 0; t < helpers; ++t) pool.emplace_back(work, t + 1);
        work(0);
        for (std::thread &t : pool) t.join();
        // Workers leave pages unextracted once a stop is seen, so the batch cannot be counted as
        // done.
        if (stopped()) {
            qCDebug(lcSearch, "Stopped building the search index after %d of %d pages", done, total);
            *this = SearchIndex();
            return false;
        }
        done += int(bytes.size());
        if (options.progress) options.progress(done, total);
    }
    m_peakHeldBytes = held.peak();
    // A plain or empty book never made a builder, so m_text stays empty.
    if (builder) m_text = builder->finish(threads);
    // Missing entries were appended page by page, not in entry order.
    std::sort(m_missing.begin(), m_missing.end());
    m_built = true;
    qCInfo(lcSearch, "Built the search index of %d pages (%d entries listed, %d of them missing) from %lld bytes "
                     "of pages: %lld bytes of %s text, %lld bytes held at most while reading, %lld ms",
           total, int(pages.size()), int(m_missing.size()), qlonglong(pageBytes), qlonglong(textBytes()),
           m_isPlain ? "plain" : "word-coded", qlonglong(m_peakHeldBytes), qlonglong(clock.elapsed()));
    return true;
}

QList<int> SearchIndex::find(const QString &query) const {
    QElapsedTimer clock;
    clock.start();
    QList<int> entries;
    const QString folded = FoldSearchQuery(query);
    for (int page : m_isPlain ? m_plain.findPages(folded) : m_text.findPages(folded))
        entries.append(m_entriesOf.at(page));
    std::sort(entries.begin(), entries.end());
    qCDebug(lcSearch, "Query \"%s\": %d hits in %lld ms", qUtf8Printable(query), int(entries.size()),
            qlonglong(clock.elapsed()));
    return entries;
}

QList<int> findByWalk(const QList<SearchPage> &pages, const SearchPageLoader &load, const QString &query,
                      QList<int> *missing) {
    const QString folded = FoldSearchQuery(query);
    QList<int> hits;
    // An empty query finds nothing here, as in find.
    if (folded.isEmpty()) return hits;
    for (int i = 0; i < pages.size(); ++i) {
        const std::optional<QByteArray> bytes = load(pages.at(i).file);
        if (!bytes) {
            if (missing) missing->append(i);
            continue;
        }
        bool found = false;
        // A fresh parser per page; StopParse ends its walk at the first run that holds the query.
        TLegHtmlParser parser;
        parser.OnText = [&](const QString &token) {
            if (FoldSearchRun(token).contains(folded)) {
                found = true;
                parser.StopParse();
            }
        };
        parser.setText(decodePage(*bytes));
        parser.Parse();
        if (found) hits.append(i);
    }
    return hits;
}

QStringList SearchResultLines(const QList<SearchPage> &pages, const QList<int> &hits) {
    QStringList lines;
    QSet<QString> seen;
    // Walking from the last hit keeps the later of two lines that differ only in case; the seen
    // set holds lower-cased lines.
    for (auto it = hits.crbegin(); it != hits.crend(); ++it) {
        const SearchPage &page = pages.at(*it);
        const QString line = page.title + u'=' + page.file;
        if (seen.contains(line.toLower())) continue;
        seen.insert(line.toLower());
        lines.append(line);
    }
    SortResultLines(lines);
    return lines;
}

void SortResultLines(QStringList &lines) {
    // The sort is stable, so lines equal ignoring case keep the order they came in.
    std::stable_sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}
