#include "search/RunExtraction.h"

#include "base/Cp1251.h"
#include "search/SearchIndex.h"
#include "text/HtmlCharset.h"
#include "text/LegHtmlParser.h"


#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A character as a folded run holds it (lower-cased, CR and LF made spaces)
// as one Windows-1251 byte; 0 when it folds to anything else.
quint8 foldedByte(QStringView character) {
    const QString lower = character.toString().toLower();
    if (lower.size() != 1) return 0;
    char16_t c = lower[0].unicode();
    if (c == u'\r' || c == u'\n') c = u' ';
    QByteArray byte;
    return EncodeNarrow(QStringView(&c, 1), byte) ? quint8(byte[0]) : 0;
}

#if defined(__SSE2__)
// Bytes within [low, low + width], as 0xFF lanes.
inline __m128i inRange(__m128i v, quint8 low, quint8 width) {
    const __m128i shifted = _mm_sub_epi8(v, _mm_set1_epi8(char(low)));
    return _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(char(width))), shifted);
}

// Sixteen bytes folded without the table: A-Z and the capitals 0xC0-0xDF
// move down by 0x20, CR and LF become spaces. Bytes 0x80-0xBF (the odd
// letters such as Ё) and NUL are the table's business; rare marks them.
inline __m128i foldVector(__m128i v, int &rare) {
    const __m128i capital = _mm_or_si128(inRange(v, 'A', 'Z' - 'A'), inRange(v, 0xC0, 0xDF - 0xC0));
    __m128i folded = _mm_add_epi8(v, _mm_and_si128(capital, _mm_set1_epi8(0x20)));
    const __m128i lineBreak =
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
    folded = _mm_or_si128(_mm_andnot_si128(lineBreak, folded), _mm_and_si128(lineBreak, _mm_set1_epi8(' ')));
    rare = _mm_movemask_epi8(_mm_or_si128(inRange(v, 0x80, 0xBF - 0x80), _mm_cmpeq_epi8(v, _mm_setzero_si128())));
    return folded;
}
#endif

struct ByteFolding {
    // The walk may read this code page byte by byte at all.
    bool usable = true;
    // foldVector gives the table's answer for every byte it does not mark rare.
    bool vectorFold = false;
    // Byte -> folded byte; 0 where the folded character has no single byte.
    std::array<quint8, 256> fold{};
};

bool vectorFoldAgrees(const std::array<quint8, 256> &fold) {
#if defined(__SSE2__)
    alignas(16) std::array<quint8, 256> bytes, folded;
    for (int b = 0; b < 256; ++b) bytes[b] = quint8(b);
    for (int at = 0; at < 256; at += 16) {
        int rare = 0;
        const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i *>(bytes.data() + at));
        _mm_store_si128(reinterpret_cast<__m128i *>(folded.data() + at), foldVector(v, rare));
        for (int i = 0; i < 16; ++i)
            if (!(rare & (1 << i)) && folded[at + i] != fold[at + i]) return false;
    }
    return true;
#else
    Q_UNUSED(fold);
    return false;
#endif
}

// Built once from the same decoder and lower-casing the reference uses, so
// the tables cannot disagree with it; any surprise turns the walk off.
const ByteFolding &byteFolding() {
    static const ByteFolding folding = [] {
        ByteFolding f;
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString c = Cp1251::decode(QByteArrayView(&byte, 1));
            if (c.size() != 1) {
                f.usable = false;
                continue;
            }
            // Markup is read from the bytes: an ASCII byte must be its own
            // character and no other byte may decode to ASCII.
            const char16_t u = c[0].unicode();
            if (b < 0x80 ? u != b : u < 0x80) f.usable = false;
            f.fold[b] = foldedByte(c);
        }
        f.vectorFold = f.usable && vectorFoldAgrees(f.fold);
        return f;
    }();
    return folding;
}

// Folded values of character references by their name, for one thread:
// names repeat endlessly across a book ("nbsp", "laquo"), and asking the
// parser's own decoder keeps the answer its answer.
constexpr int kLiteral = -1;    // not a reference: stays as written
constexpr int kNotNarrow = -2;  // names a character without a folded byte
struct ReferenceCache {
    static constexpr int kBits = 9;
    static constexpr qsizetype kLongestKey = 8;
    struct Slot {
        quint64 name = 0;
        qsizetype length = -1;
        int value = kLiteral;
    };
    std::array<Slot, 1 << kBits> entries;
};

ReferenceCache &referenceCache() {
    thread_local ReferenceCache cache;
    return cache;
}

// "&name;" alone decodes as it does inside a run: the run's own pairing of
// '&' and ';' has already made sure the name holds neither.
int resolveReference(const uchar *name, qsizetype length) {
    QString written;
    written.reserve(length + 2);
    written += u'&';
    written += Cp1251::decode(QByteArrayView(name, length));
    written += u';';
    QString decoded;
    DecodeEntities(written, decoded);
    if (decoded == written) return kLiteral;  // a decoded reference is always shorter
    const quint8 b = foldedByte(decoded);
    return b ? int(b) : kNotNarrow;
}

int referenceValue(ReferenceCache &cache, const uchar *name, qsizetype length) {
    if (length > ReferenceCache::kLongestKey) return resolveReference(name, length);
    quint64 key = 0;
    std::memcpy(&key, name, size_t(length));
    const quint64 hash = ((key ^ quint64(length)) * 0x9E3779B97F4A7C15ull) >> (64 - ReferenceCache::kBits);
    ReferenceCache::Slot &slot = cache.entries[hash];
    if (slot.length != length || slot.name != key) slot = {key, length, resolveReference(name, length)};
    return slot.value;
}

// Writes folded bytes, one space for every run of spaces. The byte is
// always stored and the end moves on only when it is kept, which keeps the
// loop free of branches. zero records a byte without a folded byte.
struct RunWriter {
    uchar *dst;
    bool afterSpace = false;
    bool zero = false;
    void put(uchar folded) {
        *dst = folded;
        const bool space = folded == ' ';
        dst += !(space && afterSpace);
        afterSpace = space;
        zero |= folded == 0;
    }
};

// The characters markup is made of, as the parser reads tags.
enum : quint8 { kWhite = 1, kGt = 2, kEquals = 4 };
constexpr std::array<quint8, 256> kMarkupClass = [] {
    std::array<quint8, 256> c{};
    for (const char white : {' ', '\r', '\n', '\t'}) c[uchar(white)] = kWhite;
    c['>'] = kGt;
    c['='] = kEquals;
    return c;
}();

inline bool equalsIgnoringAsciiCase(const uchar *text, const char *lowerWord, qsizetype length) {
    for (qsizetype i = 0; i < length; ++i) {
        uchar c = text[i];
        if (c >= 'A' && c <= 'Z') c = uchar(c + 32);
        if (c != uchar(lowerWord[i])) return false;
    }
    return true;
}

// TLegHtmlParser's walk redone on Windows-1251 bytes for the OnText tokens
// alone. Every decision the parser makes rests on ASCII characters, which
// are the same bytes here, so the walk can follow it step by step; the
// parser's joining of lines (a lone CR or LF made CR LF, CR LF added at the
// end) changes only white space that trimming or folding removes anyway.
class ByteWalk {
public:
    ByteWalk(const ByteFolding &folding, ReferenceCache &cache, const QByteArray &bytes, PageRuns &out)
        : m_fold(folding.fold.data()), m_vectorFold(folding.vectorFold), m_cache(cache),
          m_s(reinterpret_cast<const uchar *>(bytes.constData())), m_n(bytes.size()), m_out(out) {
        // A folded run is never longer than its text, and runs are at least
        // a '<' apart, so the page's size (plus room for a 16-byte store)
        // holds them all unless a reference goes the general way.
        m_out.narrow.resize(m_n + 64);
        m_base = reinterpret_cast<uchar *>(m_out.narrow.data());
    }

    void walk() {
        while (m_pos < m_n) {
            if (m_state == State::InScript) parseScript();
            else if (m_s[m_pos] == '<') parseMarkup();
            else parseText();
        }
        m_out.narrow.resize(m_used);
    }

private:
    enum class State { Normal, InScript, CommentInScript };
    enum : unsigned { kHasGt = 1, kHasAmp = 2 };

    bool skipWhite() {
        while (m_pos < m_n && (kMarkupClass[m_s[m_pos]] & kWhite)) ++m_pos;
        return m_pos < m_n;
    }
    // Moves on while the byte has none of the classes.
    void skipUntil(quint8 classes) {
        while (m_pos < m_n && !(kMarkupClass[m_s[m_pos]] & classes)) ++m_pos;
    }
    void skipLineBreak() {
        if (m_pos < m_n && m_s[m_pos] == '\r') {
            ++m_pos;
            if (m_pos < m_n && m_s[m_pos] == '\n') ++m_pos;
        }
    }
    // The first c in [from, to), or to. Inline, since most distances are a
    // few bytes and a library call would cost more than the search.
    qsizetype findIn(uchar c, qsizetype from, qsizetype to) const {
#if defined(__SSE2__)
        const __m128i needle = _mm_set1_epi8(char(c));
        // Loads stay inside the page, which may go on past `to`.
        while (from < to && m_n - from >= 16) {
            unsigned bits = unsigned(
                _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(m_s + from)), needle)));
            const qsizetype left = to - from;
            if (left < 16) {
                bits &= (1u << left) - 1;
                return bits ? from + __builtin_ctz(bits) : to;
            }
            if (bits) return from + __builtin_ctz(bits);
            from += 16;
        }
#endif
        while (from < to && m_s[from] != c) ++from;
        return from;
    }
    qsizetype find(uchar c, qsizetype from) const {
        const qsizetype at = findIn(c, from, m_n);
        return at < m_n ? at : -1;
    }
    bool startsWith(qsizetype at, const char *word, qsizetype length) const {
        return at + length <= m_n && std::memcmp(m_s + at, word, size_t(length)) == 0;
    }

    void parseMarkup() {
        const qsizetype start = m_pos++;
        if (startsWith(m_pos, "!--", 3)) parseComment();
        else parseTag(start);
    }

    void parseComment() {
        m_pos += 3;
        for (;;) {
            qsizetype dashes = find('-', m_pos);
            while (dashes >= 0 && (dashes + 1 >= m_n || m_s[dashes + 1] != '-')) dashes = find('-', dashes + 1);
            if (dashes < 0) {
                m_pos = m_n;
                return;
            }
            m_pos = dashes;
            while (m_pos < m_n && m_s[m_pos] == '-') ++m_pos;
            if (!skipWhite()) return;
            if (m_s[m_pos] == '>') break;
        }
        m_state = State::Normal;
        ++m_pos;
        skipLineBreak();
    }

    void parseTag(qsizetype start) {
        if (!skipWhite()) return;
        if (m_s[m_pos] == '!') {
            const qsizetype close = find('>', m_pos + 1);
            if (close < 0) {
                m_pos = m_n;
                return;
            }
            m_pos = close;
        } else {
            const qsizetype nameStart = m_pos;
            skipUntil(kWhite | kGt);
            if (m_pos >= m_n) return;
            const qsizetype nameLength = m_pos - nameStart;
            if (nameLength > 0 && !readAttributes()) return;
            if (nameLength == 6 && equalsIgnoringAsciiCase(m_s + nameStart, "script", 6)) m_state = State::InScript;
            if (m_pos >= m_n) return;
        }
        const qsizetype end = m_pos;
        // A '<' inside the tag leaves the walk at the end character, which
        // then starts a text token.
        if (findIn('<', start + 1, end + 1) <= end) return;
        m_pos = end + 1;
        skipLineBreak();
    }

    bool readAttributes() {
        while (m_pos < m_n && m_s[m_pos] != '>') {
            if (!skipWhite()) return false;
            const qsizetype nameStart = m_pos;
            skipUntil(kWhite | kGt | kEquals);
            if (m_pos >= m_n) return false;
            if (m_pos == nameStart) return true;
            if (!skipWhite()) return false;
            if (m_s[m_pos] != '=') continue;
            ++m_pos;
            if (!skipWhite()) return false;
            const uchar quote = m_s[m_pos];
            if (quote == '"' || quote == '\'') {
                const qsizetype close = find(quote, m_pos + 1);
                if (close < 0) {
                    m_pos = m_n;
                    return false;
                }
                m_pos = close + 1;
            } else {
                skipUntil(kWhite | kGt);
                if (m_pos >= m_n) return false;
            }
        }
        return true;
    }

    void parseScript() {
        const qsizetype bodyStart = m_pos;
        if (!skipWhite()) return;
        if (startsWith(m_pos, "<!--", 4)) {
            m_state = State::CommentInScript;
            return;
        }
        qsizetype end = bodyStart;
        for (;;) {
            end = find('<', end);
            if (end < 0 || end + 9 > m_n) {
                m_pos = m_n;
                return;
            }
            if (equalsIgnoringAsciiCase(m_s + end + 1, "/script>", 8)) break;
            ++end;
        }
        m_pos = end;
        m_state = State::Normal;
    }

    // The next '<' from `from` (or the end), and whether a '>' or a '&'
    // comes before it.
    qsizetype scanText(qsizetype from, unsigned &flags) const {
        const uchar *p = m_s + from;
        const uchar *const end = m_s + m_n;
        unsigned found = 0;
#if defined(__SSE2__)
        const __m128i lt = _mm_set1_epi8('<'), gt = _mm_set1_epi8('>'), amp = _mm_set1_epi8('&');
        for (; end - p >= 16; p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const unsigned ltBits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lt)));
            unsigned gtBits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, gt)));
            unsigned ampBits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, amp)));
            if (ltBits) {
                const unsigned before = (ltBits & (0u - ltBits)) - 1;
                gtBits &= before;
                ampBits &= before;
            }
            if (gtBits) found |= kHasGt;
            if (ampBits) found |= kHasAmp;
            if (ltBits) {
                flags = found;
                return p - m_s + __builtin_ctz(ltBits);
            }
        }
#endif
        for (; p < end && *p != '<'; ++p) {
            if (*p == '>') found |= kHasGt;
            else if (*p == '&') found |= kHasAmp;
        }
        flags = found;
        return p - m_s;
    }

    void parseText() {
        const qsizetype start = m_pos;
        unsigned flags = 0;
        const qsizetype end = scanText(start, flags);
        m_pos = end;
        // The parser rejects a token holding '>'.
        if (flags & kHasGt) return;
        // Everything up to the space counts as blank at the ends.
        qsizetype first = start, last = end;
        while (first < last && m_s[first] <= ' ') ++first;
        while (last > first && m_s[last - 1] <= ' ') --last;
        if (first < last) emitRun(first, last, flags & kHasAmp);
    }

    void ensure(qsizetype size) {
        if (size <= m_out.narrow.size()) return;
        m_out.narrow.resize(std::max(size, 2 * m_out.narrow.size()));
        m_base = reinterpret_cast<uchar *>(m_out.narrow.data());
    }

    // Folds [p, p + length) into w. Sixteen bytes at a time where the page
    // lets a whole vector be read (the bytes past the end are written but
    // not kept: the writer's buffer has room for them); a dropped space
    // starts the next vector just after it.
    void foldPlain(const uchar *p, qsizetype length, RunWriter &w) const {
        const uchar *const end = p + length;
#if defined(__SSE2__)
        if (m_vectorFold) {
            const uchar *const readable = m_s + m_n;
            const __m128i space = _mm_set1_epi8(' ');
            while (p < end && readable - p >= 16) {
                int rare = 0;
                __m128i folded = foldVector(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)), rare);
                const qsizetype left = end - p;
                const unsigned valid = left >= 16 ? 0xFFFFu : (1u << left) - 1;
                if (rare & valid) {
                    alignas(16) uchar patched[16];
                    _mm_store_si128(reinterpret_cast<__m128i *>(patched), folded);
                    for (unsigned bits = unsigned(rare) & valid; bits; bits &= bits - 1) {
                        const int i = __builtin_ctz(bits);
                        patched[i] = m_fold[p[i]];
                    }
                    folded = _mm_load_si128(reinterpret_cast<const __m128i *>(patched));
                    if (unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(folded, _mm_setzero_si128()))) & valid) w.zero = true;
                }
                const unsigned spaces = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(folded, space))) & valid;
                const unsigned dropped = spaces & ((spaces << 1) | unsigned(w.afterSpace));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(w.dst), folded);
                if (!dropped) {
                    const int kept = left >= 16 ? 16 : int(left);
                    w.dst += kept;
                    w.afterSpace = (spaces >> (kept - 1)) & 1;
                    p += kept;
                } else {
                    const int at = __builtin_ctz(dropped);
                    w.dst += at;
                    w.afterSpace = true;
                    p += at + 1;
                }
            }
        }
#endif
        for (; p < end; ++p) w.put(m_fold[*p]);
    }

    // The run with its character references decoded the way DecodeEntities
    // pairs '&' and ';'; false when a reference names a character that has
    // no folded byte.
    bool foldWithReferences(qsizetype first, qsizetype last, RunWriter &w) const {
        qsizetype at = first;
        qsizetype semi = -1;  // the ';' after the current '&'; last when none
        while (at < last) {
            const qsizetype amp = findIn('&', at, last);
            foldPlain(m_s + at, amp - at, w);
            if (amp >= last) break;
            if (semi <= amp) semi = findIn(';', amp + 1, last);
            if (semi >= last) {
                foldPlain(m_s + amp, last - amp, w);
                break;
            }
            const qsizetype nextAmp = findIn('&', amp + 1, semi);
            if (nextAmp < semi) {
                foldPlain(m_s + amp, nextAmp - amp, w);
                at = nextAmp;
                continue;
            }
            const int value = referenceValue(m_cache, m_s + amp + 1, semi - amp - 1);
            if (value == kNotNarrow) return false;
            if (value == kLiteral) foldPlain(m_s + amp, semi + 1 - amp, w);
            else w.put(uchar(value));
            at = semi + 1;
        }
        return true;
    }

    void emitRun(qsizetype first, qsizetype last, bool hasReferences) {
        ensure(m_used + (last - first) + 1 + 16);
        uchar *const mark = m_base + m_used;
        *mark = uchar(kRunBreak);
        RunWriter w{mark + 1};
        bool folded = true;
        if (hasReferences) folded = foldWithReferences(first, last, w);
        else foldPlain(m_s + first, last - first, w);
        if (folded && !w.zero) {
            m_used = w.dst - m_base;
            return;
        }
        emitGeneral(first, last);
    }

    // The run the reference's way, for what the tables cannot say.
    void emitGeneral(qsizetype first, qsizetype last) {
        QString decoded;
        DecodeEntities(Cp1251::decode(QByteArrayView(m_s + first, last - first)), decoded);
        const QString folded = FoldSearchRun(decoded);
        QByteArray narrow;
        if (EncodeNarrow(folded, narrow)) {
            ensure(m_used + 1 + narrow.size() + 16);
            m_base[m_used++] = uchar(kRunBreak);
            std::memcpy(m_base + m_used, narrow.constData(), size_t(narrow.size()));
            m_used += narrow.size();
        } else {
            m_out.wide.append(QChar(kRunBreak));
            m_out.wide.append(folded);
        }
    }

    const quint8 *m_fold;
    bool m_vectorFold;
    ReferenceCache &m_cache;
    const uchar *m_s;
    qsizetype m_n;
    PageRuns &m_out;
    uchar *m_base = nullptr;
    qsizetype m_used = 0;
    qsizetype m_pos = 0;
    State m_state = State::Normal;
};


}  // namespace

bool EncodeNarrow(QStringView text, QByteArray &out) {
    // NUL stays wide: a zero byte marks wide words in the coded text.
    return !text.contains(QChar(u'\0')) && Cp1251::appendStrict(text, out);
}

void ExtractPageRunsReference(const QByteArray &bytes, PageRuns &out) {
    out = {};
    if (bytes.isEmpty()) return;
    TLegHtmlParser parser;
    parser.OnText = [&out](const QString &token) {
        const QString folded = FoldSearchRun(token);
        const qsizetype mark = out.narrow.size();
        out.narrow.append(kRunBreak);
        if (!EncodeNarrow(folded, out.narrow)) {
            out.narrow.resize(mark);
            out.wide.append(QChar(kRunBreak));
            out.wide.append(folded);
        }
    };
    parser.setText(decodePage(bytes));
    parser.Parse();
}

bool ExtractPageRunsFast(const QByteArray &bytes, PageRuns &out) {
    out = {};
    const ByteFolding &folding = byteFolding();
    if (!folding.usable || !declaresWindows1251(bytes)) return false;
    if (bytes.isEmpty()) return true;
    ByteWalk(folding, referenceCache(), bytes, out).walk();
    return true;
}

void ExtractPageRuns(const QByteArray &bytes, PageRuns &out) {
    if (!ExtractPageRunsFast(bytes, out)) ExtractPageRunsReference(bytes, out);
}
