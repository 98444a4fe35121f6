// Answering a query over the code stream: the dictionary tells which words
// each piece of the query can be; one pass looking for the tails of their
// codewords answers when they are few, one decoding pass with a table of
// them when they are many.

#include "search/WordCodedCode.h"
#include "search/WordCodedFind.h"
#include "search/WordCodedTails.h"
#include "search/WordCodedText.h"

#include <algorithm>

namespace {

using Match = WordDictionary::Match;

// A set of ranks: the listed ones, or every word (for an empty end piece of
// the query, which any word ends or starts with).
struct Candidates {
    bool all = false;
    std::vector<quint32> ranks;

    bool none() const { return !all && ranks.empty(); }
    size_t size(quint32 words) const { return all ? words : ranks.size(); }
};

class RankSet {
public:
    RankSet(const Candidates &c, quint32 words) : m_bits(words / 64 + 1, 0), m_limit(words + 1) {
        if (c.all) {
            for (quint32 r = 1; r <= words; ++r) set(r);
        } else {
            for (quint32 r : c.ranks) set(r);
        }
    }
    bool has(quint32 rank) const { return (m_bits[rank >> 6] >> (rank & 63)) & 1; }
    // 1 or 0; any value is allowed (ranks past the last word are in no set).
    quint32 bit(quint32 rank) const {
        rank = rank < m_limit ? rank : 0;
        return quint32(m_bits[rank >> 6] >> (rank & 63)) & 1;
    }

private:
    void set(quint32 rank) { m_bits[rank >> 6] |= quint64(1) << (rank & 63); }
    std::vector<quint64> m_bits;
    quint32 m_limit;
};

// The first rank of each codeword length, padded so any index below 8 is allowed.
constexpr quint32 kFirstRankOf[8] = {WordCode::kFirstRank[0], WordCode::kFirstRank[1], WordCode::kFirstRank[2],
                                     WordCode::kFirstRank[3], WordCode::kFirstRank[4], 0, 0, 0};

CodewordTails tailsOf(const std::vector<quint32> &ranks) {
    std::vector<QByteArray> codes;
    codes.reserve(ranks.size());
    for (quint32 rank : ranks) codes.push_back(WordCode::codeword(rank));
    return CodewordTails(codes);
}

class Scan {
public:
    Scan(const QByteArray &stream, const std::vector<qsizetype> &starts)
        : m_begin(reinterpret_cast<const uchar *>(stream.constData())),
          m_size(stream.size()),
          m_starts(starts),
          hit(starts.size(), 0) {}

    // Marks each page where the needle stands at a codeword boundary and
    // accept(position) agrees; a page is left at its first hit.
    template <typename Accept>
    void search(const QByteArray &needle, const Accept &accept) {
        const qsizetype pages = qsizetype(m_starts.size());
        qsizetype page = 0;
        qsizetype from = 0;
        while (from < m_size) {
            const char *const begin = reinterpret_cast<const char *>(m_begin);
            const char *found = findBytes(begin + from, begin + m_size, needle.constData(), needle.size());
            if (!found) break;
            const qsizetype pos = found - begin;
            while (page + 1 < pages && m_starts[page + 1] <= pos) ++page;
            if (hit[page]) {
                from = pageEnd(page);
            } else if ((pos == 0 || WordCode::endsCodeword(m_begin[pos - 1])) && accept(pos)) {
                hit[page] = 1;
                from = pageEnd(page);
            } else {
                from = pos + 1;
            }
        }
    }

    // Marks each page holding a codeword of the set (whose tails are given)
    // for which accept(start, end) agrees; a page is left at its first hit.
    template <typename Accept>
    void searchTails(const CodewordTails &tails, const RankSet &set, const Accept &accept) {
        for (qsizetype page = 0; page < qsizetype(m_starts.size()); ++page) {
            const uchar *p = m_begin + m_starts[page];
            const uchar *const end = m_begin + pageEnd(page);
            while (!hit[page]) {
                const uchar *const last = tails.next(m_begin, p, end);
                if (last == end) break;
                // Pages begin and end on codeword ends, so the codeword that
                // ends here starts within the page.
                const uchar *start = last;
                while (start > m_begin && !WordCode::endsCodeword(start[-1])) --start;
                const uchar *after = start;
                if (set.has(WordCode::decode(after)) && accept(start - m_begin, after - m_begin)) hit[page] = 1;
                p = last + 1;
            }
        }
    }

    // Walks each page a byte at a time, without branching on where codewords
    // end (one- and two-byte codewords come mixed, which defeats branch
    // prediction). A fresh copy of step is called for every byte with last 1
    // where a codeword ends (rank is then its rank, elsewhere any value) and
    // returns 1 for a hit; a page is left at the end of the 64 bytes that hold
    // its first hit.
    template <typename Step>
    void decode(const Step &step) {
        for (qsizetype page = 0; page < qsizetype(m_starts.size()); ++page) {
            if (hit[page]) continue;
            Step s = step;
            quint32 value = 0;
            quint32 extra = 0;
            const uchar *p = m_begin + m_starts[page];
            const uchar *const end = m_begin + pageEnd(page);
            while (p < end && !hit[page]) {
                const uchar *const stop = p + std::min<qsizetype>(64, end - p);
                quint32 found = 0;
                for (; p < stop; ++p) {
                    const quint32 byte = *p;
                    const quint32 last = byte >> 7;
                    const quint32 next = (value << 7) | (byte & 127);
                    found |= s(next + kFirstRankOf[extra & 7], last);
                    const quint32 keep = last - 1;  // zero where a codeword ends
                    value = next & keep;
                    extra = (extra + 1) & keep;
                }
                hit[page] = char(found);
            }
        }
    }

    // The rank of the codeword that ends just before pos, if any.
    bool previousIn(qsizetype pos, const RankSet &set) const {
        if (pos == 0) return false;
        qsizetype start = pos - 1;
        while (start > 0 && !WordCode::endsCodeword(m_begin[start - 1])) --start;
        const uchar *p = m_begin + start;
        return set.has(WordCode::decode(p));
    }
    // The rank of the codeword that starts at pos, if any.
    bool nextIn(qsizetype pos, const RankSet &set) const {
        if (pos >= m_size) return false;
        const uchar *p = m_begin + pos;
        return set.has(WordCode::decode(p));
    }

private:
    qsizetype pageEnd(qsizetype page) const {
        return page + 1 < qsizetype(m_starts.size()) ? m_starts[page + 1] : m_size;
    }

    const uchar *m_begin;
    qsizetype m_size;
    const std::vector<qsizetype> &m_starts;

public:
    std::vector<char> hit;
};

}  // namespace

QList<int> WordCodedText::findPages(QStringView folded, size_t searchedCodewords) const {
    if (folded.isEmpty() || folded.contains(u'\n')) return {};
    const QList<QStringView> tokens = folded.split(u' ');
    const quint32 words = m_dictionary.wordCount();
    Scan scan(m_stream, m_pageStarts);

    if (tokens.size() == 1) {
        const std::vector<quint32> ranks = m_dictionary.find(tokens.front(), Match::Contains);
        if (ranks.empty()) return {};
        const RankSet set(Candidates{false, ranks}, words);
        if (ranks.size() <= searchedCodewords) {
            scan.searchTails(tailsOf(ranks), set, [](qsizetype, qsizetype) { return true; });
        } else {
            scan.decode([&set](quint32 rank, quint32 last) { return last & set.bit(rank); });
        }
    } else {
        const auto edge = [&](QStringView token, Match how) {
            return token.isEmpty() ? Candidates{true, {}} : Candidates{false, m_dictionary.find(token, how)};
        };
        const Candidates first = edge(tokens.front(), Match::EndsWith);
        const Candidates last = edge(tokens.back(), Match::StartsWith);
        if (first.none() || last.none()) return {};
        // The inner pieces are whole words, so their codewords stand side by side.
        QByteArray inner;
        for (qsizetype i = 1; i + 1 < tokens.size(); ++i) {
            const std::vector<quint32> rank = m_dictionary.find(tokens[i], Match::Equals);
            if (rank.empty()) return {};
            inner += WordCode::codeword(rank.front());
        }
        const RankSet firstSet(first, words);
        const RankSet lastSet(last, words);
        if (!inner.isEmpty()) {
            scan.search(inner, [&](qsizetype pos) {
                return scan.previousIn(pos, firstSet) && scan.nextIn(pos + inner.size(), lastSet);
            });
        } else if (!first.all && first.ranks.size() <= searchedCodewords && first.ranks.size() <= last.size(words)) {
            scan.searchTails(tailsOf(first.ranks), firstSet,
                             [&](qsizetype, qsizetype end) { return scan.nextIn(end, lastSet); });
        } else if (!last.all && last.ranks.size() <= searchedCodewords) {
            scan.searchTails(tailsOf(last.ranks), lastSet,
                             [&](qsizetype start, qsizetype) { return scan.previousIn(start, firstSet); });
        } else {
            // The previous word's membership travels with the pass; the
            // end-of-run rank is in neither set, so no pair spans two runs.
            struct Pair {
                const RankSet *first, *last;
                quint32 afterFirst = 0;
                quint32 operator()(quint32 rank, quint32 end) {
                    const quint32 found = afterFirst & end & last->bit(rank);
                    const quint32 mask = 0u - end;
                    afterFirst = (afterFirst & ~mask) | (first->bit(rank) & mask);
                    return found;
                }
            };
            scan.decode(Pair{&firstSet, &lastSet});
        }
    }

    QList<int> pages;
    for (qsizetype page = 0; page < qsizetype(scan.hit.size()); ++page)
        if (scan.hit[page]) pages.append(int(page));
    return pages;
}
