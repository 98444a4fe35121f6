// Page bytes through charset detection and the text extractor with every
// handler set, references decoded and not; and the reference decoder alone.
// Besides the sanitizers' checks, error positions must lie in the page and
// the walk must end.

#include "text/HtmlCharset.h"
#include "text/LegHtmlParser.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

void walk(const QString &page, bool translate, bool abortOnError) {
    TLegHtmlParser parser;
    parser.Translate = translate;
    parser.setText(page);
    qsizetype sink = 0;
    auto token = [&](const QString &t) { sink += t.size(); };
    parser.OnText = token;
    parser.OnBlock = token;
    parser.OnComment = token;
    parser.OnScript = token;
    parser.OnDTDTag = token;
    parser.OnTag = [&](const QString &name, const QStringList &attributes) {
        sink += name.size();
        for (const QString &a : attributes)
            if (!a.contains(u'=')) std::abort();  // every line is name=value
    };
    // The walk adds CR LF after the last line; an error may point one past it.
    const qsizetype limit = page.size() + 2 * (page.count(u'\n') + page.count(u'\r') + 1) + 1;
    parser.OnError = [&](int code, qsizetype pos, bool &abort) {
        if (code < 1 || code > 6 || code == 3 || pos < 1 || pos > limit) std::abort();
        abort = abortOnError;
    };
    parser.Parse();
    parser.Parse();  // the second walk over the kept text
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString page = decodePage(bytes);
    const bool abortOnError = size > 0 && (data[0] & 1);
    walk(page, true, abortOnError);
    walk(page, false, false);

    const QString decoded = DecodeEntities(page);
    // A reference never decodes to more characters than it is written with.
    if (decoded.size() > page.size()) std::abort();
    return 0;
}
