#include "search/WordCodedBuilder.h"

#include "search/WordCodedCode.h"

#include <QtEndian>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>
#include <thread>

namespace {

// The end of a run in a worker's table: a key no word can be, since a
// folded run never holds '\n'.
const QByteArrayView kEndKey("\n");

// How far ahead of a lookup its slot is fetched.
constexpr size_t kAhead = 32;

// Marks the end of a run among a page's keys; no word's key has this tail.
constexpr quint32 kEndKeyTail = 0xFFFFFFFFu;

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

WordCodedBuilder::WordCodedBuilder(int workers, int pages)
    : m_workers(size_t(std::max(workers, 1))), m_pages(size_t(pages)) {
    for (Worker &w : m_workers) w.table.add(kEndKey);
}

namespace {

// The words and run ends "\nrun\nrun..." splits into: a space ends a word,
// a '\n' a word and its run, and the end does both (the leading '\n' opens
// the first run rather than closing one).
template <typename Char>
qsizetype idCount(const Char *begin, const Char *end) {
    if (begin == end) return 0;
    return qsizetype(std::count(begin, end, Char(' '))) + 2 * qsizetype(std::count(begin, end, Char(kRunBreak)));
}

}  // namespace

qsizetype WordCodedBuilder::heldBytes(int worker) const {
    const Worker &w = m_workers[size_t(worker)];
    qsizetype bytes = qsizetype(w.keys.capacity() * sizeof(WordTable::Key)) + w.scratch.capacity() + w.table.memoryBytes();
    for (const std::vector<quint32> &chunk : w.ids) bytes += qsizetype(chunk.capacity() * sizeof(quint32));
    return bytes;
}

qsizetype WordCodedBuilder::heldBytes() const {
    qsizetype bytes = qsizetype(m_pages.capacity() * sizeof(Span));
    for (int worker = 0; worker < int(m_workers.size()); ++worker) bytes += heldBytes(worker);
    return bytes;
}

void WordCodedBuilder::addPage(int worker, int page, const PageRuns &runs) {
    Worker &w = m_workers[size_t(worker)];
    // The page's ids exactly, so that a large page costs no more than its
    // words: the chunk is reserved once and never grows.
    const qsizetype count = idCount(runs.narrow.cbegin(), runs.narrow.cend()) +
                            idCount(runs.wide.utf16(), runs.wide.utf16() + runs.wide.size());
    if (w.ids.empty() || w.ids.back().capacity() - w.ids.back().size() < size_t(count))
        w.ids.emplace_back().reserve(size_t(std::max<qsizetype>(count, kChunkIds)));
    std::vector<quint32> &ids = w.ids.back();
    Span &span = m_pages[size_t(page)];
    span.worker = worker;
    span.chunk = int(w.ids.size()) - 1;
    span.offset = qsizetype(ids.size());

    // "\nrun\nrun...": a space ends a word, a '\n' or the end a word and its run.
    // The words are gathered a block at a time so that their slots can be
    // fetched ahead; the block, not the page, bounds the keys held.
    if (!runs.narrow.isEmpty()) {
        // Room for a block and the keys one more boundary adds, written without checks.
        if (w.keys.size() < kKeyBlock + 2) w.keys.resize(kKeyBlock + 2);
        WordTable::Key *const keys = w.keys.data();
        size_t pending = 0;
        const auto flush = [&] {
            for (size_t i = 0; i < pending; ++i) {
                if (i + kAhead < pending) w.table.prefetch(keys[i + kAhead]);
                ids.push_back(keys[i].tail == kEndKeyTail ? 0 : w.table.add(keys[i]));
            }
            pending = 0;
        };
        const char *const end = runs.narrow.constData() + runs.narrow.size();
        const auto addKey = [&](const char *word, const char *wordEnd) {
            WordTable::setKey(keys[pending++], QByteArrayView(word, wordEnd - word), end - word >= 12);
        };
        const char *word = runs.narrow.constData() + 1;
        const auto boundary = [&](const char *at) {
            addKey(word, at);
            if (*at == kRunBreak) keys[pending++].tail = kEndKeyTail;
            word = at + 1;
            if (pending >= kKeyBlock) flush();
        };
        const char *p = word;
#if defined(__SSE2__)
        // Sixteen bytes at a time: one mask of the spaces and breaks among them.
        const __m128i space = _mm_set1_epi8(' ');
        const __m128i brk = _mm_set1_epi8(kRunBreak);
        for (; end - p >= 16; p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            auto mask = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, brk))));
            for (; mask; mask &= mask - 1) boundary(p + std::countr_zero(mask));
        }
#endif
        for (; p < end; ++p)
            if (*p == ' ' || *p == kRunBreak) boundary(p);
        addKey(word, end);
        keys[pending++].tail = kEndKeyTail;
        flush();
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
                ids.push_back(w.table.add(w.scratch));
            }
            ids.push_back(0);
        }
    }
    span.count = qsizetype(ids.size()) - span.offset;
    Q_ASSERT(span.count == count);
}

WordCodedText WordCodedBuilder::finish(int threads, qsizetype wordsPerThread) {
    WordCodedText text;

    // A small book is finished on this thread alone.
    qsizetype words = 0;
    for (const Span &span : m_pages) words += span.count;
    threads = int(std::clamp<qsizetype>(threads, 1, std::max<qsizetype>(words / std::max<qsizetype>(wordsPerThread, 1), 1)));
    const auto slotsOf = [&](int t, auto &&work) {
        for (size_t s = size_t(t); s < m_workers.size(); s += size_t(threads)) work(s);
    };

    // How often each slot saw each of its words.
    std::vector<std::vector<quint32>> counts(m_workers.size());
    runOn(threads, [&](int t) {
        slotsOf(t, [&](size_t s) {
            counts[s].assign(m_workers[s].table.size(), 0);
            for (const std::vector<quint32> &chunk : m_workers[s].ids)
                for (quint32 id : chunk) ++counts[s][id];
        });
    });

    // All words once, with their counts over every slot: the first slot's
    // table, with the other slots' words added to it.
    WordTable all = std::move(m_workers[0].table);
    std::vector<quint64> allCounts(counts[0].begin(), counts[0].end());
    std::vector<std::vector<quint32>> toAll(m_workers.size());
    toAll[0].resize(all.size());
    std::iota(toAll[0].begin(), toAll[0].end(), 0u);
    for (size_t s = 1; s < m_workers.size(); ++s) {
        const WordTable &table = m_workers[s].table;
        toAll[s].resize(table.size());
        // Keys first, so that the slots can be fetched ahead as in addPage().
        std::vector<WordTable::Key> &keys = m_workers[s].keys;
        keys.resize(table.size());
        for (quint32 id = 1; id < table.size(); ++id) WordTable::setKey(keys[id], table.word(id), false);
        for (quint32 id = 1; id < table.size(); ++id) {
            if (id + kAhead < table.size()) all.prefetch(keys[id + kAhead]);
            const quint32 word = all.add(keys[id]);
            if (word == allCounts.size()) allCounts.push_back(0);
            allCounts[word] += counts[s][id];
            toAll[s][id] = word;
        }
    }
    counts.clear();

    // Ranks by falling frequency; ties by the word's bytes, so the ranks are
    // the same however the pages were shared out. The first eight bytes
    // decide most ties without a look at the words. Id 0 is the end of a run.
    struct Entry {
        quint64 count;
        quint64 prefix;
        quint32 word;
    };
    std::vector<Entry> entries;
    entries.reserve(all.size());
    for (quint32 word = 1; word < all.size(); ++word) {
        const QByteArrayView bytes = all.word(word);
        uchar head[8] = {};
        if (!bytes.isEmpty()) std::memcpy(head, bytes.data(), size_t(std::min<qsizetype>(bytes.size(), 8)));
        entries.push_back({allCounts[word], qFromBigEndian<quint64>(head), word});
    }
    const auto before = [&all](const Entry &a, const Entry &b) {
        if (a.count != b.count) return a.count > b.count;
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        return all.word(a.word) < all.word(b.word);
    };
    // Each thread sorts a part; the parts are merged after.
    const int sorters = int(std::clamp<size_t>(size_t(threads), 1, std::max<size_t>(entries.size() / 4096, 1)));
    const auto part = [&](int t) { return entries.begin() + qsizetype(entries.size() * size_t(t) / size_t(sorters)); };
    runOn(sorters, [&](int t) { std::sort(part(t), part(t + 1), before); });
    for (int t = 1; t < sorters; ++t) std::inplace_merge(entries.begin(), part(t), part(t + 1), before);
    std::vector<quint32> order(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) order[i] = entries[i].word;
    entries = {};
    std::vector<quint32> rankOf(all.size());
    for (quint32 i = 0; i < quint32(order.size()); ++i) rankOf[order[i]] = i + 1;

    // The dictionary is written beside the codes, on a thread of its own
    // when there are threads to spare.
    const auto writeDictionary = [&text, &all, &order] {
        for (quint32 id : order) {
            const QByteArrayView word = all.word(id);
            if (!word.isEmpty() && word.front() == kWideMark) {
                QString wide((word.size() - 1) / 2, Qt::Uninitialized);
                std::memcpy(wide.data(), word.data() + 1, size_t(wide.size()) * 2);
                text.m_dictionary.addWide(wide);
            } else {
                text.m_dictionary.addNarrow(word);
            }
        }
        text.m_dictionary.squeeze();
    };
    std::jthread dictionary;
    if (threads > 1) dictionary = std::jthread(writeDictionary);
    else writeDictionary();

    // Each slot's ids as packed codewords.
    std::vector<std::vector<quint64>> codes(m_workers.size());
    for (size_t s = 0; s < m_workers.size(); ++s) {
        codes[s].resize(toAll[s].size());
        codes[s][0] = packedCodeword(WordCode::kEndOfRun);
        for (size_t id = 1; id < toAll[s].size(); ++id) codes[s][id] = packedCodeword(rankOf[toAll[s][id]]);
    }
    toAll.clear();

    // Each thread writes its share of the pages into a buffer of its own,
    // sized for the longest codeword per word and eight bytes to spare (the
    // codewords are stored eight bytes at once); the shares are joined after.
    uchar last[WordCode::kMaxBytes];
    const qsizetype longest = WordCode::encode(quint32(order.size()), last);
    const qsizetype pages = qsizetype(m_pages.size());
    threads = int(std::clamp<qsizetype>(threads, 1, std::max<qsizetype>(pages, 1)));
    const auto range = [&](int t) { return std::pair(pages * t / threads, pages * (t + 1) / threads); };
    std::vector<QByteArray> shares(static_cast<size_t>(threads));
    text.m_pageStarts.resize(size_t(pages));
    runOn(threads, [&](int t) {
        const auto [from, to] = range(t);
        qsizetype most = 8;
        for (qsizetype page = from; page < to; ++page) most += m_pages[size_t(page)].count * longest;
        QByteArray &share = shares[size_t(t)];
        share = QByteArray(most, Qt::Uninitialized);
        char *const begin = share.data();
        char *dst = begin;
        for (qsizetype page = from; page < to; ++page) {
            const Span &span = m_pages[size_t(page)];
            const quint32 *ids = idsOf(span);
            const quint64 *code = codes[size_t(span.worker)].data();
            text.m_pageStarts[size_t(page)] = dst - begin;
            for (qsizetype i = 0; i < span.count; ++i) {
                const quint64 packed = code[ids[i]];
                const quint64 little = qToLittleEndian(packed);
                std::memcpy(dst, &little, 8);
                dst += packed >> 56;
            }
        }
        share.truncate(dst - begin);
    });
    qsizetype total = 0;
    for (const QByteArray &share : shares) total += share.size();
    text.m_stream = QByteArray(total, Qt::Uninitialized);
    qsizetype at = 0;
    for (int t = 0; t < threads; ++t) {
        const QByteArray &share = shares[size_t(t)];
        if (!share.isEmpty()) std::memcpy(text.m_stream.data() + at, share.constData(), size_t(share.size()));
        const auto [from, to] = range(t);
        for (qsizetype page = from; page < to; ++page) text.m_pageStarts[size_t(page)] += at;
        at += share.size();
    }
    if (dictionary.joinable()) dictionary.join();
    m_workers.clear();
    m_pages.clear();
    return text;
}
