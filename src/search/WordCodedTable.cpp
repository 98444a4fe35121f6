#include "search/WordCodedTable.h"

#include <cstring>

WordTable::WordTable() : m_slots(1024), m_mask(1023), m_shift(64 - 10) {}

quint64 WordTable::hashLong(QByteArrayView word) {
    const char *p = word.data();
    qsizetype n = word.size();
    quint64 hash = 0x9E3779B97F4A7C15ull ^ quint64(n);
    for (; n >= 8; p += 8, n -= 8) hash = mix(hash ^ qFromLittleEndian<quint64>(p));
    quint64 rest = 0;
    for (qsizetype i = 0; i < n; ++i) rest |= quint64(uchar(p[i])) << (8 * i);
    return mix(hash ^ rest);
}

quint32 WordTable::addSlow(const Key &key) {
    for (quint64 i = key.hash >> m_shift;; i = (i + 1) & m_mask) {
        Slot &slot = m_slots[i];
        if (slot.id == 0) {
            const quint32 id = size();
            slot = {key.head, key.tail, id + 1};
            m_bytes.insert(m_bytes.end(), key.word.begin(), key.word.end());
            m_starts.push_back(qsizetype(m_bytes.size()));
            // Kept at most half full, so probe runs stay short.
            if (qsizetype(size()) * 2 > qsizetype(m_slots.size())) grow();
            return id;
        }
        if (slot.head == key.head && slot.tail == key.tail) {
            // A short word is all in the slot; a long one is only its hash there.
            if (key.tail != kLong) return slot.id - 1;
            const QByteArrayView stored = word(slot.id - 1);
            if (stored.size() == key.word.size() &&
                std::memcmp(stored.data(), key.word.data(), size_t(stored.size())) == 0)
                return slot.id - 1;
        }
    }
}

void WordTable::grow() {
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    m_mask = m_slots.size() - 1;
    --m_shift;
    for (const Slot &slot : old) {
        if (slot.id == 0) continue;
        // A slot holds its word's hash, or all it takes to work it out.
        const quint64 hash = slot.tail == kLong ? slot.head : shortHash(slot.head, slot.tail);
        for (quint64 i = hash >> m_shift;; i = (i + 1) & m_mask) {
            if (m_slots[i].id == 0) {
                m_slots[i] = slot;
                break;
            }
        }
    }
}
