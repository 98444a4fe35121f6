#include "search/WordCodedTable.h"

#include <cstring>

namespace {

// Words are a few bytes long: mix them eight bytes at a time.
quint64 hashBytes(const char *p, qsizetype n) {
    quint64 h = 0x9E3779B97F4A7C15ull ^ quint64(n);
    for (; n >= 8; p += 8, n -= 8) {
        quint64 v;
        std::memcpy(&v, p, 8);
        h = (h ^ v) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    quint64 v = 0;
    if (n > 0) std::memcpy(&v, p, size_t(n));
    h = (h ^ v) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
    h *= 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 32);
}

}  // namespace

WordTable::WordTable() : m_slots(1024), m_mask(1023) {}

quint32 WordTable::add(QByteArrayView word, quint64 count) {
    const quint64 h = hashBytes(word.data(), word.size());
    const auto tag = quint32(h >> 32);
    for (quint64 i = h & m_mask;; i = (i + 1) & m_mask) {
        Slot &slot = m_slots[i];
        if (slot.id == 0) {
            const auto id = quint32(m_counts.size());
            slot = {tag, id + 1};
            m_bytes.insert(m_bytes.end(), word.begin(), word.end());
            m_starts.push_back(qsizetype(m_bytes.size()));
            m_counts.push_back(count);
            // Kept at most half full, so probe runs stay short.
            if (m_counts.size() * 2 > m_slots.size()) grow();
            return id;
        }
        if (slot.tag == tag) {
            const quint32 id = slot.id - 1;
            const qsizetype start = m_starts[id];
            if (m_starts[id + 1] - start == word.size() &&
                (word.isEmpty() || std::memcmp(m_bytes.data() + start, word.data(), size_t(word.size())) == 0)) {
                m_counts[id] += count;
                return id;
            }
        }
    }
}

void WordTable::grow() {
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    m_mask = m_slots.size() - 1;
    for (const Slot &slot : old) {
        if (slot.id == 0) continue;
        const QByteArrayView w = word(slot.id - 1);
        for (quint64 i = hashBytes(w.data(), w.size()) & m_mask;; i = (i + 1) & m_mask) {
            if (m_slots[i].id == 0) {
                m_slots[i] = slot;
                break;
            }
        }
    }
}
