#pragma once
// Pages arrive as bytes; the extractor and the search work on text. A page
// is Windows-1251 unless it says otherwise: a byte-order mark, or a meta tag
// near its start naming another charset.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct DecodedPage {
    QString text;
    QString charset;  // the charset used, lower-case ("windows-1251", "utf-8", ...)
};

// The charset a page declares in a <meta charset=...> tag or a
// <meta http-equiv="Content-Type" content="...; charset=..."> tag among its
// first 4 KiB, lower-case, or empty. Meta tags inside comments do not count.
QByteArray declaredCharset(QByteArrayView bytes);

// The page is Windows-1251 by its own word: no byte-order mark, and no
// charset declared or this one. (decodePageWithCharset also reads pages that
// name a charset no decoder knows as Windows-1251.)
bool declaresWindows1251(const QByteArray &bytes);

DecodedPage decodePageWithCharset(const QByteArray &bytes);
QString decodePage(const QByteArray &bytes);
