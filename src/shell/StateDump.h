#pragma once
// The viewer's state as JSON: every window, every interpreter's objects, the
// hot keys, the messages shown so far and the current theme. The schema is
// described in docs/automation.md.

#include <QJsonObject>
#include <QString>

QJsonObject stateDump();

// Writes the dump (indented UTF-8). Returns an error text, empty on success.
QString writeStateDump(const QString &file);
