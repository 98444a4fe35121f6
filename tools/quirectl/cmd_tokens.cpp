#include "CliSupport.h"

// Not built yet: its owner replaces this file.
static int run(const QStringList &) {
    writeErr(QStringLiteral("quirectl tokens: not built yet"));
    return 2;
}

const CliCommand kTokensCommand = {"tokens", "run the HTML text extractor over a page (JSON lines)", "Usage: quirectl tokens FILE", run};
