// quirectl tokens: what the text extractor sees in a page, one JSON object
// per event and line, so authors can check why a page is or is not found.

#include "CliSupport.h"

#include "text/HtmlCharset.h"
#include "text/LegHtmlParser.h"

#include <QFile>

// extern gives this const object external linkage, so the command table elsewhere can reach it,
// and it lets run name it before its definition below.
extern const CliCommand kTokensCommand;

namespace {

int run(const QStringList &args) {
    if (args.size() != 1) return failUsage(kTokensCommand, QStringLiteral("expected one FILE"));
    QFile file(args.first());
    if (!openInputFile(kTokensCommand, file)) return 1;

    TLegHtmlParser parser;
    // decodePage chooses the charset, so the tokens are shown as the extractor would see the
    // decoded text.
    parser.setText(decodePage(file.readAll()));
    QString out;
    // Builds one handler per event kind. Each handler captures out by reference and the event
    // name, a string literal that lives for the whole program.
    auto token = [&out](const char *event) {
        return [&out, event](const QString &text) {
            out += QStringLiteral("{\"event\":\"%1\",\"token\":%2}\n").arg(QLatin1String(event), jsonString(text));
        };
    };
    parser.OnText = token("text");
    parser.OnBlock = token("block");
    parser.OnComment = token("comment");
    parser.OnScript = token("script");
    parser.OnDTDTag = token("dtd");
    // Tag events carry a name and an array of attribute strings, each escaped by jsonString.
    parser.OnTag = [&out](const QString &name, const QStringList &attributes) {
        out += QStringLiteral("{\"event\":\"tag\",\"name\":") + jsonString(name) + QStringLiteral(",\"attributes\":[");
        for (qsizetype i = 0; i < attributes.size(); ++i) {
            if (i > 0) out += u',';
            out += jsonString(attributes[i]);
        }
        out += QStringLiteral("]}\n");
    };
    // Every error is shown; none ends the walk.
    parser.OnError = [&out](int code, qsizetype pos, bool &) {
        // code and pos are written as bare JSON numbers; the bool argument is left untouched.
        out += QStringLiteral("{\"event\":\"error\",\"code\":%1,\"pos\":%2}\n").arg(code).arg(pos);
    };
    // The handlers fill out during Parse, and the whole text is written in one call afterwards.
    parser.Parse();
    writeOut(out);
    return 0;
}

}  // namespace

const CliCommand kTokensCommand = {
    "tokens", "run the HTML text extractor over a page (JSON lines)",
    "Usage: quirectl tokens FILE\n"
    "\n"
    "Reads the page (Windows-1251 unless it declares another charset), runs the\n"
    "text extractor over it and writes one JSON object per event, in order:\n"
    "  {\"event\":\"tag\",\"name\":...,\"attributes\":[\"name=value\",...]}\n"
    "  {\"event\":\"text\",\"token\":...}    {\"event\":\"block\",\"token\":...}\n"
    "  {\"event\":\"comment\",\"token\":...} {\"event\":\"script\",\"token\":...}\n"
    "  {\"event\":\"dtd\",\"token\":...}     {\"event\":\"error\",\"code\":N,\"pos\":N}\n"
    "Positions count characters from 1. Exit 1 when the file cannot be read.",
    run};
