#include "search/RunExtraction.h"

#include "archive/Cp1251.h"
#include "search/HtmlCharset.h"
#include "search/LegHtmlParser.h"
#include "search/SearchIndex.h"

#include <array>

namespace {

// Character -> its Windows-1251 byte; 0 where the code page has none (the
// NUL character is sent to the wide part too, so 0 can mean "none").
const std::array<quint8, 65536> &narrowTable() {
    static const std::array<quint8, 65536> table = [] {
        std::array<quint8, 65536> t{};
        for (int b = 1; b < 256; ++b) {
            const char byte = char(b);
            const QString c = Cp1251::decode(QByteArrayView(&byte, 1));
            if (c.size() == 1 && t[c[0].unicode()] == 0) t[c[0].unicode()] = quint8(b);
        }
        return t;
    }();
    return table;
}

}  // namespace

bool EncodeNarrow(QStringView text, QByteArray &out) {
    const auto &table = narrowTable();
    const qsizetype base = out.size();
    out.resize(base + text.size());
    char *dst = out.data() + base;
    for (QChar c : text) {
        const quint8 b = table[c.unicode()];
        if (b == 0) {
            out.resize(base);
            return false;
        }
        *dst++ = char(b);
    }
    return true;
}

void ExtractPageRuns(const QByteArray &bytes, PageRuns &out) {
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
