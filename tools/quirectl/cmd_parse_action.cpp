// quirectl parse-action TEXT: shows how the program splits an action text,
// so authors can check a structure file's actions without running them.

#include "CliSupport.h"

#include "language/SkCommand.h"

namespace {

QString commandJson(const RCommand &command) {
    QStringList args;
    for (const QString &arg : command.Args) args << jsonString(arg);
    // One multi-argument arg() so that a "%1" inside a value stays as written.
    return QStringLiteral("{\"Word\":%1,\"ArgText\":%2,\"Args\":[%3],\"Rest\":%4}")
        .arg(jsonString(command.Word), jsonString(command.ArgText), args.join(QLatin1Char(',')),
             jsonString(command.Rest));
}

int run(const QStringList &args) {
    if (args.size() != 1) return failUsage(kParseActionCommand, QStringLiteral("expected exactly one TEXT"));
    const TSkCommand parsed(args.first());
    QStringList objects;
    for (const RCommand &command : parsed.Commands) objects << commandJson(command);
    writeOut(QLatin1Char('[') + objects.join(QLatin1Char(',')) + QStringLiteral("]\n"));
    return 0;
}

}  // namespace

const CliCommand kParseActionCommand = {
    "parse-action", "split an action text into commands (JSON)",
    "Usage: quirectl parse-action TEXT\n\n"
    "Prints the commands of the action TEXT as one line of JSON: an array with\n"
    "one object per command, {\"Word\", \"ArgText\", \"Args\", \"Rest\"}.\n"
    "Commands are separated by \"//\", arguments by \"*\"; words are lower-cased,\n"
    "empty arguments dropped and commands without a word skipped.",
    run};
