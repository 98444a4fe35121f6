#include "base/FolderTree.h"

#include "base/PathUtils.h"

#include <QFileInfo>

std::optional<QString> FileInFolderTree(const QString &file, const QString &folder) {
    if (file.isEmpty() || folder.isEmpty()) return std::nullopt;
    // Canonical names on both sides: links and ".." are resolved by the file
    // system itself, so no spelling of a name can reach past the folder.
    const QString root = QFileInfo(toNativePath(folder)).canonicalFilePath();
    const QFileInfo info(toNativePath(file));
    const QString real = info.canonicalFilePath();
    if (root.isEmpty() || real.isEmpty() || !QFileInfo(real).isFile()) return std::nullopt;
    // A whole folder name must match: "/book" does not hold "/bookshelf/a".
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (!real.startsWith(prefix)) return std::nullopt;
    return real;
}
