// Arbitrary bytes read as a structure file: every section and key listed is
// found again by name, in any letter case, and the limits hold.

#include "language/StructureFile.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const StructureFile file = StructureFile::parse(bytes);

    const QStringList sections = file.sectionNames();
    qsizetype used = 1;
    for (const QString &section : sections) {
        used += section.size() + 1;
        check(!section.isEmpty());
        // Lower-casing twice is lower-casing once, so the lower-cased name
        // finds the section (upper-casing is no such round trip: 'µ').
        check(file.hasSection(section) && file.hasSection(section.toLower()));
        qsizetype keyBytes = 1;
        for (const QString &key : file.keyNames(section)) {
            keyBytes += key.size() + 1;
            const std::optional<QString> value = file.value(section, key);
            check(value.has_value());
            check(value->size() <= StructureFile::kMaxValueLength);
            check(file.value(section.toLower(), key.toLower()) == value);
        }
        check(keyBytes <= StructureFile::kNameListBytes);
    }
    check(used <= StructureFile::kNameListBytes);
    return 0;
}
