// The full-text search on a generated book of 10,000 pages (about 100 MB of
// Windows-1251 HTML: Cyrillic text, markup, tables, references, scripts and
// comments) and on the sample manual:
// - building the index (once per book), against the HTML's size;
// - building it for one 50 MB page: the memory held against the page's size;
// - a worst-case query (a word on one page only, and a word on none), next
//   to the page-by-page walk and a bare memmem over the same buffer (the
//   coded text of the book, the plain runs of the sample; and, for
//   comparison, over the book's plain folded text);
// - on small books, the plain and the coded form side by side.
//
// bench_search --dump DIR writes the generated pages to DIR and exits, for
// comparisons with command-line search tools (bench/search_vs_rg.sh).

#include "base/Cp1251.h"
#include "base/PathUtils.h"
#include "search/RunExtraction.h"
#include "search/SearchIndex.h"
#include "search/WordCodedCode.h"

#include "support/SearchCorpus.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cmath>
#include <cstring>
#include <iostream>

namespace {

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
    state.counters["stream_MB"] = double(index.codedText().stream().size()) / 1e6;
    state.counters["words"] = double(index.codedText().dictionary().wordCount());
}
BENCHMARK(BM_BuildIndex)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The process's resident memory now (VmRSS) or at its peak since the last
// reset (VmHWM), in bytes (Linux; 0 elsewhere). Writing 5 to clear_refs
// starts the peak anew.
void resetPeakResident() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}
qint64 residentField(const QByteArray &field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').front().toLongLong() * 1024;
    return 0;
}

// One page of the generated book's prose as large as the argument (in MB):
// the memory the build holds for it, by its own tally and as the system
// sees it, against the page's size.
void BM_BuildOneLargePage(benchmark::State &state) {
    const qsizetype wanted = state.range(0) << 20;
    QByteArray page = "<html><body>\r\n";
    for (const SearchPage &entry : generatedBook().pages) {
        const std::optional<QByteArray> bytes = generatedBook().loader()(entry.file);
        const qsizetype body = bytes->indexOf("<body>");
        page += bytes->mid(body < 0 ? 0 : body + 6);
        if (page.size() >= wanted) break;
    }
    while (page.size() < wanted) page += page.left(wanted - page.size());
    const QList<SearchPage> pages = {{QStringLiteral("big.htm"), QStringLiteral("Big")}};
    const SearchPageLoader load = [&page](const QString &) { return std::optional<QByteArray>(page); };
    SearchIndex index;
    qint64 rss = 0, before = 0;
    for (auto _ : state) {
        index = SearchIndex();
        before = residentField("VmRSS:");
        resetPeakResident();
        index.build(pages, load);
        rss = residentField("VmHWM:");
    }
    state.SetBytesProcessed(state.iterations() * page.size());
    state.counters["page_MB"] = double(page.size()) / 1e6;
    state.counters["text_MB"] = double(index.textBytes()) / 1e6;
    state.counters["held_peak_MB"] = double(index.peakHeldBytes()) / 1e6;
    state.counters["held_per_page"] = double(index.peakHeldBytes()) / double(page.size());
    // The peak less what the process held before (the page and the book).
    state.counters["rss_build_MB"] = double(rss - before) / 1e6;
    state.counters["rss_build_per_page"] = double(rss - before) / double(page.size());
}
BENCHMARK(BM_BuildOneLargePage)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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

// Pieces of words rather than words: each matches many of the rare word
// forms, so the coded text is walked once with a table of them instead of
// being searched for each codeword.
void BM_QueryFragment(benchmark::State &state) {
    static const QString fragments[] = {QStringLiteral("рато"), QStringLiteral("ратоме"), QStringLiteral("ратомени")};
    const SearchIndex &index = generatedIndex();
    const QString &query = fragments[state.range(0)];
    qsizetype hits = 0;
    for (auto _ : state) hits = index.find(query).size();
    setTextCounters(state, index);
    state.counters["hits"] = double(hits);
    state.counters["words"] =
        double(index.codedText().dictionary().find(query, WordDictionary::Match::Contains).size());
}
BENCHMARK(BM_QueryFragment)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Every occurrence of needle in text, to the end, as a query must look.
int countAll(const QByteArray &text, const QByteArray &needle) {
    const char *const end = text.constData() + text.size();
    int count = 0;
    for (const char *from = text.constData(); from < end; ++count) {
        const void *hit = memmem(from, size_t(end - from), needle.constData(), size_t(needle.size()));
        if (!hit) break;
        from = static_cast<const char *>(hit) + 1;
    }
    return count;
}

// The codeword of the word, or with no word one no page holds (one rank
// past the dictionary).
QByteArray needleFor(const WordCodedText &text, const QString &word) {
    return word.isEmpty() ? WordCode::codeword(text.dictionary().wordCount() + 1) : text.codewordOf(word);
}

// Baseline: memmem alone over the same coded text, for the rare word's
// codeword, or for a codeword no page holds (one rank past the dictionary).
void BM_BareMemmem(benchmark::State &state) {
    const WordCodedText &text = generatedIndex().codedText();
    const QByteArray needle = needleFor(text, state.range(0) ? kRareWord.toLower() : QString());
    if (needle.isEmpty()) state.SkipWithError("no codeword");
    for (auto _ : state) benchmark::DoNotOptimize(countAll(text.stream(), needle));
    setTextCounters(state, generatedIndex());
    state.counters["stream_MB"] = double(text.stream().size()) / 1e6;
}
BENCHMARK(BM_BareMemmem)->ArgName("rare")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// For comparison: memmem over the plain folded text (every page's
// single-byte runs, as the extractor gives them), which the index does not keep.
void BM_PlainMemmem(benchmark::State &state) {
    static const QByteArray plain = [] {
        QByteArray all;
        PageRuns runs;
        for (const QByteArray &page : generatedBook().html) {
            ExtractPageRuns(page, runs);
            all += runs.narrow;
        }
        return all;
    }();
    const QByteArray needle = Cp1251::encode((state.range(0) ? kRareWord : kMissWord).toLower());
    for (auto _ : state) benchmark::DoNotOptimize(countAll(plain, needle));
    state.SetBytesProcessed(state.iterations() * plain.size());
    state.counters["plain_MB"] = double(plain.size()) / 1e6;
}
BENCHMARK(BM_PlainMemmem)->ArgName("rare")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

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

// The first pages of the generated book kept in each form, to show where
// the coded form starts to pay for its dictionary: the memory of each per
// byte of HTML, and the time to build.
void BM_SmallBook(benchmark::State &state) {
    const Book &book = generatedBook();
    const int pages = int(state.range(0));
    const bool plain = state.range(1);
    const QList<SearchPage> first = book.pages.first(pages);
    qsizetype htmlBytes = 0;
    for (int i = 0; i < pages; ++i) htmlBytes += book.html.at(i).size();
    SearchBuildOptions options;
    options.threads = 1;
    options.plainUpTo = plain ? htmlBytes : -1;
    SearchIndex index;
    for (auto _ : state) index.build(first, book.loader(), options);
    state.counters["html_KB"] = double(htmlBytes) / 1e3;
    state.counters["text_per_html"] = double(index.textBytes()) / double(htmlBytes);
}
BENCHMARK(BM_SmallBook)
    ->ArgNames({"pages", "plain"})
    ->ArgsProduct({{4, 16, 64, 256}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

// The sample manual's loose pages.
struct SampleBook {
    QList<SearchPage> pages;
    QHash<QString, QByteArray> files;
    SearchPageLoader loader() const {
        return [this](const QString &file) { return std::optional<QByteArray>(files.value(file)); };
    }
    qsizetype htmlBytes() const {
        qsizetype bytes = 0;
        for (const QByteArray &page : files) bytes += page.size();
        return bytes;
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
    state.counters["pages"] = double(book.pages.size());
    state.counters["plain"] = index.isPlain();
    state.counters["text_per_html"] = double(index.textBytes()) / double(book.htmlBytes());
    state.counters["text_bytes"] = double(index.textBytes());
}
BENCHMARK(BM_SampleBuild)->Unit(benchmark::kMicrosecond);

const SearchIndex &sampleIndex() {
    static const SearchIndex index = [] {
        SearchIndex i;
        i.build(sampleBook().pages, sampleBook().loader());
        return i;
    }();
    return index;
}

// A word on one page of the sample, and the word on none.
const QString kSampleRareWord = QStringLiteral("механиков");

void BM_SampleQuery(benchmark::State &state) {
    const QString &query = state.range(0) ? kSampleRareWord : kMissWord;
    qsizetype hits = 0;
    for (auto _ : state) hits = sampleIndex().find(query).size();
    if (hits != (state.range(0) ? 1 : 0)) state.SkipWithError("wrong hit count");
}
BENCHMARK(BM_SampleQuery)->ArgName("rare")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Baseline: memmem alone over the same buffer: the sample's plain runs
// (the sample is small enough to keep them plain), for the rare word and
// for the word on no page.
void BM_SampleMemmem(benchmark::State &state) {
    const SearchIndex &index = sampleIndex();
    if (!index.isPlain()) state.SkipWithError("the sample is word-coded");
    const QByteArray &text = index.plainText().narrow();
    const QByteArray needle = Cp1251::encode((state.range(0) ? kSampleRareWord : kMissWord).toLower());
    for (auto _ : state) benchmark::DoNotOptimize(countAll(text, needle));
    state.counters["text_bytes"] = double(text.size());
}
BENCHMARK(BM_SampleMemmem)->ArgName("rare")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// What a buffer a quarter of the sample's HTML would cost: the least any
// code of one byte at a time could take (the text's order-0 entropy), the
// sample's plain runs through zlib at its best level, and the time to
// inflate them again, which a query would have to pay.
void BM_SampleDeflated(benchmark::State &state) {
    const QByteArray &text = sampleIndex().plainText().narrow();
    const QByteArray deflated = qCompress(text, 9);
    for (auto _ : state) benchmark::DoNotOptimize(qUncompress(deflated));
    const double html = double(sampleBook().htmlBytes());
    double counts[256] = {};
    for (char c : text) ++counts[uchar(c)];
    double bits = 0;
    for (double count : counts)
        if (count > 0) bits -= count * std::log2(count / double(text.size()));
    state.counters["order0_per_html"] = bits / 8 / html;
    state.counters["deflated_per_html"] = double(deflated.size()) / html;
    state.counters["deflated_bytes"] = double(deflated.size());
}
BENCHMARK(BM_SampleDeflated)->Unit(benchmark::kMicrosecond);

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
