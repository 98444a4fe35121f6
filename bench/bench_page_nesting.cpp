// Nested pages given to the platform's HTML parser: bounding the nesting and
// then parsing and laying out the page, against parsing and laying out the
// page as it is. The baseline runs only where it ends within seconds
// (5,000 levels; 12 tables); the bounded runs go to 100,000 levels.
// Flat shapes likewise: many pictures in one paragraph, style elements,
// sibling tables and lists, and one list of many items, bounded and not.

#include "text/PageNesting.h"

#include <benchmark/benchmark.h>

#include <QTextDocument>

namespace {

struct Shape {
    const char *open;
    const char *close;
};
constexpr Shape kShapes[] = {
    {"<div>", "</div>"},
    {"<b>", "</b>"},
    {"<ul><li>", "</li></ul>"},
    {"<table><tr><td>", "</td></tr></table>"},
};

QString nestedPage(const Shape &shape, int levels) {
    return QStringLiteral("<html><body>") + QString::fromLatin1(shape.open).repeated(levels) +
           QStringLiteral("the end") + QString::fromLatin1(shape.close).repeated(levels) +
           QStringLiteral("</body></html>");
}

void parseAndLayOut(const QString &html) {
    QTextDocument document;
    document.setTextWidth(800);
    document.setHtml(html);
    benchmark::DoNotOptimize(document.size());
}

void BM_BoundedNestedPage(benchmark::State &state) {
    const QString html = nestedPage(kShapes[state.range(0)], int(state.range(1)));
    for (auto _ : state) parseAndLayOut(BoundPageNesting(html));
    state.SetLabel(kShapes[state.range(0)].open);
}
BENCHMARK(BM_BoundedNestedPage)
    ->ArgsProduct({{0, 1, 2, 3}, {5000, 100000}})
    ->Unit(benchmark::kMillisecond);

// The baseline: the page as it is. Tables nest only 12 deep here, as their
// layout time doubles with each level.
void BM_UnboundedNestedPage(benchmark::State &state) {
    const QString html = nestedPage(kShapes[state.range(0)], int(state.range(1)));
    for (auto _ : state) parseAndLayOut(html);
    state.SetLabel(kShapes[state.range(0)].open);
}
BENCHMARK(BM_UnboundedNestedPage)
    ->Args({0, 5000})
    ->Args({1, 5000})
    ->Args({2, 5000})
    ->Args({3, 12})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

struct FlatShape {
    const char *lead;
    const char *piece;
    int times;
};
constexpr FlatShape kFlatShapes[] = {
    {"<p>", "<img/>", 10000},
    {"", "<style>p { color: red }</style>", 5000},
    {"", "<table><tr><td>x</td></tr></table>", 100000},
    {"", "<ul><li>x</li></ul>", 100000},
    {"<ul>", "<li>x", 20000},
};

QString flatPage(const FlatShape &shape) {
    return QStringLiteral("<html><body>") + QLatin1String(shape.lead) +
           QString::fromLatin1(shape.piece).repeated(shape.times) + QStringLiteral("the end</body></html>");
}

void BM_BoundedFlatPage(benchmark::State &state) {
    const FlatShape &shape = kFlatShapes[state.range(0)];
    const QString html = flatPage(shape);
    for (auto _ : state) parseAndLayOut(BoundPageNesting(html));
    state.SetLabel(QStringLiteral("%1 x %2").arg(shape.times).arg(QLatin1String(shape.piece)).toStdString());
}
BENCHMARK(BM_BoundedFlatPage)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The baseline: each flat page as it is, once (pictures and list items take
// some seconds each).
void BM_UnboundedFlatPage(benchmark::State &state) {
    const FlatShape &shape = kFlatShapes[state.range(0)];
    const QString html = flatPage(shape);
    for (auto _ : state) parseAndLayOut(html);
    state.SetLabel(QStringLiteral("%1 x %2").arg(shape.times).arg(QLatin1String(shape.piece)).toStdString());
}
BENCHMARK(BM_UnboundedFlatPage)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The bound alone on a usual page it leaves as it is: the cost every page pays.
void BM_BoundUsualPage(benchmark::State &state) {
    QString page = QStringLiteral("<html><head><title>Page</title></head><body>");
    while (page.size() < 1024 * 1024)
        page += QStringLiteral("<h3>Section</h3><p>Check the track tension and the <b>oil level</b>.<br>"
                               "<table><tr><td>Unit</td><td><a href=\"p.htm\">Norm</a></td></tr></table>");
    for (auto _ : state) benchmark::DoNotOptimize(BoundPageNesting(page));
    state.SetBytesProcessed(state.iterations() * page.size() * 2);
}
BENCHMARK(BM_BoundUsualPage)->Unit(benchmark::kMillisecond);

}  // namespace
