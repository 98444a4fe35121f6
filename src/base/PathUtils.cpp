#include "base/PathUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

QString &exeDirOverride() {
    static QString folder;
    return folder;
}

QString withTrailingSeparator(QString path) {
    if (!path.isEmpty() && !IsPathSeparator(path.back())) path += QLatin1Char('/');
    return path;
}

// Finds an entry of the folder whose name equals the given one without
// regard to case; the exact name wins when it exists.
QString matchInFolder(const QString &folder, const QString &name) {
    const QString dirPath = folder.isEmpty() ? QStringLiteral(".") : folder;
    if (QFileInfo::exists(dirPath + QLatin1Char('/') + name)) return name;
    const QStringList entries = QDir(dirPath).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return {};
}

}  // namespace

bool IsPathSeparator(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); }

bool HasDrive(const QString &path) {
    if (path.size() >= 2 && path[1] == QLatin1Char(':')) return true;
#ifndef Q_OS_WIN
    if (path.startsWith(QLatin1Char('/'))) return true;
#endif
    return false;
}

QString GetExeDir() {
    if (!exeDirOverride().isEmpty()) return exeDirOverride();
    QString dir;
    if (QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    else
        dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
    return withTrailingSeparator(dir);
}

void SetExeDirOverride(const QString &folder) {
    exeDirOverride() = folder.isEmpty() ? QString() : withTrailingSeparator(folder);
}

QString GetTempDir() { return withTrailingSeparator(QDir::tempPath()); }

QString GetWindowsDir() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dir.isEmpty()) dir = QDir::homePath();
    dir += QStringLiteral("/quire");
    QDir().mkpath(dir);
    return withTrailingSeparator(dir);
}

QString AddBackslash(const QString &path) {
    if (path.isEmpty() || IsPathSeparator(path.back())) return path;
    return path + QLatin1Char('\\');
}

QString RemoveBackslash(const QString &path) {
    if (!path.isEmpty() && IsPathSeparator(path.back())) return path.left(path.size() - 1);
    return path;
}

QString MakeFullPath(const QString &path) {
    if (path.isEmpty()) return path;
    if (HasDrive(path)) return path;
    QString rest = path;
    if (rest.startsWith(QLatin1Char('\\'))) rest.remove(0, 1);
    return GetExeDir() + rest;
}

QString ParentFolder(const QString &pathIn) {
    // A trailing separator does not make another level ("C:\x\" is "C:\x"),
    // except on a root, which is its own parent.
    QString path = pathIn;
    if (path.size() > 1 && IsPathSeparator(path.back()) && path[path.size() - 2] != QLatin1Char(':'))
        path.chop(1);
    qsizetype cut = path.size() - 1;
    while (cut >= 0 && !IsPathSeparator(path[cut]) && path[cut] != QLatin1Char(':')) --cut;
    if (cut < 0) return QString();  // a bare relative name: its parent is the current folder
    if (path[cut] == QLatin1Char(':')) return path.left(cut + 1);
    // Keep the separator of a root ("C:\x" -> "C:\", "/x" -> "/").
    if (cut == 0 || path[cut - 1] == QLatin1Char(':')) return path.left(cut + 1);
    return path.left(cut);
}

QString ResolvePath(const QString &path, const QString &baseIn) {
    const QString base = AddBackslash(baseIn.isEmpty() ? GetExeDir() : baseIn);
    if (path.isEmpty() || HasDrive(path)) return path;

    // "..\" steps climb: first over the path's own folders written before
    // them ('a\..\b' is 'b'), then over the base's folders, stopping at the
    // root. A leading "\" does not make a second separator at the seam.
    const QStringList parts = QString(path).replace(QLatin1Char('/'), QLatin1Char('\\')).split(QLatin1Char('\\'));
    QStringList kept;
    int steps = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        if (part == QLatin1String("..")) {
            if (!kept.isEmpty())
                kept.removeLast();
            else
                ++steps;
        } else if (!part.isEmpty() || (i + 1 == parts.size() && !kept.isEmpty())) {
            kept.append(part);  // an empty last part keeps a trailing "\"
        }
    }

    QString folder = base;
    if (steps > 0) {
        const QChar separator = base.back();  // a native base keeps its "/"
        folder = RemoveBackslash(base);
        if (folder.isEmpty()) folder = base;  // the base is a bare root ("/")
        for (int i = 0; i < steps; ++i) folder = ParentFolder(folder);
        if (!folder.isEmpty() && !IsPathSeparator(folder.back())) folder += separator;
    }
    return folder + kept.join(QLatin1Char('\\'));
}

QString GetTrueFileName(const QString &path) {
    const QString native = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = native.lastIndexOf(QLatin1Char('/'));
    const QString name = native.mid(slash + 1);
    if (name.isEmpty()) return name;
    QString folder;
    if (slash == 0)
        folder = QStringLiteral("/");
    else if (slash > 0)
        folder = toNativePath(native.left(slash));
    const QString found = matchInFolder(folder, name);
    return found.isEmpty() ? name : found;
}

QString GetLongPath(const QString &path) {
    const QString native = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(native));
    if (path.size() > 1 && IsPathSeparator(path.back()) && absolute != QLatin1String("/"))
        absolute += QLatin1Char('/');  // keep a folder's trailing separator
    return toNativePath(absolute);
}

QString MakeTempFile(const QString &folder, const QString &prefix) {
    const QString dir = folder.isEmpty() ? QDir::currentPath() : toNativePath(folder);
    QTemporaryFile file(withTrailingSeparator(dir) + prefix + QStringLiteral("XXXXXX.tmp"));
    file.setAutoRemove(false);
    if (!file.open()) return {};
    return QFileInfo(file.fileName()).absoluteFilePath();
}

QString toNativePath(const QString &path) {
    QString native = path;
    native.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (native.isEmpty() || QFileInfo::exists(native)) return native;

    // Walk the components, fixing the case of each one that exists only in
    // another case. Stop fixing at the first one that cannot be found.
    const bool absolute = native.startsWith(QLatin1Char('/'));
    const QStringList parts = native.split(QLatin1Char('/'));
    QString built = absolute ? QStringLiteral("/") : QString();
    bool searching = true;
    for (qsizetype i = absolute ? 1 : 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        QString piece = part;
        if (searching && !part.isEmpty() && part != QLatin1String(".") && part != QLatin1String("..")) {
            const QString folder = built.isEmpty() ? QString() : (built == QLatin1String("/") ? built : RemoveBackslash(built));
            const QString found = matchInFolder(folder, part);
            if (found.isEmpty())
                searching = false;
            else
                piece = found;
        }
        built += piece;
        if (i + 1 < parts.size()) built += QLatin1Char('/');
    }
    return built;
}

bool BeginsWithFolder(const QString &name, const QString &folder) {
    if (folder.isEmpty() || name.size() < folder.size()) return false;
    for (qsizetype i = 0; i < folder.size(); ++i) {
        const QChar a = name[i], b = folder[i];
        if (IsPathSeparator(a) && IsPathSeparator(b)) continue;
        if (a.toLower() != b.toLower()) return false;
    }
    return true;
}

QString StripExeDir(const QString &path) {
    // A ':' anywhere marks a rooted Windows path; a native absolute path is
    // rooted too. Only a path under the program's folder loses it: cutting
    // as many characters off any other would turn it into the name of some
    // page of the manual.
    if (!path.contains(QLatin1Char(':')) && !HasDrive(path)) return path;
    const QString folder = GetExeDir();
    return BeginsWithFolder(path, folder) ? path.mid(folder.size()) : path;
}
