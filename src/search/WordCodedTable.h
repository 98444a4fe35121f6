#pragma once
// Distinct short byte strings, each with an id in order of first addition:
// the dictionary a worker thread fills while it splits pages into words, and
// the one the workers' dictionaries are merged into. It is asked about every
// word of the book, so a lookup touches one 16-byte slot: a word of up to
// 11 bytes is kept whole in its slot, a longer one by its hash there and its
// bytes in the arena, where a match is confirmed.

#include <QByteArrayView>
#include <QtEndian>
#include <QtGlobal>

#include <cstring>
#include <vector>

class WordTable {
public:
    // A word made ready for lookup. The bytes must outlive the add().
    struct Key {
        quint64 head = 0;   // the first 8 bytes, or the hash of a long word
        quint32 tail = 0;   // bytes 8..10 and the length, or kLong
        quint64 hash = 0;   // its high bits pick the slot
        QByteArrayView word;
    };

    WordTable();

    static Key keyOf(QByteArrayView word) {
        Key key;
        setKey(key, word, false);
        return key;
    }
    // Fills key for word, field by field (so a key can be built in place).
    // With readAhead the 12 bytes from word.data() on may all be read,
    // whatever the word's length.
    static void setKey(Key &key, QByteArrayView word, bool readAhead) {
        const qsizetype n = word.size();
        key.word = word;
        if (n > 11) {
            key.tail = kLong;
            key.hash = key.head = hashLong(word);
            return;
        }
        const char *bytes = word.data();
        char copy[12] = {};
        if (!readAhead) {
            if (n > 0) std::memcpy(copy, bytes, size_t(n));
            bytes = copy;
        }
        quint64 head = qFromLittleEndian<quint64>(bytes);
        quint32 tail = 0;
        if (n < 8) head &= (quint64(1) << (8 * n)) - 1;
        else tail = qFromLittleEndian<quint32>(bytes + 8) & ((quint32(1) << (8 * (n - 8))) - 1);
        tail |= quint32(n) << 24;
        key.head = head;
        key.tail = tail;
        key.hash = shortHash(head, tail);
    }

    // Starts loading the key's slot, for a lookup a little later.
    void prefetch(const Key &key) const { __builtin_prefetch(&m_slots[key.hash >> m_shift]); }
    // The id of the word, added when new.
    quint32 add(const Key &key) {
        const Slot &slot = m_slots[key.hash >> m_shift];
        // Most words are found in their first slot.
        if (slot.head == key.head && slot.tail == key.tail && slot.id != 0 && key.tail != kLong) return slot.id - 1;
        return addSlow(key);
    }
    quint32 add(QByteArrayView word) { return add(keyOf(word)); }

    quint32 size() const { return quint32(m_starts.size() - 1); }
    // What the words, their starts and the slots take.
    qsizetype memoryBytes() const {
        return qsizetype(m_bytes.capacity() + m_starts.capacity() * sizeof(qsizetype) + m_slots.capacity() * sizeof(Slot));
    }
    QByteArrayView word(quint32 id) const {
        return QByteArrayView(m_bytes.data() + m_starts[id], m_starts[id + 1] - m_starts[id]);
    }

private:
    static constexpr quint32 kLong = 0xFF000000u;
    struct Slot {
        quint64 head = 0;
        quint32 tail = 0;
        quint32 id = 0;  // id + 1; 0 is an empty slot
    };
    static quint64 mix(quint64 h) {
        h ^= h >> 32;
        h *= 0xD6E8FEB86659FD93ull;
        h ^= h >> 32;
        h *= 0xD6E8FEB86659FD93ull;
        return h ^ (h >> 32);
    }
    // The slot is picked by the product's high bits, which every bit of the word moves.
    static quint64 shortHash(quint64 head, quint32 tail) {
        return (head + quint64(tail) * 0x9E3779B97F4A7C15ull) * 0xD6E8FEB86659FD93ull;
    }
    static quint64 hashLong(QByteArrayView word);
    quint32 addSlow(const Key &key);
    void grow();

    std::vector<char> m_bytes;
    std::vector<qsizetype> m_starts{0};
    std::vector<Slot> m_slots;
    quint64 m_mask = 0;
    int m_shift = 64;  // 64 - log2 of the slot count
};
