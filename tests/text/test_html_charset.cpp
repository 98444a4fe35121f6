// A page is Windows-1251 unless a byte-order mark or an early meta tag
// names another charset the platform can decode.

#include "text/HtmlCharset.h"

#include "base/Cp1251.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// The phrase is Cyrillic, so its bytes differ between Windows-1251, KOI8-R and UTF-8. A page
// decoded with the wrong charset therefore fails the `endsWith` check below.
const QString kCyrillic = QStringLiteral("Замена масла");

// Builds the body with Qt's own encoder. An unknown charset name is only flagged by `EXPECT_TRUE`,
// and the case goes on with whatever bytes the encoder gives.
QByteArray encoded(const char *charset, const QString &text) {
    QStringEncoder encoder(charset);
    EXPECT_TRUE(encoder.isValid()) << charset;
    return encoder.encode(text);
}

TEST(HtmlCharset, ChoosesTheCharsetAndDecodes) {
    // Each case pairs a charset chosen in `encodeAs` with the one the decoder must report. Every
    // head is ASCII. A meta tag only counts if it is a real `meta` element, outside a comment,
    // within the first 4096 bytes, naming a charset the platform knows. A declared utf-16 is read
    // as utf-8.
    const struct {
        const char *name;
        QByteArray head;   // bytes before the text
        const char *encodeAs;
        const char *expectedCharset;
    } cases[] = {
        {"NoDeclaration", "<html><body>", "windows-1251", "windows-1251"},
        {"MetaCharset", "<meta charset=\"utf-8\">", "utf-8", "utf-8"},
        {"MetaCharsetUnquotedUpperCase", "<META CHARSET=UTF-8 >", "utf-8", "utf-8"},
        {"HttpEquiv", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">", "koi8-r", "koi8-r"},
        {"HttpEquivSingleQuotesAnyOrder", "<meta content='text/html;charset=UTF-8' http-equiv='content-type'/>", "utf-8", "utf-8"},
        {"ContentWithoutHttpEquivIgnored", "<meta name=x content=\"charset=utf-8\">", "windows-1251", "windows-1251"},
        {"DeclaredCp1251", "<meta charset=windows-1251>", "windows-1251", "windows-1251"},
        {"UnknownCharsetFallsBack", "<meta charset=x-no-such-charset>", "windows-1251", "windows-1251"},
        {"Utf16DeclaredMeansUtf8", "<meta charset=utf-16>", "utf-8", "utf-8"},
        {"MetaInCommentIgnored", "<!-- <meta charset=utf-8> -->", "windows-1251", "windows-1251"},
        {"MetaBeyondFourKiBIgnored", QByteArray(4096, ' ') + "<meta charset=utf-8>", "windows-1251", "windows-1251"},
        {"NotAMetaTag", "<metadata charset=utf-8>", "windows-1251", "windows-1251"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The head is ASCII, so it reads the same under any of these charsets. Only the encoded
        // tail shows whether the right charset was picked.
        const QByteArray page = c.head + encoded(c.encodeAs, kCyrillic);
        const DecodedPage decoded = decodePageWithCharset(page);
        EXPECT_EQ(decoded.charset, QString::fromLatin1(c.expectedCharset));
        // Decoding leaves the meta tag in the text, so only the end of the page can be compared
        // with the phrase.
        EXPECT_TRUE(decoded.text.endsWith(kCyrillic)) << decoded.text.toStdString();
        // `decodePage` must give the same text as `decodePageWithCharset`, without the charset.
        EXPECT_EQ(decodePage(page), decoded.text);
    }
}

// The three leading bytes are the UTF-8 byte-order mark. It outranks the KOI8-R meta tag and is
// removed from the text, while the meta tag itself stays.
TEST(HtmlCharset, ByteOrderMarkWinsAndIsDropped) {
    const QByteArray page = "\xEF\xBB\xBF<meta charset=koi8-r>" + kCyrillic.toUtf8();
    const DecodedPage decoded = decodePageWithCharset(page);
    EXPECT_EQ(decoded.charset, QStringLiteral("utf-8"));
    EXPECT_EQ(decoded.text, QStringLiteral("<meta charset=koi8-r>") + kCyrillic);
}

// Empty input still reports the Windows-1251 default. Each cut-off head is ASCII, so it must come
// back unchanged whatever it half declares.
TEST(HtmlCharset, EmptyAndTruncatedPages) {
    EXPECT_EQ(decodePageWithCharset({}).charset, QStringLiteral("windows-1251"));
    EXPECT_TRUE(decodePage({}).isEmpty());
    for (const char *head : {"<meta", "<meta charset=", "<meta charset=\"utf-8", "<meta http-equiv=content-type content=\"charset"}) {
        SCOPED_TRACE(head);
        EXPECT_EQ(decodePage(QByteArray(head)), QString::fromLatin1(head));
    }
    // A quoted value whose closing quote never comes runs to the end of the input, so "utf-8" is
    // still found.
    EXPECT_EQ(declaredCharset("<meta charset=\"utf-8"), QByteArray("utf-8"));
}

}  // namespace
