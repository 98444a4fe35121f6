// The nesting bound on arbitrary text, with small limits so that the fuzzer
// reaches them: the bounded page never nests deeper than the limits, bounding
// it again changes nothing, and a page within the limits comes out unchanged.

#include "text/PageNesting.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks the limits.
    const NestingLimits limits{1 + data[0] % 16, 1 + (data[0] >> 4) % 4};
    const QString html = QString::fromLatin1(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString bounded = BoundPageNesting(html, limits);
    if (PageNestingDepth(bounded) > limits.depth || PageTableNestingDepth(bounded) > limits.tables) std::abort();
    if (BoundPageNesting(bounded, limits) != bounded) std::abort();
    const bool within = PageNestingDepth(html) <= limits.depth && PageTableNestingDepth(html) <= limits.tables;
    if (within && bounded != html) std::abort();
    return 0;
}
