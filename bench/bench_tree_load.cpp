// Loading a 10,000-node contents tree from its description file (goal: at
// most 100 ms), against filling a plain QTreeWidget with the same nodes
// from text already split.

#include "base/Cp1251.h"
#include "views/SkTree.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

// One node of the contents tree: level is its depth, 0 to 2, caption is its shown text and link is
// the page path kept with it.
struct Line {
    int level;
    QString caption, link;
};

// 100 chapters of 9 sections of 10 pages: 10,000 nodes, three levels.
QList<Line> generate() {
    QList<Line> lines;
    for (int c = 0; c < 100; ++c) {
        lines.append({0, QStringLiteral("Глава %1").arg(c), QStringLiteral("ch%1\\index.htm").arg(c)});
        for (int s = 0; s < 9; ++s) {
            lines.append({1, QStringLiteral("Раздел %1.%2").arg(c).arg(s), QStringLiteral("ch%1\\s%2.htm").arg(c).arg(s)});
            for (int p = 0; p < 10; ++p)
                lines.append({2, QStringLiteral("Страница %1.%2.%3").arg(c).arg(s).arg(p),
                              QStringLiteral("ch%1\\s%2p%3.htm").arg(c).arg(s).arg(p)});
        }
    }
    return lines;
}

// Each node becomes one line of the description: as many tabs as its level, then caption;link and
// CR LF. For example, the first page gives two tabs, then "Страница 0.0.0;ch0\s0p0.htm".
QString descriptionText(const QList<Line> &lines) {
    QString text;
    for (const Line &line : lines)
        text += QString(line.level, QLatin1Char('\t')) + line.caption + QLatin1Char(';') + line.link + QStringLiteral("\r\n");
    return text;
}

// Writes the description once, through Cp1251::encode, into a temporary directory. It aborts if
// the file cannot be opened, since every benchmark needs it.
struct Fixture {
    QTemporaryDir dir;
    QString file;
    QList<Line> lines = generate();
    Fixture() {
        file = dir.path() + QStringLiteral("/toc.txt");
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly)) std::abort();
        out.write(Cp1251::encode(descriptionText(lines)));
    }
};

// A function-local static, so generation and the file write happen on the first call only, outside
// the timed loops, and both benchmarks share them.
Fixture &fixture() {
    static Fixture f;
    return f;
}

void BM_TreeLoadDescription(benchmark::State &state) {
    Fixture &f = fixture();
    TSkTree tree;
    tree.resize(300, 600);
    // The same tree loads the same file again on every round, so each timing covers whatever
    // LoadDescription does to an already filled tree.
    for (auto _ : state) {
        tree.LoadDescription(f.file);
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
    // The check runs after the timed loop, so it costs nothing in the results; 10,000 is the count
    // that generate produces.
    if (tree.Nodes.size() != 10000) state.SkipWithError("wrong node count");
    state.counters["nodes"] = double(tree.Nodes.size());
}
BENCHMARK(BM_TreeLoadDescription)->Unit(benchmark::kMillisecond);

// Baseline: the same nodes put into a plain tree widget, parents known.
void BM_PlainTreeWidgetFill(benchmark::State &state) {
    Fixture &f = fixture();
    QTreeWidget tree;
    tree.resize(300, 600);
    for (auto _ : state) {
        // Emptied each round, so every fill starts from the same state.
        tree.clear();
        QList<QTreeWidgetItem *> roots;
        // last[k] is the latest item at level k, and a level-n line hangs under last[n - 1]. This
        // works only because generate emits each parent before its children; the roots go in with
        // one call at the end.
        QTreeWidgetItem *last[3] = {};
        for (const Line &line : f.lines) {
            QTreeWidgetItem *item = line.level ? new QTreeWidgetItem(last[line.level - 1]) : new QTreeWidgetItem();
            item->setText(0, line.caption);
            item->setData(0, Qt::UserRole, line.link);
            if (!line.level) roots.append(item);
            last[line.level] = item;
        }
        tree.addTopLevelItems(roots);
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
}
BENCHMARK(BM_PlainTreeWidgetFill)->Unit(benchmark::kMillisecond);

}  // namespace
