// Any bytes as "interface.dat": opening, lookups and every member read must
// stay inside the file and never crash, whatever the directory claims.

#include "archive/Archive.h"
#include "base/UiServices.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

class SilentUi : public UiServices {
public:
    void showMessage(const QString &) override {}
    QString openFileDialog(const QString &) override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static SilentUi ui;
    static UiServices *previous = setUiServices(&ui);
    (void)previous;
    static QTemporaryDir dir;
    static const QString path = dir.path() + QStringLiteral("/interface.dat");

    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    if (OpenArchive(path)) {
        for (const char *name : {"a", "struct_main.txt", "Pages/A.htm", "\xd0\x93\xd0\x9b\xd0\x90\xd0\x92\xd0\x90", ""})
            FindMember(QString::fromUtf8(name));
        // Every entry once, but no more than a few megabytes in all.
        qint64 total = 0;
        for (int i = 0; i < DatPack().EntryCount && total < (8 << 20); ++i) {
            const QByteArray bytes = ReadMember(i);
            if (bytes.size() > static_cast<qsizetype>(size)) __builtin_trap();  // never more than the file
            total += bytes.size() + 1;
        }
        LoadPackData(QStringLiteral("missing\\name.txt"));
    }
    CloseArchive();
    return 0;
}
