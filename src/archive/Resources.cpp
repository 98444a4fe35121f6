#include "archive/Resources.h"

#include "archive/Archive.h"
#include "archive/Pack.h"
#include "base/PathUtils.h"

#include <QFile>
#include <QFileInfo>

bool ResourceExists(const QString &name) {
    if (FindMember(StripArchiveFolder(name, DatPack().ArchiveFolder)) >= 0) return true;
    const QString full = MakeFullPath(name);
    return !full.isEmpty() && QFileInfo(toNativePath(full)).isFile();
}

QString ExtractToTemp(const QString &member) {
    const QString folder = AddBackslash(GetLongPath(GetTempDir()));
    const QString name = MakeTempFile(folder, QStringLiteral("BMA"));
    if (name.isEmpty()) return {};
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return name;
    // The archive shows its own message for a missing member; the empty
    // file then reads as a structure file without sections.
    if (const auto pack = OpenPack(member)) file.write(pack->bytes());
    return name;
}
