// The full-text search on a generated book of 10,000 pages (about 100 MB of
// Windows-1251 HTML: Cyrillic text, markup, tables, references, scripts and
// comments) and on the sample manual:
// - building the index (once per book), against the HTML's size;
// - a worst-case query (a word on one page only, and a word on none), next
//   to the page-by-page walk and a bare memmem over the same extracted text.
//
// bench_search --dump DIR writes the generated pages to DIR and exits, for
// comparisons with command-line search tools (bench/search_vs_rg.sh).

#include "archive/Cp1251.h"
#include "archive/PathUtils.h"
#include "search/SearchIndex.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstring>
#include <iostream>

namespace {

constexpr int kPages = 10000;
// On one page only, and on none.
const QString kRareWord = QStringLiteral("зюйдвестка");
const QString kMissWord = QStringLiteral("щупальцеобразный");

// Pseudo-words from Cyrillic syllables: a long tail of rare words, as a real
// vocabulary has, with the common short ones repeated often.
QList<QByteArray> vocabulary(QRandomGenerator &rng) {
    static const char *const syllables[] = {"ра", "то", "ме", "ни", "ко", "ло", "ва", "ст", "пр", "ди", "га", "ру",
                                            "же", "ны", "ть", "ся", "ом", "ой", "ка", "за"};
    QList<QByteArray> words;
    for (const char *common : {"и", "в", "на", "не", "с", "по", "для", "при", "Тормоз", "Масло", "двигатель"})
        words.append(Cp1251::encode(QString::fromUtf8(common)));
    for (int i = 0; i < 3000; ++i) {
        QString word;
        const int n = 2 + rng.bounded(4);
        for (int s = 0; s < n; ++s) word += QString::fromUtf8(syllables[rng.bounded(20)]);
        if (rng.bounded(10) == 0) word[0] = word[0].toUpper();
        words.append(Cp1251::encode(word));
    }
    return words;
}

struct Book {
    QList<SearchPage> pages;
    QList<QByteArray> html;
    qsizetype htmlBytes = 0;
    SearchPageLoader loader() const {
        return [this](const QString &file) -> std::optional<QByteArray> {
            return html.at(file.mid(6, file.size() - 10).toInt());  // "pages\N.htm"
        };
    }
};

QByteArray generatePage(QRandomGenerator &rng, const QList<QByteArray> &words, int number) {
    const auto word = [&]() -> const QByteArray & {
        // Common words half the time, the long tail otherwise.
        return rng.bounded(2) ? words.at(rng.bounded(11)) : words.at(11 + rng.bounded(int(words.size()) - 11));
    };
    const auto sentence = [&](QByteArray &out, int count) {
        for (int i = 0; i < count; ++i) {
            if (i) out += rng.bounded(12) == 0 ? QByteArray("\r\n") : QByteArray(" ");
            if (rng.bounded(40) == 0) out += "&nbsp;";
            out += word();
        }
        out += '.';
    };
    QByteArray page;
    page.reserve(11000);
    page += "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html><head><title>";
    sentence(page, 4);
    page += "</title>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"
            "<link rel=\"stylesheet\" href=\"..\\css\\main.css\">\r\n"
            "<script language=\"JavaScript\">function go(a){ if (a<1) return; window.open('x.htm'); }</script>\r\n"
            "</head>\r\n<body bgcolor=\"#FFFFFF\">\r\n<h1>";
    sentence(page, 5);
    page += "</h1>\r\n";
    while (page.size() < 9500) {
        switch (rng.bounded(6)) {
        case 0:
            page += "<table width=\"100%\" border=\"1\" cellpadding=\"2\">\r\n";
            for (int r = 0; r < 3; ++r) {
                page += "<tr><td class=\"cell\">";
                sentence(page, 2);
                page += "</td><td align=\"right\">";
                page += QByteArray::number(rng.bounded(1000)) + " &plusmn; " + QByteArray::number(rng.bounded(10));
                page += "</td></tr>\r\n";
            }
            page += "</table>\r\n";
            break;
        case 1:
            page += "<p>";
            sentence(page, 6);
            page += " <a href=\"p" + QByteArray::number(rng.bounded(kPages)) + ".htm\">";
            sentence(page, 2);
            page += "</a> <b>";
            sentence(page, 1);
            page += "</b> ";
            sentence(page, 8);
            page += "</p>\r\n";
            break;
        case 2:
            page += "<!-- ";
            sentence(page, 4);
            page += " -->\r\n<img src=\"..\\img\\fig" + QByteArray::number(rng.bounded(500)) +
                    ".gif\" width=\"320\" height=\"200\" alt=\"";
            sentence(page, 2);
            page += "\">\r\n";
            break;
        default:
            page += "<p class=\"text\">";
            sentence(page, 25 + rng.bounded(20));
            page += " &laquo;";
            sentence(page, 2);
            page += "&raquo;</p>\r\n";
            break;
        }
    }
    if (number == kPages / 2) page += "<p>" + Cp1251::encode(QStringLiteral("Надень ЗЮЙДВЕСТКУ и зюйдвестка")) + "</p>\r\n";
    page += "</body></html>\r\n";
    return page;
}

const Book &generatedBook() {
    static const Book book = [] {
        QRandomGenerator rng(2024);
        const QList<QByteArray> words = vocabulary(rng);
        Book b;
        for (int i = 0; i < kPages; ++i) {
            b.pages.append({QStringLiteral("pages\\%1.htm").arg(i), QStringLiteral("Страница %1").arg(i)});
            b.html.append(generatePage(rng, words, i));
            b.htmlBytes += b.html.last().size();
        }
        return b;
    }();
    return book;
}

const SearchIndex &generatedIndex() {
    static const SearchIndex index = [] {
        SearchIndex i;
        i.build(generatedBook().pages, generatedBook().loader());
        return i;
    }();
    return index;
}

void BM_BuildIndex(benchmark::State &state) {
    const Book &book = generatedBook();
    const SearchPageLoader load = book.loader();
    SearchIndex index;
    for (auto _ : state) {
        SearchBuildOptions options;
        options.threads = int(state.range(0));
        index.build(book.pages, load, options);
        benchmark::DoNotOptimize(index.textBytes());
    }
    state.SetBytesProcessed(state.iterations() * book.htmlBytes);
    state.counters["html_MB"] = double(book.htmlBytes) / 1e6;
    state.counters["text_MB"] = double(index.textBytes()) / 1e6;
    state.counters["text_per_html"] = double(index.textBytes()) / double(book.htmlBytes);
}
BENCHMARK(BM_BuildIndex)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void setTextCounters(benchmark::State &state, const SearchIndex &index) {
    state.SetBytesProcessed(state.iterations() * index.textBytes());
    state.counters["text_MB"] = double(index.textBytes()) / 1e6;
}

void BM_Query(benchmark::State &state) {
    const SearchIndex &index = generatedIndex();
    const QString query = state.range(0) ? kRareWord : kMissWord;
    qsizetype hits = 0;
    for (auto _ : state) hits = index.find(query).size();
    if (hits != (state.range(0) ? 1 : 0)) state.SkipWithError("wrong hit count");
    setTextCounters(state, index);
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_Query)->ArgName("rare")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Baseline: memmem alone over the same single-byte text, for the same word.
void BM_BareMemmem(benchmark::State &state) {
    const SearchIndex &index = generatedIndex();
    const QByteArray needle = Cp1251::encode((state.range(0) ? kRareWord : kMissWord).toLower());
    const QByteArray &text = index.narrowText();
    // Every occurrence, to the end of the text, as a query must look.
    const char *const end = text.constData() + text.size();
    for (auto _ : state) {
        int count = 0;
        for (const char *from = text.constData(); from < end; ++count) {
            const void *hit = memmem(from, size_t(end - from), needle.constData(), size_t(needle.size()));
            if (!hit) break;
            from = static_cast<const char *>(hit) + 1;
        }
        benchmark::DoNotOptimize(count);
    }
    setTextCounters(state, index);
}
BENCHMARK(BM_BareMemmem)->ArgName("rare")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Baseline: every page parsed again for the query.
void BM_PageWalk(benchmark::State &state) {
    const Book &book = generatedBook();
    const QString query = state.range(0) ? kRareWord : kMissWord;
    qsizetype hits = 0;
    for (auto _ : state) hits = findByWalk(book.pages, book.loader(), query).size();
    if (hits != (state.range(0) ? 1 : 0)) state.SkipWithError("wrong hit count");
    state.SetBytesProcessed(state.iterations() * book.htmlBytes);
}
BENCHMARK(BM_PageWalk)->ArgName("rare")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The sample manual's loose pages.
struct SampleBook {
    QList<SearchPage> pages;
    QHash<QString, QByteArray> files;
    SearchPageLoader loader() const {
        return [this](const QString &file) { return std::optional<QByteArray>(files.value(file)); };
    }
};

const SampleBook &sampleBook() {
    static const SampleBook book = [] {
        SampleBook b;
        // The sources lie beside this file's folder.
        const QString folder = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + "/../sample/manual/";
        QFile ind(folder + "file.ind");
        if (ind.open(QIODevice::ReadOnly)) b.pages = ReadIndexFile(ind.readAll());
        for (const SearchPage &page : b.pages) {
            QFile f(toNativePath(folder + page.file));
            if (f.open(QIODevice::ReadOnly)) b.files.insert(page.file, f.readAll());
        }
        return b;
    }();
    return book;
}

void BM_SampleBuild(benchmark::State &state) {
    const SampleBook &book = sampleBook();
    SearchIndex index;
    SearchBuildOptions options;
    options.threads = 1;
    for (auto _ : state) index.build(book.pages, book.loader(), options);
    qsizetype htmlBytes = 0;
    for (const QByteArray &bytes : book.files) htmlBytes += bytes.size();
    state.counters["pages"] = double(book.pages.size());
    state.counters["text_per_html"] = double(index.textBytes()) / double(htmlBytes);
    state.counters["text_bytes"] = double(index.textBytes());
}
BENCHMARK(BM_SampleBuild)->Unit(benchmark::kMicrosecond);

void BM_SampleQuery(benchmark::State &state) {
    const SampleBook &book = sampleBook();
    static const SearchIndex index = [&] {
        SearchIndex i;
        i.build(book.pages, book.loader());
        return i;
    }();
    for (auto _ : state) benchmark::DoNotOptimize(index.find(kMissWord));
}
BENCHMARK(BM_SampleQuery)->Unit(benchmark::kMicrosecond);

void BM_SampleWalk(benchmark::State &state) {
    const SampleBook &book = sampleBook();
    for (auto _ : state) benchmark::DoNotOptimize(findByWalk(book.pages, book.loader(), kMissWord));
}
BENCHMARK(BM_SampleWalk)->Unit(benchmark::kMicrosecond);

// Writes the generated pages as files, for tools that search folders.
int dump(const QString &folder) {
    const Book &book = generatedBook();
    QDir().mkpath(folder);
    for (int i = 0; i < book.html.size(); ++i) {
        QFile f(QStringLiteral("%1/%2.htm").arg(folder).arg(i));
        if (!f.open(QIODevice::WriteOnly) || f.write(book.html.at(i)) != book.html.at(i).size()) {
            std::cerr << "cannot write " << f.fileName().toStdString() << '\n';
            return 1;
        }
    }
    std::cout << book.html.size() << " pages, " << book.htmlBytes << " bytes\n";
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], "--dump") == 0) return dump(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
