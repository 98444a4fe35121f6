#include "search/PlainSearchText.h"

#include "search/RangeHits.h"
#include "search/WordCodedFind.h"

#include <limits>

void PlainSearchText::addPage(const PageRuns &runs) {
    // Offsets are kept in 32 bits: a larger book is word-coded instead.
    Q_ASSERT(m_narrow.size() + runs.narrow.size() < std::numeric_limits<quint32>::max());
    m_narrowStarts.push_back(quint32(m_narrow.size()));
    m_wideStarts.push_back(quint32(m_wide.size()));
    m_narrow += runs.narrow;
    m_wide += runs.wide;
}

void PlainSearchText::squeeze() {
    m_narrow.squeeze();
    m_wide.squeeze();
    m_narrowStarts.shrink_to_fit();
    m_wideStarts.shrink_to_fit();
}

QList<int> PlainSearchText::findPages(QStringView foldedQuery) const {
    QList<int> pages;
    if (foldedQuery.isEmpty() || foldedQuery.contains(QChar(kRunBreak))) return pages;
    // Every page's runs begin with a run break, which no query holds, so no
    // hit reaches across pages.
    std::vector<bool> hit(m_narrowStarts.size(), false);
    const auto mark = [&hit](qsizetype page) { hit[size_t(page)] = true; };

    QByteArray bytes;
    if (EncodeNarrow(foldedQuery, bytes)) {
        const char *const text = m_narrow.constData();
        const qsizetype size = m_narrow.size();
        const auto find = [&](qsizetype from) -> qsizetype {
            const char *at = findBytes(text + from, text + size, bytes.constData(), bytes.size());
            return at ? at - text : -1;
        };
        forEachRangeHit(m_narrowStarts, find, mark);
    }
    // A run with a character outside the code page may still hold a query
    // the code page can spell.
    forEachRangeHit(m_wideStarts, [&](qsizetype from) { return QStringView(m_wide).indexOf(foldedQuery, from); },
                    mark);

    for (size_t page = 0; page < hit.size(); ++page)
        if (hit[page]) pages.append(int(page));
    return pages;
}

qsizetype PlainSearchText::memoryBytes() const {
    return m_narrow.capacity() + m_wide.capacity() * qsizetype(sizeof(QChar)) +
           qsizetype((m_narrowStarts.capacity() + m_wideStarts.capacity()) * sizeof(quint32));
}
