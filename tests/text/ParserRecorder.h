/*
 * Hooks lambdas onto a TLegHtmlParser's callbacks, each appending one formatted string per event
 * to events. take() joins them and clears the list, so each parse is compared as one string.
 */
#pragma once
// Runs the extractor over a page and renders every event compactly, so a
// case reads as one line: "tag:p[class=a|id=b c] ; text:abc ; err:5@3".

#include "text/LegHtmlParser.h"

#include <QStringList>

#include <string>

struct ParserRecorder {
    QStringList events;
    bool abortOnError = false;

    explicit ParserRecorder(TLegHtmlParser &parser, bool withBlocks = false) {
        // Builds a handler that prefixes the text with the given kind; the closure keeps only the
        // pointer, so kind must outlive the parser's use of it, as the literals here do.
        auto token = [this](const char *kind) {
            return [this, kind](const QString &text) { events << QString::fromLatin1(kind) + u':' + text; };
        };
        if (withBlocks) parser.OnBlock = token("block");
        parser.OnText = token("text");
        parser.OnComment = token("comment");
        parser.OnScript = token("script");
        parser.OnDTDTag = token("dtd");
        parser.OnTag = [this](const QString &name, const QStringList &attributes) {
            events << QStringLiteral("tag:%1[%2]").arg(name, attributes.join(u'|'));
        };
        parser.OnError = [this](int code, qsizetype pos, bool &abort) {
            events << QStringLiteral("err:%1@%2").arg(code).arg(pos);
            // The flag is read at each error, so changing abortOnError between parses decides
            // whether the parser stops.
            abort = abortOnError;
        };
    }

    std::string take() {
        const std::string rendered = events.join(QStringLiteral(" ; ")).toStdString();
        events.clear();
        return rendered;
    }
};
