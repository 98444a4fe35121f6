// Arbitrary bytes loaded as a structure file on a window, then the
// interpreter destroyed: building, lookups, orphans and errors must neither
// crash nor leak past the interpreter's life.

#include "archive/Archive.h"
#include "base/PathUtils.h"
#include "base/SettingsStore.h"
#include "base/UiServices.h"
#include "interpreter/SkForm.h"
#include "interpreter/SkStract.h"
#include "views/ViewFamilies.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

class SilentUi : public UiServices {
public:
    void showMessage(const QString &) override {}
    QString openFileDialog(const QString &) override { return {}; }
};

QTemporaryDir *programDir = nullptr;

void loadOnce(const QByteArray &bytes) {
    QFile file(programDir->path() + QStringLiteral("/struct_fuzz.txt"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(bytes);
    file.close();

    TSkForm form;
    TSkStract stract(&form, QStringLiteral("struct_fuzz.txt"));
    stract.LoadStructure();
    stract.ReportErrors = false;
    for (const QPointer<QObject> &object : stract.Objects)
        if (object && stract.GetControl(object->objectName()) == nullptr) std::abort();
    stract.Activate();
}

}  // namespace

// Qt's font and shaping caches grow as new texts are drawn and live until
// the process ends; they are not the loader's allocations.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libQt6Gui\nleak:libharfbuzz\nleak:libfontconfig\nleak:libfreetype\nleak:libglib\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    registerViewFamilies();
    programDir = new QTemporaryDir();
    const QString folder = programDir->path() + QLatin1Char('/');
    SetExeDirOverride(folder);
    SettingsStore::setFileName(folder + QStringLiteral("settings.ini"));
    QFile archive(folder + QStringLiteral("interface.dat"));
    if (!archive.open(QIODevice::WriteOnly)) std::abort();
    archive.close();
    if (!OpenArchive(archive.fileName())) std::abort();
    static SilentUi ui;
    setUiServices(&ui);
    // Fill Qt's one-time caches (fonts, styles, cursors) before inputs count.
    loadOnce("[main]\ntype=form\ncaption=x\n[p]\ntype=panel\n[b]\ntype=button\nmaster=p\ncaption=Ok\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The start action ("action" on the form) runs commands that open
    // windows modally or start programs; they are not the loader's to test.
    if (bytes.toLower().contains("action")) return 0;
    loadOnce(bytes);
    return 0;
}
