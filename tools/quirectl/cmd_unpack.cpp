/*
 * The "unpack" command writes the members of an archive into a folder. run parses the options,
 * opens the archive, reads its directory and adds up how many bytes the entries would write.
 * Unless --force is given, it refuses the whole archive when that total passes kMaxWriteFactor
 * times the archive's size. Only then does it create the folder and write the members in directory
 * order. safeRelativePath decides twice: which entries count toward the total, and which names are
 * written or refused.
 */
#include "CliSupport.h"

#include "archive/Archive.h"
#include "base/Cp1251.h"
#include "base/PathUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
int run(const QStringList &args);
}  // namespace

const CliCommand kUnpackCommand = {
    "unpack", "write every member of an archive into a folder",
    "Usage: quirectl unpack ARCHIVE -o DIR [--force]\n"
    "\n"
    "Writes every member, unscrambled, to DIR under its name (\"\\\" becomes a\n"
    "folder separator). When several entries share a name the later one is\n"
    "written last, so the file holds what the program reads. A name that would\n"
    "land outside DIR (absolute, with a drive, or climbing out with \"..\") is\n"
    "refused and reported; the other members are still written. Exit status 1\n"
    "when any member was refused or could not be written.\n"
    "\n"
    "An archive whose entries would write more than 4 times its own size\n"
    "(entries that share bytes, or sizes that point past the end of the file,\n"
    "which read as zeros) is refused before anything is written, unless\n"
    "--force is given.",
    run};

namespace {

// What an honest archive writes is at most its own size (twice or so when
// later entries replace earlier ones of the same name); this leaves room.
constexpr qint64 kMaxWriteFactor = 4;

// The member's path inside the output folder, or empty when it would leave it.
QString safeRelativePath(const QByteArray &name) {
    // The name is decoded from Windows-1251, and backslashes become "/" for QDir.
    QString path = Cp1251::decode(name);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Empty names, names holding a NUL and names with a drive are refused before cleaning.
    if (path.isEmpty() || path.contains(QChar(0)) || HasDrive(path)) return {};
    path = QDir::cleanPath(path);
    // cleanPath turns "a/../b" into "b", which is kept, and "a/../../b" into "../b", which is
    // refused here.
    if (path == QLatin1String(".") || path == QLatin1String("..") || path.startsWith(QLatin1String("../"))) return {};
    return path;
}

int run(const QStringList &args) {
    QString archivePath, output;
    bool force = false;
    // Options may come in any order; a repeated "-o" keeps the last value.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--force")) {
            force = true;
        } else if (args[i] == QLatin1String("-o")) {
            if (i + 1 >= args.size()) return failUsage(kUnpackCommand, QStringLiteral("-o needs a value"));
            output = args[++i];
        } else if (args[i].startsWith(QLatin1Char('-'))) {
            return failUsage(kUnpackCommand, QStringLiteral("unknown option '%1'").arg(args[i]));
        } else if (archivePath.isEmpty()) {
            archivePath = args[i];
        } else {
            return failUsage(kUnpackCommand, QStringLiteral("unexpected argument '%1'").arg(args[i]));
        }
    }
    if (archivePath.isEmpty() || output.isEmpty()) return failUsage(kUnpackCommand, QStringLiteral("ARCHIVE and -o DIR are required"));

    QFile archive(archivePath);
    if (!openInputFile(kUnpackCommand, archive)) return 1;
    const ArchiveDirectory directory = readArchiveDirectory(archive);
    if (directory.status != ArchiveDirectory::Status::Ok) {
        writeErr(QStringLiteral("quirectl unpack: '%1': %2").arg(archivePath, describeArchiveStatus(directory.status)));
        return 1;
    }

    // Every entry reads as many bytes as its size, up to the file's own
    // size, whatever its offset: reckoned before anything is written.
    qint64 toWrite = 0;
    // Only entries with a safe name and a non-negative offset and size count, each capped at the
    // file's size. Example: a 1000-byte archive with sizes 800, 5000 and 200 counts 800 + 1000 +
    // 200 = 2000, under the limit of 4000.
    for (const TData &entry : directory.entries)
        if (!safeRelativePath(entry.Name).isEmpty() && entry.Offset >= 0 && entry.Size >= 0)
            toWrite += std::min<qint64>(entry.Size, directory.fileSize);
    if (!force && toWrite > kMaxWriteFactor * directory.fileSize) {
        writeErr(QStringLiteral("quirectl unpack: '%1': its %2 entries would write %3 bytes, more than %4 times the "
                                "archive's own %5 bytes (entries share bytes or point past the end of the file); "
                                "nothing was written. Use --force to write them anyway.")
                     .arg(archivePath)
                     .arg(directory.entries.size())
                     .arg(toWrite)
                     .arg(kMaxWriteFactor)
                     .arg(directory.fileSize));
        return 1;
    }

    const QDir root(output);
    // mkpath creates the folder and its parents, and succeeds when they already exist.
    if (!root.mkpath(QStringLiteral("."))) {
        writeErr(QStringLiteral("quirectl unpack: cannot create '%1'").arg(output));
        return 1;
    }
    int status = 0;
    // Entries are written in directory order, and WriteOnly truncates, so a later entry with the
    // same name leaves its bytes in the file.
    for (const TData &entry : directory.entries) {
        const QString shown = Cp1251::decode(entry.Name);
        const QString relative = safeRelativePath(entry.Name);
        if (relative.isEmpty()) {
            writeErr(QStringLiteral("quirectl unpack: refused '%1': the name leads outside the folder").arg(printable(shown)));
            status = 1;
            continue;
        }
        const QString target = root.filePath(relative);
        QFile file(target);
        // Parent folders are created for each member, since names can hold "/".
        if (!QDir().mkpath(QFileInfo(target).path()) || !file.open(QIODevice::WriteOnly)) {
            writeErr(QStringLiteral("quirectl unpack: cannot write '%1': %2").arg(printable(target), file.errorString()));
            status = 1;
            continue;
        }
        // The bytes are read only after the target has opened, so a target that cannot be opened
        // costs no read.
        const QByteArray bytes = readMemberBytes(archive, entry);
        // A short write counts as a failure, and the partly written file stays on disk.
        if (file.write(bytes) != bytes.size()) {
            writeErr(QStringLiteral("quirectl unpack: cannot write '%1': %2").arg(printable(target), file.errorString()));
            status = 1;
        }
    }
    // 1 when any member was refused or failed; the other members are written regardless.
    return status;
}

}  // namespace
