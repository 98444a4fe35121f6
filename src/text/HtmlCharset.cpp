/*
 * Decides how a page's bytes become text. declaredCharset looks for meta tags outside comments in
 * the first 4096 bytes, reading each tag's attributes with metaCharset and, for the http-equiv
 * form, the content value with charsetFromContent. decodePageWithCharset takes Windows-1251 when
 * there is no byte-order mark and no other label, then a byte-order mark, then a label a decoder
 * knows, and otherwise falls back to Windows-1251.
 */
#include "text/HtmlCharset.h"

#include "base/Cp1251.h"

#include <QStringConverter>
#include <QStringDecoder>

namespace {

constexpr qsizetype kPrescanBytes = 4096;
const QString kDefaultCharset = QStringLiteral("windows-1251");

inline bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool startsWithIgnoringCase(QByteArrayView text, qsizetype at, QByteArrayView lowerWord) {
    if (at + lowerWord.size() > text.size()) return false;
    for (qsizetype i = 0; i < lowerWord.size(); ++i) {
        char c = text[at + i];
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
        if (c != lowerWord[i]) return false;
    }
    return true;
}

QByteArray trimmedLower(QByteArrayView text) { return text.trimmed().toByteArray().toLower(); }

// The charset inside a content value such as "text/html; charset=koi8-r".
QByteArray charsetFromContent(QByteArrayView content) {
    // The bound keeps "charset" within the value; a "charset" not followed by "=" is passed over
    // and the search goes on.
    for (qsizetype at = 0; at + 7 <= content.size(); ++at) {
        if (!startsWithIgnoringCase(content, at, "charset")) continue;
        qsizetype i = at + 7;
        while (i < content.size() && isSpace(content[i])) ++i;
        if (i >= content.size() || content[i] != '=') continue;
        ++i;
        while (i < content.size() && isSpace(content[i])) ++i;
        if (i < content.size() && (content[i] == '"' || content[i] == '\'')) ++i;
        const qsizetype start = i;
        // The value stops at white space, ";" or a quote, an opening quote skipped: "text/html;
        // charset = 'KOI8-R'" gives "koi8-r".
        while (i < content.size() && !isSpace(content[i]) && content[i] != ';' && content[i] != '"' && content[i] != '\'')
            ++i;
        return trimmedLower(content.sliced(start, i - start));
    }
    return {};
}

// Reads the attributes of a meta tag from just after "<meta"; pos ends past
// the tag. Returns the charset it declares, if any.
QByteArray metaCharset(QByteArrayView head, qsizetype &pos) {
    QByteArray charset, httpEquiv, content;
    const qsizetype n = head.size();
    // Each pass reads one attribute; white space and "/" between attributes are skipped, so a "/>"
    // ending closes the tag as ">" does.
    while (pos < n) {
        while (pos < n && (isSpace(head[pos]) || head[pos] == '/')) ++pos;
        if (pos >= n) break;
        if (head[pos] == '>') {
            ++pos;
            break;
        }
        const qsizetype nameStart = pos;
        while (pos < n && !isSpace(head[pos]) && head[pos] != '=' && head[pos] != '>' && head[pos] != '/') ++pos;
        const QByteArray name = trimmedLower(head.sliced(nameStart, pos - nameStart));
        while (pos < n && isSpace(head[pos])) ++pos;
        QByteArrayView value;
        if (pos < n && head[pos] == '=') {
            ++pos;
            while (pos < n && isSpace(head[pos])) ++pos;
            if (pos < n && (head[pos] == '"' || head[pos] == '\'')) {
                const char quote = head[pos];
                // An unclosed quote takes the rest of the scanned head as the value, and the walk
                // ends there.
                const qsizetype close = head.indexOf(quote, pos + 1);
                const qsizetype end = close < 0 ? n : close;
                value = head.sliced(pos + 1, end - pos - 1);
                pos = close < 0 ? n : close + 1;
            } else {
                const qsizetype valueStart = pos;
                while (pos < n && !isSpace(head[pos]) && head[pos] != '>') ++pos;
                value = head.sliced(valueStart, pos - valueStart);
            }
        }
        // The first charset attribute counts; for http-equiv and content the last one read counts.
        if (name == "charset" && charset.isEmpty()) charset = trimmedLower(value);
        else if (name == "http-equiv") httpEquiv = trimmedLower(value);
        else if (name == "content") content = value.toByteArray();
    }
    // A charset attribute outweighs an http-equiv content pair in the same tag.
    if (!charset.isEmpty()) return charset;
    if (httpEquiv == "content-type") return charsetFromContent(content);
    return {};
}

}  // namespace

QByteArray declaredCharset(QByteArrayView bytes) {
    // A declaration that starts beyond the first 4096 bytes, or runs past them, is not read.
    const QByteArrayView head = bytes.first(qMin(bytes.size(), kPrescanBytes));
    qsizetype pos = 0;
    while (pos < head.size()) {
        const qsizetype lt = head.indexOf('<', pos);
        if (lt < 0) break;
        // A comment is skipped whole; one without "-->" ends the scan, so no meta tag after it
        // counts.
        if (head.sliced(lt).startsWith("<!--")) {
            const qsizetype end = head.indexOf("-->", lt + 4);
            if (end < 0) break;
            pos = end + 3;
            continue;
        }
        // "<meta" must be followed by white space or "/", so "<metadata" is no meta tag.
        if (startsWithIgnoringCase(head, lt, "<meta") && lt + 5 < head.size()
            && (isSpace(head[lt + 5]) || head[lt + 5] == '/')) {
            pos = lt + 5;
            const QByteArray charset = metaCharset(head, pos);
            if (!charset.isEmpty()) return charset;
            // A meta tag that names no charset does not end the scan; the next tag may.
            continue;
        }
        pos = lt + 1;
    }
    return {};
}

bool declaresWindows1251(const QByteArray &bytes) {
    // Any byte-order mark, whatever its encoding, rules Windows-1251 out.
    if (QStringConverter::encodingForData(bytes)) return false;
    const QByteArray label = declaredCharset(bytes);
    return label.isEmpty() || label == "windows-1251" || label == "cp1251";
}

DecodedPage decodePageWithCharset(const QByteArray &bytes) {
    if (declaresWindows1251(bytes)) return {Cp1251::decode(bytes), kDefaultCharset};
    // A byte-order mark outweighs anything the page says about itself.
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom);  // drops the mark
        // The charset returned is the mark's encoding name, lower-cased, such as "utf-8".
        return {decoder.decode(bytes), QString::fromLatin1(QStringConverter::nameForEncoding(*bom)).toLower()};
    }
    QByteArray label = declaredCharset(bytes);
    // A page whose meta tag could be read as ASCII is not UTF-16, whatever it says.
    if (label.startsWith("utf-16")) label = "utf-8";
    QStringDecoder decoder(label.constData());
    // A name no decoder knows leaves the decoder invalid and falls through to Windows-1251.
    if (decoder.isValid()) return {decoder.decode(bytes), QString::fromLatin1(label)};
    // A charset no decoder knows: the manual's own.
    return {Cp1251::decode(bytes), kDefaultCharset};
}

QString decodePage(const QByteArray &bytes) { return decodePageWithCharset(bytes).text; }
