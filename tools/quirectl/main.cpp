// quirectl: the command-line tool for authors and tests. Needs no display.

#include "CliSupport.h"

#include "base/Logging.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <array>
#include <cstring>
#include <memory>

namespace {

const std::array<const CliCommand *, 11> kCommands = {
    &kPackCommand, &kUnpackCommand, &kLsCommand, &kCatCommand, &kParseActionCommand, &kTokensCommand,
    &kTreeCommand, &kSearchCommand, &kLintCommand, &kSectionCommand, &kPdfCommand,
};

const CliCommand *commandNamed(const char *name) {
    for (const CliCommand *command : kCommands)
        if (name && std::strcmp(name, command->name) == 0) return command;
    return nullptr;
}

// A plain QCoreApplication, or a QGuiApplication for a command that lays
// text out; with no display to show on, the offscreen platform serves, as
// nothing is shown.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char *argv[]) {
    const CliCommand *command = commandNamed(argc > 1 ? argv[1] : nullptr);
    if (!command || !command->laysOutText) return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Where no session runs (a build machine) the platform warns that it has
    // no runtime folder, which nothing here uses; that line would stand
    // among the command's own messages. Every other message passes.
    static QtMessageHandler platformHandler = nullptr;
    platformHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (type == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
        platformHandler(type, context, text);
    });
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(platformHandler);
    return app;
}

void printCommandList() {
    QString text = QStringLiteral("Usage: quirectl COMMAND [ARGS]...\n\nCommands:\n");
    for (const CliCommand *command : kCommands)
        text += QStringLiteral("  %1%2\n").arg(QString::fromLatin1(command->name), -14).arg(QString::fromUtf8(command->summary));
    text += QStringLiteral("\nEvery command takes --help.\n");
    writeOut(text);
}

}  // namespace

int main(int argc, char *argv[]) {
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    showQuireInfoWithDebug();
    QStringList args = app->arguments().mid(1);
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
