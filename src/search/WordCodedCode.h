#pragma once
// The byte code of word ranks in the coded search text. A codeword is zero
// or more bytes below 128 followed by one byte of 128 or more, so its end is
// seen without a table, and a byte search that lands on a codeword's bytes
// has found that codeword exactly when the byte before the match ends the
// previous codeword. Ranks 0..127 take one byte, the next 16,384 two bytes,
// the next 2,097,152 three, and so on: the most frequent words are shortest.

#include <QByteArray>
#include <QtGlobal>

namespace WordCode {

// The rank that ends a run: no match may reach from one run into the next.
constexpr quint32 kEndOfRun = 0;
constexpr int kMaxBytes = 5;

// The first rank whose codeword has n + 1 bytes.
constexpr quint32 kFirstRank[kMaxBytes] = {0u, 128u, 128u + 16384u, 128u + 16384u + 2097152u,
                                           128u + 16384u + 2097152u + 268435456u};

constexpr bool endsCodeword(uchar byte) { return byte >= 128; }

// Writes the codeword of rank to out (room for kMaxBytes) and returns its length.
inline int encode(quint32 rank, uchar *out) {
    int extra = 0;
    while (extra + 1 < kMaxBytes && rank >= kFirstRank[extra + 1]) ++extra;
    quint32 value = rank - kFirstRank[extra];
    out[extra] = uchar(128 | (value & 127));
    for (int i = extra - 1; i >= 0; --i) {
        value >>= 7;
        out[i] = uchar(value & 127);
    }
    return extra + 1;
}

// The codeword of rank as bytes.
inline QByteArray codeword(quint32 rank) {
    uchar code[kMaxBytes];
    return QByteArray(reinterpret_cast<const char *>(code), encode(rank, code));
}

// Reads the codeword at p (which must end before the data does) and moves p past it.
inline quint32 decode(const uchar *&p) {
    quint32 value = *p++;
    if (value >= 128) return value - 128;
    int extra = 1;
    for (;;) {
        const uchar byte = *p++;
        if (byte >= 128) return ((value << 7) | (byte & 127)) + kFirstRank[extra];
        value = (value << 7) | byte;
        ++extra;
    }
}

}  // namespace WordCode
