#include "search/WordCodedDictionary.h"

#include "archive/Cp1251.h"
#include "search/RunExtraction.h"
#include "search/WordCodedFind.h"

#include <algorithm>

namespace {

// The word that holds blob position pos: the last start at or before it,
// looked for from index from on (hits come in ascending order).
qsizetype wordAt(const std::vector<qsizetype> &starts, qsizetype from, qsizetype pos) {
    // Close hits are the common case when many words match.
    for (int step = 0; step < 8; ++step, ++from)
        if (from + 1 >= qsizetype(starts.size()) || starts[from + 1] > pos) return from;
    return std::upper_bound(starts.begin() + from, starts.end(), pos) - starts.begin() - 1;
}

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

// Every word of the blob the needle occurs in, once, in order.
template <typename Blob, typename Find>
void collect(const Blob &blob, const std::vector<qsizetype> &starts, const std::vector<quint32> &ranks,
             qsizetype needleSize, bool needleLeads, const Find &findFrom, std::vector<quint32> &out) {
    qsizetype word = 0;
    qsizetype from = 0;
    while (from <= blob.size() - needleSize) {
        const qsizetype pos = findFrom(from);
        if (pos < 0) break;
        // A needle that begins with the separator begins one before its word.
        word = wordAt(starts, word, pos + (needleLeads ? 1 : 0));
        out.push_back(ranks[word]);
        if (word + 1 >= qsizetype(starts.size())) break;
        from = starts[word + 1] - (needleLeads ? 1 : 0);
    }
}

}  // namespace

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
        collect(m_narrow, m_narrowStarts, m_narrowRanks, needle.size(), leads, findFrom, narrow);
    }
    std::vector<quint32> wide;
    if (!m_wideStarts.empty()) {
        const QString needle = framed(token.toString(), u'\n', how);
        const auto findFrom = [&](qsizetype from) { return QStringView(m_wide).indexOf(needle, from); };
        collect(m_wide, m_wideStarts, m_wideRanks, needle.size(), leads, findFrom, wide);
    }
    if (wide.empty()) return narrow;
    std::vector<quint32> all(narrow.size() + wide.size());
    std::merge(narrow.begin(), narrow.end(), wide.begin(), wide.end(), all.begin());
    return all;
}

QString WordDictionary::word(quint32 rank) const {
    const auto at = [&](const std::vector<quint32> &ranks) {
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
    return m_narrow.capacity() + m_wide.capacity() * qsizetype(sizeof(QChar)) +
           qsizetype((m_narrowStarts.capacity() + m_wideStarts.capacity()) * sizeof(qsizetype) +
                     (m_narrowRanks.capacity() + m_wideRanks.capacity()) * sizeof(quint32));
}
