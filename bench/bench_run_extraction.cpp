// A page's text runs for the search index, on the generated 10,000-page book
// (about 100 MB of Windows-1251 HTML), on one thread unless said:
// - the byte-level walk ExtractPageRuns takes for Windows-1251 pages, and
//   the same on two threads taking pages in turn as the index build does;
// - the parser-based reference it must equal (the baseline);
// - a bare walk from '<' to '<' with memchr, the floor for any extractor
//   that has to look at every byte.

#include "search/RunExtraction.h"

#include "support/SearchCorpus.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

template <void (*extract)(const QByteArray &, PageRuns &)>
void extractBook(benchmark::State &state) {
    const Book &book = generatedBook();
    PageRuns runs;
    qsizetype textBytes = 0;
    for (auto _ : state) {
        textBytes = 0;
        for (const QByteArray &page : book.html) {
            extract(page, runs);
            textBytes += runs.narrow.size() + runs.wide.size();
        }
        benchmark::DoNotOptimize(textBytes);
    }
    state.SetBytesProcessed(state.iterations() * book.htmlBytes);
    state.counters["html_MB"] = double(book.htmlBytes) / 1e6;
    state.counters["runs_MB"] = double(textBytes) / 1e6;
}

void BM_ExtractFast(benchmark::State &state) { extractBook<ExtractPageRuns>(state); }
BENCHMARK(BM_ExtractFast)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExtractFastThreads(benchmark::State &state) {
    const Book &book = generatedBook();
    const int threads = int(state.range(0));
    std::vector<PageRuns> runs(book.html.size());
    for (auto _ : state) {
        std::atomic_int next{0};
        const auto work = [&] {
            for (int i = next++; i < int(book.html.size()); i = next++) ExtractPageRuns(book.html.at(i), runs[i]);
        };
        std::vector<std::thread> pool;
        for (int t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
        for (std::thread &t : pool) t.join();
        benchmark::DoNotOptimize(runs.data());
    }
    state.SetBytesProcessed(state.iterations() * book.htmlBytes);
}
BENCHMARK(BM_ExtractFastThreads)->ArgName("threads")->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExtractReference(benchmark::State &state) { extractBook<ExtractPageRunsReference>(state); }
BENCHMARK(BM_ExtractReference)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_BareTagWalk(benchmark::State &state) {
    const Book &book = generatedBook();
    qsizetype tags = 0;
    for (auto _ : state) {
        tags = 0;
        for (const QByteArray &page : book.html) {
            const char *p = page.constData();
            const char *const end = p + page.size();
            while ((p = static_cast<const char *>(std::memchr(p, '<', size_t(end - p))))) {
                ++tags;
                ++p;
            }
        }
        benchmark::DoNotOptimize(tags);
    }
    state.SetBytesProcessed(state.iterations() * book.htmlBytes);
    state.counters["tags"] = double(tags);
}
BENCHMARK(BM_BareTagWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
