#include "CliSupport.h"

// Not built yet: its owner replaces this file.
static int run(const QStringList &) {
    writeErr(QStringLiteral("quirectl unpack: not built yet"));
    return 2;
}

const CliCommand kUnpackCommand = {"unpack", "write every member of an archive into a folder", "Usage: quirectl unpack ARCHIVE -o DIR", run};
