#pragma once
// The reader-facing UI services: real message boxes and file dialogs. Every
// message, error and dialog also goes into a process-wide log, so that the
// state dump can say what the reader was told and in which order.

#include <QList>
#include <QString>

// One entry of the log. Kinds: "message" (plain box), "error" (the
// interpreter's error box), "fileDialog" (text: the filter it opened with),
// "answer" (text: the file chosen, empty when cancelled).
struct ShownMessage {
    QString kind;
    QString text;
};

void recordShownMessage(const QString &kind, const QString &text);
QList<ShownMessage> shownMessages();
void clearShownMessages();

// Installs the desktop services for the rest of the process.
void installDesktopUi();
