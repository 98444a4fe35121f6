// quirectl: the command-line tool for authors and tests. Needs no display.

#include "CliSupport.h"

#include "base/Logging.h"

#include <QCoreApplication>

#include <array>

namespace {

const std::array<const CliCommand *, 10> kCommands = {
    &kPackCommand, &kUnpackCommand, &kLsCommand, &kCatCommand, &kParseActionCommand, &kTokensCommand,
    &kTreeCommand, &kSearchCommand, &kLintCommand, &kSectionCommand,
};

void printCommandList() {
    QString text = QStringLiteral("Usage: quirectl COMMAND [ARGS]...\n\nCommands:\n");
    for (const CliCommand *command : kCommands)
        text += QStringLiteral("  %1%2\n").arg(QString::fromLatin1(command->name), -14).arg(QString::fromUtf8(command->summary));
    text += QStringLiteral("\nEvery command takes --help.\n");
    writeOut(text);
}

}  // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    showQuireInfoWithDebug();
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        printCommandList();
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    for (const CliCommand *command : kCommands) {
        if (name != QLatin1String(command->name)) continue;
        if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
            writeOut(QString::fromUtf8(command->usage) + QLatin1Char('\n'));
            return 0;
        }
        return command->run(args);
    }
    writeErr(QStringLiteral("quirectl: unknown command '%1' (see quirectl --help)").arg(name));
    return 2;
}
