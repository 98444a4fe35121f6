/*
 * Packs a folder into an archive. It collects every regular file under the folder and sorts them
 * by relative path. It turns each path into a lower-cased, backslash-separated Windows-1251 member
 * name and checks all the names before the output is opened. Only then does it stream the files
 * through ArchiveWriter into a QSaveFile. The --scramble globs decide each member's scrambled
 * byte. Any failure after the save file is open cancels it, so an existing archive keeps its old
 * contents.
 */
#include "CliSupport.h"

#include "archive/ArchiveWriter.h"
#include "base/Cp1251.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace {
int run(const QStringList &args);
}  // namespace

const CliCommand kPackCommand = {
    "pack", "pack a folder into an archive",
    "Usage: quirectl pack DIR -o ARCHIVE [--scramble GLOB]...\n"
    "\n"
    "Every regular file under DIR becomes a member named by its path relative\n"
    "to DIR, lower-cased, with \"\\\" between folders, in Windows-1251. Members\n"
    "are written in the order of their paths, so the same folder always packs\n"
    "to the same bytes. A name Windows-1251 cannot hold, a name longer than 255\n"
    "bytes, or two files whose names differ only in case stop the packing and\n"
    "no archive is written. The archive is replaced only when packing succeeds.\n"
    "\n"
    "  -o ARCHIVE         the archive to write\n"
    "  --scramble GLOB    scramble the members that match GLOB (repeatable).\n"
    "                     GLOB is matched without regard to case against the\n"
    "                     member's path written both with \"/\" and with \"\\\";\n"
    "                     a match in either form counts. In the \"/\" form '*'\n"
    "                     and '?' stay inside one folder ('pages/*' is the files\n"
    "                     directly in pages); in the \"\\\" form they cross\n"
    "                     folders ('*.htm' is every page at any depth,\n"
    "                     'pages\\*' everything under pages).",
    run};

namespace {

const CliCommand &command = kPackCommand;

// One file found under the folder; name stays empty until the name-checking pass fills it, and
// only files that pass every check reach the writer.
struct SourceFile {
    QString relative;  // with "/" separators, as found on disk
    QString path;
    QByteArray name;   // the member name
};

int run(const QStringList &args) {
    QString folder, output;
    QList<QRegularExpression> globs;
    // Options and DIR may come in any order; -o and --scramble take the next argument, and a
    // repeated -o keeps the last value.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("-o") || arg == QLatin1String("--scramble")) {
            if (i + 1 >= args.size()) return failUsage(command, QStringLiteral("%1 needs a value").arg(arg));
            const QString value = args[++i];
            if (arg == QLatin1String("-o")) {
                output = value;
            } else {
                // Each glob becomes an anchored, case-insensitive expression, matched later
                // against both path forms of every member.
                globs << QRegularExpression(QRegularExpression::wildcardToRegularExpression(value),
                                            QRegularExpression::CaseInsensitiveOption);
            }
        } else if (arg.startsWith(QLatin1Char('-'))) {
            // Any other argument starting with '-' is refused, so DIR cannot itself begin with
            // '-'.
            return failUsage(command, QStringLiteral("unknown option '%1'").arg(arg));
        } else if (folder.isEmpty()) {
            // The first plain argument is DIR; a second one is an error.
            folder = arg;
        } else {
            return failUsage(command, QStringLiteral("unexpected argument '%1'").arg(arg));
        }
    }
    if (folder.isEmpty() || output.isEmpty()) return failUsage(command, QStringLiteral("DIR and -o ARCHIVE are required"));
    // Checked before scanning, so a missing path or a plain file is reported rather than giving an
    // archive with no members.
    if (!QFileInfo(folder).isDir()) {
        writeErr(QStringLiteral("quirectl pack: '%1' is not a folder").arg(folder));
        return 1;
    }

    // An archive written into the folder it packs must not pack its own last version.
    const QString outputPath = QFileInfo(output).absoluteFilePath();
    // Absolute, so that members are named relative to the folder itself even
    // when it is given relative to the working folder ("src", "./src").
    const QDir root(QFileInfo(folder).absoluteFilePath());
    QList<SourceFile> files;
    // Hidden files are included and every subfolder is walked; the iterator gives no fixed order,
    // so the list is sorted below.
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // The absolute-path test leaves out the archive being written: 'pack src -o src/out.dat'
        // does not pack src/out.dat.
        if (!info.isFile() || info.absoluteFilePath() == outputPath) continue;
        files.append({root.relativeFilePath(path), path, {}});
    }
    // The order comes from the '/'-separated relative path as found on disk, compared as QString,
    // not from the lowered member name.
    std::sort(files.begin(), files.end(), [](const SourceFile &a, const SourceFile &b) { return a.relative < b.relative; });

    // Check every name before reading any file.
    QHash<QByteArray, QString> seen;
    // This pass also runs before the archive is opened, so a bad name leaves any existing archive
    // untouched.
    for (SourceFile &file : files) {
        // Example: 'Pages/Intro.HTM' becomes 'pages\intro.htm'.
        const QString lowered = QString(file.relative).replace(QLatin1Char('/'), QLatin1Char('\\')).toLower();
        const std::optional<QByteArray> name = Cp1251::encodeStrict(lowered);
        if (!name) {
            writeErr(QStringLiteral("quirectl pack: '%1': the name has characters Windows-1251 cannot hold").arg(file.relative));
            return 1;
        }
        // Windows-1251 uses one byte per character, so the limit is 255 characters of the lowered
        // path.
        if (name->size() > 255) {
            writeErr(QStringLiteral("quirectl pack: '%1': the name is longer than 255 bytes").arg(file.relative));
            return 1;
        }
        // The table is keyed by the encoded name, so 'A.txt' and 'a.txt' collide; the message
        // names the earlier file first, then the one found now.
        if (const auto other = seen.constFind(*name); other != seen.constEnd()) {
            writeErr(QStringLiteral("quirectl pack: '%1' and '%2' have the same member name '%3'")
                         .arg(*other, file.relative, lowered));
            return 1;
        }
        seen.insert(*name, file.relative);
        file.name = *name;
    }

    // QSaveFile writes a temporary file, and the archive takes its name only on commit;
    // cancelWriting discards the temporary.
    QSaveFile archive(output);
    if (!archive.open(QIODevice::WriteOnly)) {
        writeErr(QStringLiteral("quirectl pack: cannot write '%1': %2").arg(output, archive.errorString()));
        return 1;
    }
    ArchiveWriter writer(archive);
    for (const SourceFile &file : files) {
        // Files are read only now, one at a time, each whole with readAll.
        QFile source(file.path);
        if (!source.open(QIODevice::ReadOnly)) {
            writeErr(QStringLiteral("quirectl pack: cannot read '%1': %2").arg(file.path, source.errorString()));
            archive.cancelWriting();
            return 1;
        }
        const QString slashed = file.relative;
        const QString backslashed = QString(file.relative).replace(QLatin1Char('/'), QLatin1Char('\\'));
        // A member is scrambled (byte 1) when any glob matches either its '/' form or its '\'
        // form; with no globs every member gets 0.
        const bool scramble = std::any_of(globs.cbegin(), globs.cend(), [&](const QRegularExpression &glob) {
            return glob.match(slashed).hasMatch() || glob.match(backslashed).hasMatch();
        });
        if (!writer.addMember(file.name, source.readAll(), scramble ? 1 : 0)) {
            writeErr(QStringLiteral("quirectl pack: '%1': %2").arg(file.relative, writer.error()));
            archive.cancelWriting();
            return 1;
        }
    }
    // When finish() fails, commit() is never reached, and the uncommitted QSaveFile drops its
    // temporary when it goes out of scope. The message prefers the writer's error and falls back
    // to the save file's.
    if (!writer.finish() || !archive.commit()) {
        writeErr(QStringLiteral("quirectl pack: cannot write '%1': %2")
                     .arg(output, writer.error().isEmpty() ? archive.errorString() : writer.error()));
        return 1;
    }
    return 0;
}

}  // namespace
