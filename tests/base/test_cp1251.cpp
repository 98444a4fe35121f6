/*
 * Checks the CP1251 codec in four ways: its built-in table for bytes 0x80 to 0xFF against the
 * platform's windows-1251 decoder, a byte-for-byte round trip of all 256 values, sample characters
 * in both directions, and how encode and encodeStrict treat characters that have no byte.
 */
#include "base/Cp1251.h"

#include <gtest/gtest.h>

#include <QStringDecoder>

#include <vector>

namespace {

QByteArray allBytes() {
    QByteArray bytes(256, '\0');
    for (int i = 0; i < 256; ++i) bytes[i] = char(i);
    return bytes;
}

TEST(Cp1251, PlatformCodecAgreesWithBuiltInTable) {
    QStringDecoder platform("windows-1251", QStringDecoder::Flag::Stateless);
    // Where the platform has no windows-1251 converter, the comparison is skipped rather than
    // failed.
    if (!platform.isValid()) GTEST_SKIP() << "no platform converter for windows-1251";
    const QByteArray bytes = allBytes();
    const QString decoded = platform.decode(bytes);
    ASSERT_EQ(decoded.size(), 256);
    const char16_t *table = Cp1251::upperHalfTable();
    for (int i = 0; i < 256; ++i) {
        // Bytes below 0x80 decode to the same code point; the rest index the table from 0x80, so
        // byte 0xC0 reads table[0x40].
        const char16_t expected = i < 0x80 ? char16_t(i) : table[i - 0x80];
        EXPECT_EQ(decoded[i].unicode(), expected) << "byte 0x" << std::hex << i;
    }
}

TEST(Cp1251, EveryByteRoundTrips) {
    const QByteArray bytes = allBytes();
    const QString text = Cp1251::decode(bytes);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Cp1251::encode(text), bytes);
    // encodeStrict returns an empty optional when any character has no byte; here every character
    // came from decoding, so it must succeed.
    const auto strict = Cp1251::encodeStrict(text);
    ASSERT_TRUE(strict.has_value());
    EXPECT_EQ(*strict, bytes);
}

TEST(Cp1251, KnownCharacters) {
    struct Case { char16_t character; unsigned char byte; };
    const std::vector<Case> cases = {
        {u'А', 0xC0}, {u'я', 0xFF}, {u'Ё', 0xA8}, {u'ё', 0xB8}, {u'€', 0x88},
        {u'№', 0xB9}, {u'—', 0x97}, {u'«', 0xAB}, {u'\u00A0', 0xA0}, {u'A', 0x41},
    };
    for (const Case &c : cases) {
        const QString text(QChar(c.character));
        EXPECT_EQ(Cp1251::encode(text), QByteArray(1, char(c.byte))) << int(c.character);
        EXPECT_EQ(Cp1251::decode(QByteArray(1, char(c.byte))), text) << int(c.byte);
    }
}

TEST(Cp1251, CharactersOutsideTheCodePage) {
    // C1 controls other than U+0098 have no byte even though they lie in
    // the range the upper half's table covers.
    for (const QString &text : {QString("中"), QString("a中b"), QString(QChar(0x0081)), QString("é"), QString("😀")}) {
        EXPECT_FALSE(Cp1251::encodeStrict(text).has_value()) << text.toStdString();
    }
    // The lax encoder puts '?' in place of each character it cannot encode.
    EXPECT_EQ(Cp1251::encode(QString("a中b")), QByteArray("a?b"));
    EXPECT_EQ(Cp1251::encode(QString("a😀b")), QByteArray("a?b"));  // one character, one mark
    EXPECT_EQ(Cp1251::encodeStrict(QString("Глава 1.htm")), Cp1251::encode(QString("Глава 1.htm")));
}

}  // namespace
