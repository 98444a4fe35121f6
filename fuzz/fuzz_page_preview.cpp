// Where a long page may be cut for its top, on arbitrary text: the cut is
// either absent or the '<' of a tag at or after the asked start, and the
// scan never reads outside the text.

#include "text/PagePreview.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks where the cut may start.
    const qsizetype from = data[0] % 64;
    const QString html = QString::fromLatin1(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const qsizetype cut = PagePreviewEnd(html, from);
    if (cut == -1) return 0;
    if (cut < from || cut >= html.size() || html[cut] != u'<') std::abort();
    return 0;
}
