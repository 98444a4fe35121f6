// Throughput of the text extractor over a generated multi-megabyte page, as
// the full-text search drives it (an OnText handler only), next to a plain
// scan for '<' over the same text that shows what the memory alone allows.
// Bytes are counted as the page holds them on disk: one byte per character
// in Windows-1251.

#include "base/Cp1251.h"
#include "text/HtmlCharset.h"
#include "text/LegHtmlParser.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

namespace {

// Paragraphs, tables, links, images, comments and a script, with Cyrillic
// text and a sprinkling of references, repeated with varying words.
const QByteArray &page() {
    // Built once on the first call, so every benchmark reads the same bytes, and the build falls
    // before any timed loop because each benchmark reaches page() or text() before it starts
    // timing.
    static const QByteArray bytes = [] {
        const QStringList words = {
            QStringLiteral("Замена"),    QStringLiteral("масла"),    QStringLiteral("в"),
            QStringLiteral("двигателе"), QStringLiteral("тормозной"), QStringLiteral("жидкости"),
            QStringLiteral("проверьте"), QStringLiteral("уровень"),  QStringLiteral("&nbsp;"),
            QStringLiteral("&laquo;колесо&raquo;"), QStringLiteral("и"), QStringLiteral("&#1040;"),
            QStringLiteral("рис."),      QStringLiteral("&amp;"),    QStringLiteral("ремонт"),
        };
        // The fixed seed makes the page identical on every run, so results from different runs
        // compare.
        QRandomGenerator random(1251);
        // Joins count randomly picked words with single spaces; some picks are entity references,
        // so the parser meets them mid-text.
        auto sentence = [&](int count) {
            QString s;
            for (int i = 0; i < count; ++i) {
                if (i) s += u' ';
                s += words[random.bounded(int(words.size()))];
            }
            return s;
        };
        QString html = QStringLiteral(
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
            "<html><head><title>Руководство</title>\r\n"
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"
            "<script language=\"JavaScript\">\r\nfunction show(a) { if (a<1) return; }\r\n</script>\r\n"
            "</head>\r\n<body bgcolor=\"#FFFFFF\" text=#000000>\r\n");
        int section = 0;
        // Stops once the text holds at least 4,194,304 characters; the last section may overshoot.
        while (html.size() < 4 * 1024 * 1024) {
            ++section;
            // Both %1 take the section number, then %2 a four-word heading.
            html += QStringLiteral("<!-- раздел %1 -->\r\n<h2 class=\"title\" id=s%1>%2</h2>\r\n").arg(section).arg(sentence(4));
            for (int p = 0; p < 4; ++p)
                html += QStringLiteral("<p class=text align=justify>%1\r\n%2 <b>%3</b> %4.</p>\r\n")
                            .arg(sentence(12), sentence(10), sentence(2), sentence(8));
            html += QStringLiteral("<table border=0 cellpadding=\"2\" width=\"100%\"><tr><td nowrap>%1</td><td>%2</td></tr></table>\r\n")
                        .arg(sentence(3), sentence(6));
            // The first arg fills both %1 with the section number, then the two-string arg fills
            // %2 and %3.
            html += QStringLiteral("<p><a href=\"pages\\p%1.htm\" title='%2'><img src=\"img\\f%1.gif\" alt=\"%2\" width=120 height=90></a><br>\r\n%3</p>\r\n")
                        .arg(section).arg(sentence(3), sentence(15));
        }
        html += QStringLiteral("</body></html>\r\n");
        // One byte per character, so page().size() equals the character count of the text above.
        return Cp1251::encode(html);
    }();
    return bytes;
}

const QString &text() {
    // Decoded once, so the timed loops below measure scanning or parsing alone.
    static const QString decoded = decodePage(page());
    return decoded;
}

void BM_ScanForLessThan(benchmark::State &state) {
    const QStringView view = text();
    for (auto _ : state) {
        qsizetype count = 0;
        // Each search resumes one past the last '<' found; DoNotOptimize keeps the count from
        // being dropped.
        for (qsizetype at = view.indexOf(u'<'); at >= 0; at = view.indexOf(u'<', at + 1)) ++count;
        benchmark::DoNotOptimize(count);
    }
    // Bytes are the encoded page size, so throughput compares across all four benchmarks.
    state.SetBytesProcessed(state.iterations() * page().size());
}
BENCHMARK(BM_ScanForLessThan)->Unit(benchmark::kMillisecond);

void BM_ParseWithOnText(benchmark::State &state) {
    TLegHtmlParser parser;
    // The text is set once; every Parse walks the same text again, and characters keeps growing
    // over all rounds.
    parser.setText(text());
    qsizetype characters = 0;
    parser.OnText = [&](const QString &token) { characters += token.size(); };
    for (auto _ : state) {
        parser.Parse();
        benchmark::DoNotOptimize(characters);
    }
    state.SetBytesProcessed(state.iterations() * page().size());
}
BENCHMARK(BM_ParseWithOnText)->Unit(benchmark::kMillisecond);

// What the search does per page: decode, load and walk.
void BM_DecodeLoadAndParse(benchmark::State &state) {
    qsizetype characters = 0;
    for (auto _ : state) {
        // A fresh parser each round, so construction, decoding and setText count in the time.
        TLegHtmlParser parser;
        parser.OnText = [&](const QString &token) { characters += token.size(); };
        parser.setText(decodePage(page()));
        parser.Parse();
        benchmark::DoNotOptimize(characters);
    }
    state.SetBytesProcessed(state.iterations() * page().size());
}
BENCHMARK(BM_DecodeLoadAndParse)->Unit(benchmark::kMillisecond);

void BM_ParseWithAllHandlers(benchmark::State &state) {
    TLegHtmlParser parser;
    parser.setText(text());
    qsizetype seen = 0;
    // One lambda serves all five token handlers.
    auto token = [&](const QString &t) { seen += t.size(); };
    parser.OnText = token;
    parser.OnBlock = token;
    parser.OnComment = token;
    parser.OnScript = token;
    parser.OnDTDTag = token;
    parser.OnTag = [&](const QString &name, const QStringList &attributes) { seen += name.size() + attributes.size(); };
    // Counts each error and leaves the bool argument unchanged.
    parser.OnError = [&](int, qsizetype, bool &) { ++seen; };
    for (auto _ : state) {
        parser.Parse();
        benchmark::DoNotOptimize(seen);
    }
    state.SetBytesProcessed(state.iterations() * page().size());
}
BENCHMARK(BM_ParseWithAllHandlers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
