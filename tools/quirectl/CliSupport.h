#pragma once
// What every quirectl command shares: its entry in the command table and
// the way output leaves the program (UTF-8, errors on standard error).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "archive/UiServices.h"

struct CliCommand {
    const char *name;
    const char *summary;  // one line for the command list
    const char *usage;    // full text shown by "quirectl NAME --help"
    int (*run)(const QStringList &args);  // args after the command name
};

// The commands, each defined in its own cmd_*.cpp.
extern const CliCommand kPackCommand;
extern const CliCommand kUnpackCommand;
extern const CliCommand kLsCommand;
extern const CliCommand kCatCommand;
extern const CliCommand kParseActionCommand;
extern const CliCommand kTokensCommand;
extern const CliCommand kTreeCommand;
extern const CliCommand kSearchCommand;

void writeOut(const QString &text);       // standard output, UTF-8
void writeOutBytes(const QByteArray &bytes);
void writeErr(const QString &text);       // standard error, UTF-8, line break added
int failUsage(const CliCommand &command, const QString &problem);  // prints problem + usage, returns 2

// A JSON string literal for the text (quotes included).
QString jsonString(const QString &text);

// The program's messages, passed on to standard error and counted, so that a
// command can tell whether the reader would have been told something.
class CountingUi : public StderrUiServices {
public:
    void showMessage(const QString &text) override {
        ++shown;
        StderrUiServices::showMessage(text);
    }
    int shown = 0;
};
