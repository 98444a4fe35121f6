#pragma once
// An action text split into its commands. The grammar has no quoting:
//   text    := command ("//" command)*
//   command := word ("*" argument)*
// Words are lower-cased, empty arguments are dropped, and a command with an
// empty word is skipped, so no text is ever rejected.

#include <QList>
#include <QString>
#include <QStringList>

struct RCommand {
    QString Word;     // lower-cased, never empty
    QString ArgText;  // everything after the word's first "*", as written
    QStringList Args; // the non-empty arguments, in order
    QString Rest;     // the text after the "//" that ends this command
};

class TSkCommand {
public:
    TSkCommand() = default;
    explicit TSkCommand(const QString &text) { Parse(text); }

    // Replaces the commands with those of the text.
    void Parse(const QString &text);

    // The command as 'word*a1*a2' (the word alone without arguments), which is
    // how a command is handed on. Empty for an index out of range.
    QString Rebuild(int index) const;

    int Count() const { return int(Commands.size()); }
    // The first command's word, or empty when there is no command: what a
    // window's own action handler dispatches on.
    QString FirstWord() const { return Commands.isEmpty() ? QString() : Commands.first().Word; }

    QList<RCommand> Commands;
};
