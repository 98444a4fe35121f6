#include "CliSupport.h"

// Not built yet: its owner replaces this file.
static int run(const QStringList &) {
    writeErr(QStringLiteral("quirectl parse-action: not built yet"));
    return 2;
}

const CliCommand kParseActionCommand = {"parse-action", "split an action text into commands (JSON)", "Usage: quirectl parse-action TEXT", run};
