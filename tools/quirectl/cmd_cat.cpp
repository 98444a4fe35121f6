#include "CliSupport.h"

// Not built yet: its owner replaces this file.
static int run(const QStringList &) {
    writeErr(QStringLiteral("quirectl cat: not built yet"));
    return 2;
}

const CliCommand kCatCommand = {"cat", "write the bytes the program reads for a name", "Usage: quirectl cat ARCHIVE NAME", run};
