#include "CliSupport.h"

// Not built yet: its owner replaces this file.
static int run(const QStringList &) {
    writeErr(QStringLiteral("quirectl pack: not built yet"));
    return 2;
}

const CliCommand kPackCommand = {"pack", "pack a folder into an archive", "Usage: quirectl pack DIR -o ARCHIVE [--scramble GLOB]...", run};
