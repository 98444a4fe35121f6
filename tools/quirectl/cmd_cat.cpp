/*
 * Implements "quirectl cat": it opens the archive the way the program does and copies the bytes
 * found for one name to standard output. The archive is closed before anything is written. A name
 * that is found nowhere gets the program's own missing-file message and exit status 1.
 */
#include "CliSupport.h"

#include "archive/Archive.h"
#include "base/UiServices.h"

#include <cstdio>

namespace {
// Declared ahead so that kCatCommand can point at it before its definition.
int run(const QStringList &args);
}  // namespace

const CliCommand kCatCommand = {
    "cat", "write the bytes the program reads for a name",
    "Usage: quirectl cat ARCHIVE NAME\n"
    "\n"
    "Opens ARCHIVE as the program opens its archive, then writes to standard\n"
    "output exactly the bytes the program reads for NAME: the member of that\n"
    "name, or else the loose file beside the archive (or NAME itself when it\n"
    "names an existing file), only when that file lies in the archive's folder\n"
    "tree. When there is neither, the program's message goes to standard\n"
    "error and the exit status is 1.",
    run};

namespace {

int run(const QStringList &args) {
    if (args.size() != 2) return failUsage(kCatCommand, QStringLiteral("ARCHIVE and NAME are required"));
    if (!openArchiveFor(kCatCommand, args[0])) return 1;
    const std::optional<QByteArray> bytes = FindPackData(args[1]);
    // FindPackData has already returned its own bytes, so the archive can be closed before they
    // are written.
    CloseArchive();
    if (!bytes) {
        // The message goes through the program's UI services rather than writeErr, so the text
        // matches what the viewer shows for the same name.
        uiServices().showMessage(MissingFileMessage(args[1]));
        return 1;
    }
    writeOutBytes(*bytes);
    std::fflush(stdout);
    return 0;
}

}  // namespace
