/*
 * Lists the directory of one archive: it opens the given file, reads the directory with
 * readArchiveDirectory and writes one tab-separated line per entry to standard output. If the
 * directory status is not Ok, the error goes to standard error with exit status 1 and nothing is
 * printed.
 */
#include "CliSupport.h"

#include "archive/Archive.h"
#include "base/Cp1251.h"

#include <QFile>

namespace {
int run(const QStringList &args);
}  // namespace

const CliCommand kLsCommand = {
    "ls", "list the directory of an archive",
    "Usage: quirectl ls ARCHIVE\n"
    "\n"
    "One line per directory entry, in file order: name, size, offset and the\n"
    "scrambled byte (1 = scrambled), separated by tabs. Size and offset are\n"
    "shown as stored, even when they point past the end of the file. A control\n"
    "character in a name is shown as \u27E8HH\u27E9 (its code in hexadecimal).",
    run};

namespace {

int run(const QStringList &args) {
    // An argument starting with '-' is refused here too, so it is never opened as an archive file.
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) return failUsage(kLsCommand, QStringLiteral("one ARCHIVE is required"));
    QFile archive(args.first());
    if (!openInputFile(kLsCommand, archive)) return 1;
    const ArchiveDirectory directory = readArchiveDirectory(archive);
    if (directory.status != ArchiveDirectory::Status::Ok) {
        writeErr(QStringLiteral("quirectl ls: '%1': %2").arg(args.first(), describeArchiveStatus(directory.status)));
        return 1;
    }
    QString text;
    // Size and Offset are printed as unsigned 32-bit numbers, and the listing is written in one
    // call after the loop.
    for (const TData &entry : directory.entries)
        text += QStringLiteral("%1\t%2\t%3\t%4\n")
                    .arg(printable(Cp1251::decode(entry.Name)))
                    .arg(static_cast<quint32>(entry.Size))
                    .arg(static_cast<quint32>(entry.Offset))
                    .arg(entry.Scrambled);
    writeOut(text);
    return 0;
}

}  // namespace
