/*
 * Keeps pages newest first, with m_index marking the one shown; record pushes a page at index 0,
 * while entryFor and setIndex move among older entries without changing the list.
 */
#include "views/PageHistory.h"

bool PageHistory::record(const PageHistoryEntry &shown, int leftAtPosition) {
    if (m_index < m_entries.size()) {
        PageHistoryEntry &current = m_entries[m_index];
        const bool sameFile = current.file.compare(shown.file, Qt::CaseInsensitive) == 0;
        if (sameFile && shown.position == leftAtPosition) {
            current.title = shown.title;
            return false;
        }
        current.position = leftAtPosition;
    }
    // Newer pages than the one left are forgotten, as in a browser.
    m_entries.remove(0, m_index);
    // With index 2, the removal dropped entries 0 and 1, so after the prepend the page just left
    // sits at index 1.
    m_index = 0;
    m_entries.prepend(shown);
    if (m_entries.size() > kLimit) m_entries.resize(kLimit);
    return true;
}

void PageHistory::keepPosition(int position) {
    if (m_index < m_entries.size()) m_entries[m_index].position = position;
}

const PageHistoryEntry *PageHistory::entryFor(int index) const {
    if (index < 0 || index == m_index || index >= m_entries.size()) return nullptr;
    return &m_entries[index];
}

const PageHistoryEntry *PageHistory::current() const {
    return m_index < m_entries.size() ? &m_entries[m_index] : nullptr;
}

void PageHistory::setCurrentTitle(const QString &title) {
    if (m_index < m_entries.size()) m_entries[m_index].title = title;
}
