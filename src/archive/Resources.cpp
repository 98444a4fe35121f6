#include "archive/Resources.h"

#include "archive/Archive.h"
#include "archive/Pack.h"
#include "base/PathUtils.h"

#include <QFile>
#include <QFileInfo>

bool ResourceExists(const QString &name) { return defaultArchive().exists(name); }

QString ExtractToTemp(const QString &member) { return ExtractToTemp(member, defaultArchive()); }

QString ExtractToTemp(const QString &member, const ResourceProvider &resources) {
    const QString folder = AddBackslash(GetLongPath(GetTempDir()));
    const QString name = MakeTempFile(folder, QStringLiteral("BMA"));
    if (name.isEmpty()) return {};
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return name;
    // The archive shows its own message for a missing member; the empty
    // file then reads as a structure file without sections.
    file.write(resources.load(member));
    return name;
}
