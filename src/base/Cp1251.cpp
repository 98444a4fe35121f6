#include "base/Cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace {

constexpr char16_t kUpperHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

// Reverse map for the characters of the upper half: sorted pairs are small
// enough that a linear scan over 128 entries is never the bottleneck, but a
// direct table over U+0000..U+04FF plus a short list for the rest is simpler
// to keep right and fast for Cyrillic text.
struct ReverseTable {
    std::array<unsigned char, 0x500> low{};  // 0 = not mapped (except U+0000)
    ReverseTable() {
        for (int i = 0; i < 0x80; ++i) low[i] = static_cast<unsigned char>(i);
        for (int i = 0; i < 128; ++i) {
            const char16_t c = kUpperHalf[i];
            if (c < low.size()) low[c] = static_cast<unsigned char>(0x80 + i);
        }
    }
    std::optional<unsigned char> byteFor(char16_t c) const {
        if (c < low.size()) {
            if (c == 0) return 0;
            if (low[c] != 0) return low[c];
            return std::nullopt;
        }
        for (int i = 0; i < 128; ++i)
            if (kUpperHalf[i] == c) return static_cast<unsigned char>(0x80 + i);
        return std::nullopt;
    }
};

const ReverseTable &reverse() {
    static const ReverseTable table;
    return table;
}

bool platformHasCodec() {
    static const bool has = QStringDecoder("windows-1251").isValid();
    return has;
}

}  // namespace

namespace Cp1251 {

const char16_t *upperHalfTable() { return kUpperHalf; }

QString decode(QByteArrayView bytes) {
    if (platformHasCodec()) {
        QStringDecoder decoder("windows-1251", QStringDecoder::Flag::Stateless);
        return decoder.decode(bytes);
    }
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        dst[i] = QChar(b < 0x80 ? char16_t(b) : kUpperHalf[b - 0x80]);
    }
    return out;
}

std::optional<QByteArray> encodeStrict(QStringView text) {
    QByteArray out;
    if (!appendStrict(text, out)) return std::nullopt;
    return out;
}

bool appendStrict(QStringView text, QByteArray &out) {
    const qsizetype base = out.size();
    out.resize(base + text.size());
    char *dst = out.data() + base;
    const ReverseTable &table = reverse();
    for (QChar c : text) {
        const auto byte = table.byteFor(c.unicode());
        if (!byte) {
            out.resize(base);
            return false;
        }
        *dst++ = static_cast<char>(*byte);
    }
    return true;
}

QByteArray encode(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    const ReverseTable &table = reverse();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond the first plane is two units but one '?'.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        out += static_cast<char>(table.byteFor(text[i].unicode()).value_or('?'));
    }
    return out;
}

}  // namespace Cp1251
