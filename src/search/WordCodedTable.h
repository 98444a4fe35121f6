#pragma once
// Distinct short byte strings, each with an id (in order of first addition)
// and a count: the dictionary a worker thread fills while it splits pages
// into words, and the one the workers' tables are merged into. Open
// addressing over one byte arena, since it is asked about every word of
// the book.

#include <QByteArrayView>
#include <QtGlobal>

#include <vector>

class WordTable {
public:
    WordTable();

    // The id of the word, added when new; its count grows by count.
    quint32 add(QByteArrayView word, quint64 count = 1);

    quint32 size() const { return quint32(m_counts.size()); }
    QByteArrayView word(quint32 id) const {
        return QByteArrayView(m_bytes.data() + m_starts[id], m_starts[id + 1] - m_starts[id]);
    }
    quint64 count(quint32 id) const { return m_counts[id]; }

private:
    struct Slot {
        quint32 tag = 0;   // high bits of the hash
        quint32 id = 0;    // id + 1; 0 is an empty slot
    };
    void grow();

    std::vector<char> m_bytes;
    std::vector<qsizetype> m_starts{0};
    std::vector<quint64> m_counts;
    std::vector<Slot> m_slots;
    quint64 m_mask = 0;
};
