#pragma once
// Finds where one of a few codewords may end in the code stream, looking at
// sixteen bytes at once: the codeword's last three bytes must stand there,
// or for a shorter codeword all its bytes with the end of another codeword
// (or the start of the stream) before them. Another codeword ending with
// the same three bytes as a looked-for one of three bytes or more passes
// too, so the caller decodes the codeword that ends there to be sure. One pass for all the codewords costs less
// than a byte search for each, and less than decoding every codeword.

#include <QByteArray>
#include <QtGlobal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <vector>

class CodewordTails {
public:
    // Worth it up to about this many distinct tails; past that, decoding
    // every codeword is faster.
    static constexpr size_t kMostTails = 32;

    explicit CodewordTails(const std::vector<QByteArray> &codewords);

    // The first place in [from, end) where a codeword may end, or end.
    // begin is the stream's first byte (nothing stands before it).
    const uchar *next(const uchar *begin, const uchar *from, const uchar *end) const;

private:
    struct Tail {
        int length;   // of the codeword, counted up to three
        uchar bytes[3];  // its last bytes, the last one first
    };
    bool matches(const uchar *begin, const uchar *at) const;

    std::vector<Tail> m_tails;
#if defined(__SSE2__)
    // Each tail's bytes in every lane, made once for all the calls of next(),
    // grouped by the tail's length (one, two, three bytes): each group is
    // tested without a branch.
    struct Lanes {
        __m128i bytes[3];
    };
    std::vector<Lanes> m_lanes[3];  // all empty with more than kMostTails tails
#endif
};
