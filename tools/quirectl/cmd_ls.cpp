#include "CliSupport.h"

// Not built yet: its owner replaces this file.
static int run(const QStringList &) {
    writeErr(QStringLiteral("quirectl ls: not built yet"));
    return 2;
}

const CliCommand kLsCommand = {"ls", "list the directory of an archive", "Usage: quirectl ls ARCHIVE", run};
