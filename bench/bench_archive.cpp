// The archive with 100,000 members: how long opening takes, and member
// lookups through the name index against a linear search from the end of
// the directory (the baseline: what a plain list of entries would cost).

#include "archive/Archive.h"
#include "archive/ArchiveWriter.h"
#include "base/Cp1251.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kMembers = 100000;

QString memberName(int i) {
    return QStringLiteral("pages\\section%1\\Page%2.htm").arg(i / 1000, 3, 10, QLatin1Char('0')).arg(i, 6, 10, QLatin1Char('0'));
}

// The archive file, written once for the whole program.
const QString &archivePath() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.path() + QStringLiteral("/interface.dat");
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        ArchiveWriter writer(out);
        for (int i = 0; i < kMembers; ++i) writer.addMember(Cp1251::encode(memberName(i).toLower()), "<p>page</p>");
        writer.finish();
        return file;
    }();
    return path;
}

// Asked names: half existing (in mixed case, "/" separators), half missing.
QStringList askedNames() {
    QRandomGenerator random(42);
    QStringList names;
    for (int i = 0; i < 1024; ++i) {
        const int n = random.bounded(kMembers);
        names << (i % 2 ? memberName(n).replace(QLatin1Char('\\'), QLatin1Char('/'))
                        : QStringLiteral("pages\\missing\\page%1.htm").arg(n));
    }
    return names;
}

void BM_OpenArchive(benchmark::State &state) {
    const QString path = archivePath();
    for (auto _ : state) {
        benchmark::DoNotOptimize(OpenArchive(path));
        state.PauseTiming();
        CloseArchive();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenArchive)->Unit(benchmark::kMillisecond);

void BM_FindMember(benchmark::State &state) {
    OpenArchive(archivePath());
    const QStringList names = askedNames();
    int i = 0, found = 0;
    for (auto _ : state) {
        found += FindMember(names[i++ & 1023]) >= 0;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
    CloseArchive();
}
BENCHMARK(BM_FindMember)->Iterations(1000000);

// Baseline: the same lower-casing and encoding, then the entries compared
// from the last to the first.
int linearFind(const QList<TData> &entries, const QString &name) {
    QString key = name.toLower();
    key.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const std::optional<QByteArray> bytes = Cp1251::encodeStrict(key);
    if (!bytes) return -1;
    for (qsizetype i = entries.size() - 1; i >= 0; --i)
        if (entries[i].Name == *bytes) return static_cast<int>(i);
    return -1;
}

void BM_LinearSearchBaseline(benchmark::State &state) {
    OpenArchive(archivePath());
    const QList<TData> &entries = *DatPack().Entries;
    const QStringList names = askedNames();
    int i = 0, found = 0;
    for (auto _ : state) {
        found += linearFind(entries, names[i++ & 1023]) >= 0;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
    CloseArchive();
}
BENCHMARK(BM_LinearSearchBaseline)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
