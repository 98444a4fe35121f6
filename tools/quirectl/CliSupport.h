#pragma once
// What every quirectl command shares: its entry in the command table and
// the way output leaves the program (UTF-8, errors on standard error).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

struct CliCommand {
    const char *name;
    const char *summary;  // one line for the command list
    const char *usage;    // full text shown by "quirectl NAME --help"
    int (*run)(const QStringList &args);  // args after the command name
    // Lays text out, which needs the platform's fonts: the command runs in
    // a QGuiApplication, on the offscreen platform when there is no display.
    bool laysOutText = false;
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
extern const CliCommand kLintCommand;
extern const CliCommand kSectionCommand;
extern const CliCommand kPdfCommand;

void writeOut(const QString &text);       // standard output, UTF-8
void writeOutBytes(const QByteArray &bytes);
void writeErr(const QString &text);       // standard error, UTF-8, line break added
int failUsage(const CliCommand &command, const QString &problem);  // prints problem + usage, returns 2

// The text with every control character (U+0000-U+001F, U+007F-U+009F)
// written as ⟨HH⟩, for names and titles in plain listings and messages: a
// tab or line break in a name cannot forge a field or a line, and the
// brackets, which Windows-1251 lacks, cannot stand in a manual's name.
QString printable(const QString &text);

// A JSON string literal for the text (quotes included).
QString jsonString(const QString &text);
// UTF-8 JSON with DEL and the C1 controls (U+0080 to U+009F) written as
// \u escapes as well: Qt leaves them raw, and a terminal may act on them.
// They can only stand inside strings, so the document stays the same.
QByteArray escapeJsonControls(const QByteArray &json);

// Opens the file for reading when it is a regular file; otherwise, or when
// it cannot be opened, says why ("quirectl NAME: …") and returns false. A
// FIFO, a device or a folder is refused before anything reads from it.
bool openInputFile(const CliCommand &command, QFile &file);

// Opens the archive at path as the program opens its own; when there is no
// such file, says so (names are then looked up as loose files). Closed with
// CloseArchive().
// A FIFO, a device or a folder is refused: false, with the reason said.
bool openArchiveFor(const CliCommand &command, const QString &path);
