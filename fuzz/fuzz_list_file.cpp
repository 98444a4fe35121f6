// List files of combo and list boxes come from the manual's author. Input: a
// list file's bytes, read with both separators; each item must put its line
// back together.

#include "text/ListFile.h"

#include <cstdint>
#include <cstdlib>

static void require(bool condition) {
    if (!condition) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = ListFileLines(bytes);
    qsizetype total = 0;
    for (const QString &line : lines) {
        require(!line.contains(u'\r') && !line.contains(u'\n'));
        total += line.size();
    }
    // Every byte is in a line or in a break of at most two bytes after it.
    require(total <= qsizetype(size));
    require(qsizetype(size) <= total + 2 * lines.size());

    for (const QStringView separator : {kComboSeparator, kListBoxSeparator}) {
        const QList<ListFileItem> items = ParseListFile(bytes, separator);
        require(items.size() == lines.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            const ListFileItem &item = items.at(i);
            require(!item.caption.contains(separator));
            if (lines.at(i).contains(separator))
                require(item.caption + separator.toString() + item.value == lines.at(i));
            else
                require(item.caption == lines.at(i) && item.value.isEmpty());
        }
    }
    return 0;
}
