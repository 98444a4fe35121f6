#pragma once
// The page view's history: index 0 is the page shown, higher indexes are
// older pages. Each entry remembers where the reader was on that page, so
// going back returns to the same spot.

#include <QList>
#include <QString>

struct PageHistoryEntry {
    QString file;   // the page's file as the view resolved it
    QString title;  // the page's title, empty when it has none
    int position = 0;
};

class PageHistory {
public:
    static constexpr int kLimit = 20;

    // A page was shown after the page at the current index. The position the
    // reader left the old page at is kept in its entry. Newer entries than
    // the current one are dropped, the new page becomes index 0 and the
    // oldest entry beyond the limit goes. Reloading the same file (compared
    // without case) that ends at the same position adds nothing. Returns
    // true when an entry was added.
    bool record(const PageHistoryEntry &shown, int leftAtPosition);

    // Remembers the reader's position on the page at the current index.
    void keepPosition(int position);

    // The entry to show for a move to the index, or nullptr when the index is
    // negative, the current one or not below the count (nothing happens then).
    const PageHistoryEntry *entryFor(int index) const;
    // Makes the index current (after entryFor allowed it).
    void setIndex(int index) { m_index = index; }

    int index() const { return m_index; }
    int count() const { return int(m_entries.size()); }
    const PageHistoryEntry &at(int i) const { return m_entries.at(i); }
    const PageHistoryEntry *current() const;
    void setCurrentTitle(const QString &title);

private:
    QList<PageHistoryEntry> m_entries;
    int m_index = 0;
};
