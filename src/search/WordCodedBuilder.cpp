#include "search/WordCodedBuilder.h"

#include "search/WordCodedCode.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <thread>

namespace {

// The end of a run in a worker's table: a key no word can be, since a
// folded run never holds '\n'.
const QByteArrayView kEndKey("\n");

// A word with characters outside the code page is keyed by a zero byte (which
// no single-byte word holds: the code page has no byte for NUL here) and its
// UTF-16 units.
constexpr char kWideMark = '\0';

// A codeword packed for one unaligned store: its bytes, low first, and its
// length in the top byte.
quint64 packedCodeword(quint32 rank) {
    uchar code[WordCode::kMaxBytes];
    const int length = WordCode::encode(rank, code);
    quint64 packed = quint64(length) << 56;
    for (int i = 0; i < length; ++i) packed |= quint64(code[i]) << (8 * i);
    return packed;
}

template <typename Work>
void runOn(int threads, const Work &work) {
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work, t);
    work(0);
    for (std::thread &t : pool) t.join();
}

}  // namespace

WordCodedBuilder::WordCodedBuilder(int workers, int pages) : m_workers(size_t(std::max(workers, 1))), m_pages(size_t(pages)) {
    for (Worker &w : m_workers) w.table.add(kEndKey, 0);
}

void WordCodedBuilder::addPage(int worker, int page, const PageRuns &runs) {
    Worker &w = m_workers[size_t(worker)];
    Span &span = m_pages[size_t(page)];
    span.worker = worker;
    span.offset = qsizetype(w.ids.size());

    // "\nrun\nrun...": a space ends a word, a '\n' or the end a word and its run.
    if (!runs.narrow.isEmpty()) {
        const char *p = runs.narrow.constData() + 1;
        const char *const end = runs.narrow.constData() + runs.narrow.size();
        const char *word = p;
        for (;; ++p) {
            if (p == end || *p == kRunBreak) {
                w.ids.push_back(w.table.add(QByteArrayView(word, p - word)));
                w.ids.push_back(0);
                if (p == end) break;
                word = p + 1;
            } else if (*p == ' ') {
                w.ids.push_back(w.table.add(QByteArrayView(word, p - word)));
                word = p + 1;
            }
        }
    }
    if (!runs.wide.isEmpty()) {
        const QStringView wide = QStringView(runs.wide).sliced(1);
        for (QStringView run : wide.tokenize(QChar(kRunBreak))) {
            for (QStringView word : run.tokenize(u' ')) {
                w.scratch.clear();
                // Words the code page can hold are the same words as in single-byte runs.
                if (!EncodeNarrow(word, w.scratch)) {
                    w.scratch.append(kWideMark);
                    w.scratch.append(reinterpret_cast<const char *>(word.utf16()), word.size() * 2);
                }
                w.ids.push_back(w.table.add(w.scratch));
            }
            w.ids.push_back(0);
        }
    }
    span.count = qsizetype(w.ids.size()) - span.offset;
}

WordCodedText WordCodedBuilder::finish(int threads) {
    WordCodedText text;

    // All words once, with their counts over every slot.
    WordTable all;
    std::vector<std::vector<quint32>> toAll(m_workers.size());
    for (size_t s = 0; s < m_workers.size(); ++s) {
        const WordTable &table = m_workers[s].table;
        toAll[s].resize(table.size());
        for (quint32 id = 1; id < table.size(); ++id) toAll[s][id] = all.add(table.word(id), table.count(id));
    }

    // Ranks by falling frequency; ties by the word's bytes, so the ranks are
    // the same however the pages were shared out.
    std::vector<quint32> order(all.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&all](quint32 a, quint32 b) {
        if (all.count(a) != all.count(b)) return all.count(a) > all.count(b);
        return all.word(a) < all.word(b);
    });
    std::vector<quint32> rankOf(all.size());
    for (quint32 i = 0; i < quint32(order.size()); ++i) {
        rankOf[order[i]] = i + 1;
        const QByteArrayView word = all.word(order[i]);
        if (!word.isEmpty() && word.front() == kWideMark) {
            QString wide((word.size() - 1) / 2, Qt::Uninitialized);
            std::memcpy(wide.data(), word.data() + 1, size_t(wide.size()) * 2);
            text.m_dictionary.addWide(wide);
        } else {
            text.m_dictionary.addNarrow(word);
        }
    }
    text.m_dictionary.squeeze();

    // Each slot's ids as packed codewords.
    std::vector<std::vector<quint64>> codes(m_workers.size());
    for (size_t s = 0; s < m_workers.size(); ++s) {
        codes[s].resize(toAll[s].size());
        codes[s][0] = packedCodeword(WordCode::kEndOfRun);
        for (size_t id = 1; id < toAll[s].size(); ++id) codes[s][id] = packedCodeword(rankOf[toAll[s][id]]);
    }
    all = WordTable();
    toAll.clear();

    // Sizes first, so every thread writes its pages straight into place.
    const qsizetype pages = qsizetype(m_pages.size());
    threads = int(std::clamp<qsizetype>(threads, 1, std::max<qsizetype>(pages, 1)));
    std::vector<qsizetype> bytes(size_t(pages) + 1, 0);
    const auto range = [&](int t) { return std::pair(pages * t / threads, pages * (t + 1) / threads); };
    runOn(threads, [&](int t) {
        const auto [from, to] = range(t);
        for (qsizetype page = from; page < to; ++page) {
            const Span &span = m_pages[size_t(page)];
            const quint32 *ids = m_workers[size_t(span.worker)].ids.data() + span.offset;
            const quint64 *code = codes[size_t(span.worker)].data();
            qsizetype size = 0;
            for (qsizetype i = 0; i < span.count; ++i) size += qsizetype(code[ids[i]] >> 56);
            bytes[size_t(page) + 1] = size;
        }
    });
    std::partial_sum(bytes.begin(), bytes.end(), bytes.begin());
    text.m_pageStarts.assign(bytes.begin(), bytes.end() - 1);
    text.m_stream.resize(bytes.back());
    char *const out = text.m_stream.data();
    runOn(threads, [&](int t) {
        const auto [from, to] = range(t);
        const char *const limit = out + bytes[size_t(to)];
        for (qsizetype page = from; page < to; ++page) {
            const Span &span = m_pages[size_t(page)];
            const quint32 *ids = m_workers[size_t(span.worker)].ids.data() + span.offset;
            const quint64 *code = codes[size_t(span.worker)].data();
            char *dst = out + bytes[size_t(page)];
            for (qsizetype i = 0; i < span.count; ++i) {
                const quint64 packed = code[ids[i]];
                const auto length = qsizetype(packed >> 56);
                // Eight bytes at once (the spare ones are overwritten by the
                // codewords after), but never into another thread's pages.
                const quint64 little = qToLittleEndian(packed);
                if (dst + 8 <= limit) std::memcpy(dst, &little, 8);
                else std::memcpy(dst, &little, size_t(length));
                dst += length;
            }
        }
    });
    m_workers.clear();
    m_pages.clear();
    return text;
}
