#include "search/PlainSearchText.h"

#include "search/WordCodedFind.h"

#include <algorithm>
#include <limits>

namespace {

// The page whose range of text holds offset: the last one starting at or
// before it (pages with no text of this kind start where the next one does).
int pageAt(const std::vector<quint32> &starts, qsizetype offset) {
    return int(std::upper_bound(starts.cbegin(), starts.cend(), quint64(offset)) - starts.cbegin()) - 1;
}

// Where the text after page ends.
qsizetype endOf(const std::vector<quint32> &starts, int page, qsizetype size) {
    return size_t(page + 1) < starts.size() ? qsizetype(starts[size_t(page) + 1]) : size;
}

// Marks every page whose part of text holds needle. Every page's runs begin
// with a run break, which no needle holds, so no hit reaches across pages.
template <typename Find>
void markPages(const std::vector<quint32> &starts, qsizetype size, std::vector<bool> &hit, const Find &find) {
    qsizetype from = 0;
    while (from < size) {
        const qsizetype at = find(from);
        if (at < 0) return;
        const int page = pageAt(starts, at);
        hit[size_t(page)] = true;
        from = endOf(starts, page, size);
    }
}

}  // namespace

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
    std::vector<bool> hit(m_narrowStarts.size(), false);

    QByteArray bytes;
    if (EncodeNarrow(foldedQuery, bytes)) {
        const char *const text = m_narrow.constData();
        const qsizetype size = m_narrow.size();
        markPages(m_narrowStarts, size, hit, [&](qsizetype from) -> qsizetype {
            const char *at = findBytes(text + from, text + size, bytes.constData(), bytes.size());
            return at ? at - text : -1;
        });
    }
    // A run with a character outside the code page may still hold a query
    // the code page can spell.
    markPages(m_wideStarts, m_wide.size(), hit,
              [&](qsizetype from) { return QStringView(m_wide).indexOf(foldedQuery, from); });

    for (size_t page = 0; page < hit.size(); ++page)
        if (hit[page]) pages.append(int(page));
    return pages;
}

qsizetype PlainSearchText::memoryBytes() const {
    return m_narrow.capacity() + m_wide.capacity() * qsizetype(sizeof(QChar)) +
           qsizetype((m_narrowStarts.capacity() + m_wideStarts.capacity()) * sizeof(quint32));
}
