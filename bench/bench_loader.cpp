// Building a window from a structure file of 1,000 objects (panels nested in
// panels, buttons, labels), against creating the same 1,000 widgets directly
// in code: the difference is what reading and interpreting the file costs.

#include "interpreter/SkForm.h"
#include "interpreter/SkStract.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

constexpr int kOuterPanels = 50;
constexpr int kButtonsPerPanel = 9;
constexpr int kLabelsPerPanel = 9;
// Per outer panel: itself, one inner panel, its buttons and labels.
constexpr int kObjects = kOuterPanels * (2 + kButtonsPerPanel + kLabelsPerPanel);
// 50 × (2 + 9 + 9) = 1000; changing one count alone breaks the build.
static_assert(kObjects == 1000);

QByteArray generatedStructure() {
    QByteArray text = "[main]\r\ntype=form\r\ncaption=Loader\r\nwidth=1024\r\nheight=768\r\n";
    // Each outer panel is written before its inner panel, and the inner before the buttons and
    // labels that name it as master.
    for (int p = 0; p < kOuterPanels; ++p) {
        // A grid of five columns with 4-pixel gaps: p = 7 gives left 408, top 154.
        text += QStringLiteral("\r\n[outer%1]\r\ntype=panel\r\nleft=%2\r\ntop=%3\r\nwidth=200\r\nheight=150\r\n")
                    .arg(p).arg(p % 5 * 204).arg(p / 5 * 154).toLatin1();
        text += QStringLiteral("\r\n[inner%1]\r\ntype=panel\r\nmaster=outer%1\r\nalign=client\r\n").arg(p).toLatin1();
        for (int b = 0; b < kButtonsPerPanel; ++b)
            text += QStringLiteral("\r\n[but%1_%2]\r\ntype=button\r\nmaster=inner%1\r\nleft=%3\r\ntop=4\r\n"
                                   "width=20\r\nheight=20\r\ncaption=B%2\r\naction=test*%1*%2\r\n")
                        .arg(p).arg(b).arg(4 + b * 21).toLatin1();
        for (int l = 0; l < kLabelsPerPanel; ++l)
            text += QStringLiteral("\r\n[lab%1_%2]\r\ntype=label\r\nmaster=inner%1\r\nleft=%3\r\ntop=40\r\ncaption=L%2\r\n")
                        .arg(p).arg(l).arg(4 + l * 21).toLatin1();
    }
    return text;
}

void BM_LoadStructureFile(benchmark::State &state) {
    // The file is written once outside the timed loop; the folder goes when the function returns.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("struct_bench.txt"));
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(generatedStructure());
    out.close();
    for (auto _ : state) {
        // New form and structure each round, so every round loads from scratch and the deletes are
        // timed too.
        auto *form = new TfrmFORM;
        auto *stract = new TSkStract(form, file);
        const bool loaded = stract->LoadStructure();
        // Stops on a partial load rather than timing it.
        if (!loaded || stract->Objects.size() != kObjects) {
            state.SkipWithError("the generated file did not load whole");
            delete stract;
            delete form;
            break;
        }
        delete stract;
        delete form;
    }
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_LoadStructureFile)->Unit(benchmark::kMillisecond);

// Baseline: the same tree of widgets with the same geometry and texts.
void BM_CreateWidgetsDirectly(benchmark::State &state) {
    for (auto _ : state) {
        // Mirrors the file: the inner frame takes the outer's rect in place of align=client, and
        // labels are only moved.
        auto *window = new QWidget;
        window->resize(1024, 768);
        int created = 0;
        for (int p = 0; p < kOuterPanels; ++p) {
            auto *outer = new QFrame(window);
            outer->setObjectName(QStringLiteral("outer%1").arg(p));
            outer->setGeometry(p % 5 * 204, p / 5 * 154, 200, 150);
            auto *inner = new QFrame(outer);
            inner->setObjectName(QStringLiteral("inner%1").arg(p));
            inner->setGeometry(outer->rect());
            created += 2;
            for (int b = 0; b < kButtonsPerPanel; ++b) {
                auto *button = new QPushButton(QStringLiteral("B%1").arg(b), inner);
                button->setObjectName(QStringLiteral("but%1_%2").arg(p).arg(b));
                button->setGeometry(4 + b * 21, 4, 20, 20);
                ++created;
            }
            for (int l = 0; l < kLabelsPerPanel; ++l) {
                auto *label = new QLabel(QStringLiteral("L%1").arg(l), inner);
                label->setObjectName(QStringLiteral("lab%1_%2").arg(p).arg(l));
                label->move(4 + l * 21, 40);
                ++created;
            }
        }
        benchmark::DoNotOptimize(created);
        // Deleting the window deletes every child widget with it.
        delete window;
    }
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_CreateWidgetsDirectly)->Unit(benchmark::kMillisecond);

}  // namespace
