/*
 * Splits an action text into commands by cutting one "//"-ended piece off the front at a time,
 * then its word at the first "*"; Rebuild joins a parsed command back together with "*".
 */
#include "language/SkCommand.h"

#include "base/TextUtils.h"

void TSkCommand::Parse(const QString &text) {
    Commands.clear();
    QString remaining = text;
    while (!remaining.isEmpty()) {
        QString argText;
        SplitFirst(remaining, QStringLiteral("//"), argText);
        QString word;
        SplitFirst(argText, QStringLiteral("*"), word);
        // After the cut argText holds what followed the word's "*".
        if (word.isEmpty()) continue;

        RCommand command;
        command.Word = word.toLower();
        command.Args = argText.split(QLatin1Char('*'), Qt::SkipEmptyParts);
        command.ArgText = std::move(argText);
        command.Rest = remaining;
        Commands.append(std::move(command));
    }
}

QString TSkCommand::Rebuild(int index) const {
    if (index < 0 || index >= Commands.size()) return {};
    const RCommand &command = Commands[index];
    QString text = command.Word;
    // Parse dropped empty arguments, so "go**a" comes back as "go*a".
    for (const QString &arg : command.Args) text += QLatin1Char('*') + arg;
    return text;
}
