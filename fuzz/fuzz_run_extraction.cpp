// Page bytes through the byte-level run extraction and the parser-based
// reference: both must give the same PageRuns, byte for byte.

#include "search/RunExtraction.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void differ(const char *what, const QByteArray &page, const QByteArray &fast, const QByteArray &reference) {
    std::fprintf(stderr, "run extraction differs from the reference (%s)\npage: %s\nfast: %s\nreference: %s\n", what,
                 page.toHex(' ').constData(), fast.toHex(' ').constData(), reference.toHex(' ').constData());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // A copy, so that reads past the page's end are caught.
    const QByteArray page(reinterpret_cast<const char *>(data), qsizetype(size));
    PageRuns fast, reference;
    const bool walked = ExtractPageRunsFast(page, fast);
    ExtractPageRunsReference(page, reference);
    // Pages in another charset are the reference's alone.
    if (!walked) return 0;
    if (fast.narrow != reference.narrow) differ("narrow", page, fast.narrow, reference.narrow);
    if (fast.wide != reference.wide)
        differ("wide", page, fast.wide.toUtf8(), reference.wide.toUtf8());
    return 0;
}
