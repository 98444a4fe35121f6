/*
 * Collects the distinct endings of the looked-for codewords once, then scans the code stream for
 * the first place one of them may end. The constructor keeps up to three last bytes of each
 * codeword, dropping repeats, and with SSE2 and at most kMostTails tails it also spreads each
 * tail's bytes over all sixteen lanes. next() checks the first two bytes one by one with
 * matches(), then sixteen bytes per step with those lanes, and finishes (or does all the work,
 * with too many tails) one byte at a time.
 */
#include "search/WordCodedTails.h"

#include "search/WordCodedCode.h"

#include <algorithm>
#include <bit>
#include <cstring>

CodewordTails::CodewordTails(const std::vector<QByteArray> &codewords) {
    for (const QByteArray &code : codewords) {
        if (code.isEmpty()) continue;
        // A 5-byte codeword b0..b4 gives length 3 and bytes {b4, b3, b2}; a 2-byte one gives
        // length 2, {b1, b0, 0}.
        Tail tail{int(std::min<qsizetype>(code.size(), 3)), {0, 0, 0}};
        for (int i = 0; i < tail.length; ++i) tail.bytes[i] = uchar(code.at(code.size() - 1 - i));
        const bool known = std::any_of(m_tails.cbegin(), m_tails.cend(), [&](const Tail &t) {
            return t.length == tail.length && std::memcmp(t.bytes, tail.bytes, 3) == 0;
        });
        if (!known) m_tails.push_back(tail);
    }
#if defined(__SSE2__)
    if (m_tails.size() <= kMostTails) {
        for (const Tail &tail : m_tails) {
            Lanes &lanes = m_lanes[tail.length - 1].emplace_back();
            for (int b = 0; b < 3; ++b) lanes.bytes[b] = _mm_set1_epi8(char(tail.bytes[b]));
        }
    }
#endif
}

bool CodewordTails::matches(const uchar *begin, const uchar *at) const {
    for (const Tail &tail : m_tails) {
        bool ok = true;
        // The bound test stops the compare from reading before the stream's first byte.
        for (int i = 0; ok && i < tail.length; ++i) ok = at - i >= begin && at[-i] == tail.bytes[i];
        // A codeword shorter than three bytes starts after another one's end.
        if (ok && tail.length < 3) ok = at - tail.length < begin || WordCode::endsCodeword(at[-tail.length]);
        if (ok) return true;
    }
    return false;
}

const uchar *CodewordTails::next(const uchar *begin, const uchar *from, const uchar *end) const {
    if (m_tails.empty()) return end;
    // The first two bytes have too little before them to load.
    for (; from < end && from - begin < 2; ++from)
        if (matches(begin, from)) return from;
#if defined(__SSE2__)
    if (m_tails.size() <= kMostTails) {
        // A byte of 128 or more, the end of a codeword, is negative as a signed byte.
        const __m128i zero = _mm_setzero_si128();
        for (; end - from >= 16; from += 16) {
            // From here on from - begin is at least 2 and end - from at least 16, so the loads at
            // from - 2 and from - 1 stay inside the stream.
            const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from - 1));
            const __m128i before2 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from - 2));
            const __m128i endBefore = _mm_cmplt_epi8(before, zero);
            const __m128i endBefore2 = _mm_cmplt_epi8(before2, zero);
            __m128i any = zero;
            for (const Lanes &t : m_lanes[0])
                any = _mm_or_si128(any, _mm_and_si128(_mm_cmpeq_epi8(at, t.bytes[0]), endBefore));
            for (const Lanes &t : m_lanes[1]) {
                const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(at, t.bytes[0]), _mm_cmpeq_epi8(before, t.bytes[1]));
                any = _mm_or_si128(any, _mm_and_si128(both, endBefore2));
            }
            for (const Lanes &t : m_lanes[2]) {
                const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(at, t.bytes[0]), _mm_cmpeq_epi8(before, t.bytes[1]));
                any = _mm_or_si128(any, _mm_and_si128(both, _mm_cmpeq_epi8(before2, t.bytes[2])));
            }
            // The lowest set bit is the earliest matching lane, so the first place in the block is
            // returned.
            if (const int mask = _mm_movemask_epi8(any)) return from + std::countr_zero(unsigned(mask));
        }
    }
#endif
    // The last fewer than sixteen bytes, or every byte when there are too many tails for the
    // lanes.
    for (; from < end; ++from)
        if (matches(begin, from)) return from;
    return end;
}
