// Diagram data files come from the manual's author. Input: a data file's
// bytes. Every bar comes from a line with "=", no value is NaN or infinite,
// and the maximum is the largest value or 0.

#include "text/DiagramData.h"
#include "text/ListFile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

static void require(bool condition) {
    if (!condition) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QStringList lines = ListFileLines(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QList<DiagramBar> bars = ParseDiagramLines(lines);
    require(bars.size() <= lines.size());
    double largest = 0;
    for (const DiagramBar &bar : bars) {
        require(std::isfinite(bar.value));
        require(!bar.caption.contains(u'\r') && !bar.caption.contains(u'\n'));
        largest = std::max(largest, bar.value);
        require(!DiagramNumber(bar.value, u',').isEmpty());
    }
    require(DiagramMaximum(bars) == largest);
    return 0;
}
