// The nesting bound on arbitrary text, with small limits so that the fuzzer
// reaches them: the bounded page never nests deeper than the limits nor holds
// more pictures, style elements, cells or list items than the caps, bounding
// it again changes nothing, and a page within the limits comes out unchanged.

#include "text/PageNesting.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks the limits.
    const int caps = (data[0] >> 6) + 1;
    const NestingLimits limits{1 + data[0] % 16, 1 + (data[0] >> 4) % 4, caps, caps, caps + 1, caps + 3, caps};
    const QString html = QString::fromLatin1(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const auto withinCaps = [&](const QString &page) {
        const PageElementCounts counts = CountPageElements(page);
        return counts.pictures <= limits.pictures && counts.styles <= limits.styles && counts.cells <= limits.cells &&
               counts.listItems <= limits.listItems && counts.itemsInOneList <= limits.itemsInOneList;
    };
    const QString bounded = BoundPageNesting(html, limits);
    if (PageNestingDepth(bounded) > limits.depth || PageTableNestingDepth(bounded) > limits.tables) std::abort();
    if (!withinCaps(bounded)) std::abort();
    if (BoundPageNesting(bounded, limits) != bounded) std::abort();
    const bool within =
        PageNestingDepth(html) <= limits.depth && PageTableNestingDepth(html) <= limits.tables && withinCaps(html);
    if (within && bounded != html) std::abort();
    return 0;
}
