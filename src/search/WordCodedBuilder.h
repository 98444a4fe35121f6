#pragma once
// Builds a WordCodedText from the pages' folded runs. The word work is done
// on the threads that extract the pages: each worker slot splits its pages
// into words with a dictionary of its own; finish() merges the slots'
// dictionaries, ranks the words by frequency and writes the codes. The
// result does not depend on which slot took which page.

#include "search/RunExtraction.h"
#include "search/WordCodedTable.h"
#include "search/WordCodedText.h"

#include <vector>

class WordCodedBuilder {
public:
    // workers: how many threads will call addPage (each with its own slot).
    WordCodedBuilder(int workers, int pages);

    // Page page's runs, from the thread that owns slot worker. A page never
    // added holds no runs.
    void addPage(int worker, int page, const PageRuns &runs);

    // The memory the builder holds now: the pages' word ids, the words, and
    // the scratch a page is split with. A page adds its ids (four bytes a
    // word) and its new words, never a multiple of its own size.
    qsizetype heldBytes() const;
    // The same for one slot; safe on the thread that owns it while others add.
    qsizetype heldBytes(int worker) const;

    // Words split from a page before they are looked up together.
    static constexpr size_t kKeyBlock = 16 * 1024;
    // The ids of small pages share chunks of this many.
    static constexpr qsizetype kChunkIds = 1 << 20;

    // The coded text, written with up to threads threads, and with one
    // thread for no less than wordsPerThread words of the book (starting a
    // thread costs as much as coding some hundred thousand words).
    static constexpr qsizetype kWordsPerThread = 256 * 1024;
    WordCodedText finish(int threads, qsizetype wordsPerThread = kWordsPerThread);

private:
    // Each on cache lines of its own: the slots are written all the time by
    // different threads.
    struct alignas(64) Worker {
        WordTable table;  // id 0 stands for the end of a run
        // The words of the slot's pages, in order, in chunks that never
        // move (a page lies in one chunk).
        std::vector<std::vector<quint32>> ids;
        std::vector<WordTable::Key> keys;  // a page's words before lookup
        QByteArray scratch;
    };
    struct Span {
        int worker = 0;
        int chunk = 0;
        qsizetype offset = 0;
        qsizetype count = 0;
    };
    const quint32 *idsOf(const Span &span) const {
        if (span.count == 0) return nullptr;
        return m_workers[size_t(span.worker)].ids[size_t(span.chunk)].data() + span.offset;
    }

    std::vector<Worker> m_workers;
    std::vector<Span> m_pages;
};
