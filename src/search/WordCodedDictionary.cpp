/*
 * Keeps the dictionary's words in two separator-framed blobs and answers match queries with
 * substring searches. The add methods append a word after the blob's trailing '\n' and record its
 * start and its rank from one counter shared by both blobs, so each blob's ranks ascend and no
 * rank is in both. find frames the token, searches each blob through collect, and merges the two
 * ascending lists; word finds a rank by binary search.
 */
#include "search/WordCodedDictionary.h"

#include "base/Cp1251.h"
#include "search/RangeHits.h"
#include "search/RunExtraction.h"
#include "search/WordCodedFind.h"

#include <algorithm>

namespace {

// The needle for a match of the given kind around the token's own text.
template <typename Text, typename Char>
Text framed(const Text &token, Char separator, WordDictionary::Match how) {
    using M = WordDictionary::Match;
    Text needle;
    if (how == M::Equals || how == M::StartsWith) needle += separator;
    needle += token;
    if (how == M::Equals || how == M::EndsWith) needle += separator;
    return needle;
}

// Every word of the blob the needle occurs in, once, in order. A needle
// that begins with the separator stands one before its word.
template <typename Find>
void collect(const std::vector<qsizetype> &starts, const std::vector<quint32> &ranks, bool needleLeads,
             const Find &findFrom, std::vector<quint32> &out) {
    // A leading separator sits at start - 1, inside the previous word's range, so the search is
    // moved back one place and the hit forward one, putting it on its own word's first character.
    const qsizetype lead = needleLeads ? 1 : 0;
    const auto find = [&](qsizetype from) {
        const qsizetype pos = findFrom(from - lead);
        return pos < 0 ? pos : pos + lead;
    };
    forEachRangeHit(starts, find, [&](qsizetype word) { out.push_back(ranks[size_t(word)]); });
}

}  // namespace

// Each blob opens with '\n' so the first word has a separator before it: after addNarrow("ab") and
// addNarrow("cd") the narrow blob is "\nab\ncd\n" with starts 1 and 4 and ranks 1 and 2.
WordDictionary::WordDictionary() : m_narrow(1, '\n'), m_wide(1, u'\n') {}

void WordDictionary::addNarrow(QByteArrayView bytes) {
    m_narrowStarts.push_back(m_narrow.size());
    m_narrowRanks.push_back(++m_words);
    m_narrow.append(bytes);
    m_narrow.append('\n');
}

void WordDictionary::addWide(QStringView text) {
    m_wideStarts.push_back(m_wide.size());
    m_wideRanks.push_back(++m_words);
    m_wide.append(text);
    m_wide.append(u'\n');
}

void WordDictionary::squeeze() {
    m_narrow.squeeze();
    m_wide.squeeze();
    m_narrowStarts.shrink_to_fit();
    m_narrowRanks.shrink_to_fit();
    m_wideStarts.shrink_to_fit();
    m_wideRanks.shrink_to_fit();
}

std::vector<quint32> WordDictionary::find(QStringView token, Match how) const {
    // Equals and StartsWith needles begin with '\n', e.g. StartsWith "ab" becomes "\nab", which
    // needs the lead shift in collect.
    const bool leads = how == Match::Equals || how == Match::StartsWith;
    std::vector<quint32> narrow;
    QByteArray bytes;
    // Only a token the code page can hold can be inside a narrow word.
    if (EncodeNarrow(token, bytes)) {
        const QByteArray needle = framed(bytes, '\n', how);
        const auto findFrom = [&](qsizetype from) -> qsizetype {
            const char *hit = findBytes(m_narrow.constData() + from, m_narrow.constData() + m_narrow.size(),
                                        needle.constData(), needle.size());
            return hit ? hit - m_narrow.constData() : -1;
        };
        collect(m_narrowStarts, m_narrowRanks, leads, findFrom, narrow);
    }
    std::vector<quint32> wide;
    if (!m_wideStarts.empty()) {
        const QString needle = framed(token.toString(), u'\n', how);
        const auto findFrom = [&](qsizetype from) { return QStringView(m_wide).indexOf(needle, from); };
        collect(m_wideStarts, m_wideRanks, leads, findFrom, wide);
    }
    // Both lists ascend and share no rank, so merging keeps the result ascending.
    if (wide.empty()) return narrow;
    std::vector<quint32> all(narrow.size() + wide.size());
    std::merge(narrow.begin(), narrow.end(), wide.begin(), wide.end(), all.begin());
    return all;
}

QString WordDictionary::word(quint32 rank) const {
    const auto at = [&](const std::vector<quint32> &ranks) {
        // Ranks ascend within each list, so a binary search finds the index; a rank held by
        // neither blob gives an empty string.
        const auto it = std::lower_bound(ranks.begin(), ranks.end(), rank);
        return it != ranks.end() && *it == rank ? it - ranks.begin() : -1;
    };
    if (const qsizetype i = at(m_narrowRanks); i >= 0) {
        const qsizetype start = m_narrowStarts[i];
        return Cp1251::decode(QByteArrayView(m_narrow).sliced(start, m_narrow.indexOf('\n', start) - start));
    }
    if (const qsizetype i = at(m_wideRanks); i >= 0) {
        const qsizetype start = m_wideStarts[i];
        return m_wide.sliced(start, m_wide.indexOf(u'\n', start) - start);
    }
    return QString();
}

qsizetype WordDictionary::memoryBytes() const {
    // Counts capacity, not size, so the spare room that squeeze() would free is included.
    return m_narrow.capacity() + m_wide.capacity() * qsizetype(sizeof(QChar)) +
           qsizetype((m_narrowStarts.capacity() + m_wideStarts.capacity()) * sizeof(qsizetype) +
                     (m_narrowRanks.capacity() + m_wideRanks.capacity()) * sizeof(quint32));
}
