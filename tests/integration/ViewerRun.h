#pragma once
// Runs the viewer as a separate process on a fixture archive with a script,
// offscreen, with its own settings file, and reads back the state dumps.

#include "support/TempDir.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QString>

struct ViewerResult {
    int exitCode = -1;
    bool finished = false;  // false: killed after the time limit
    QString stderrText;
};

// Packs tests/integration/fixtures/NAME into an archive inside dir; returns its path.
QString packFixture(const TempDir &dir, const QString &name);
// Packs the bundled sample manual into dir/interface.dat; returns its path (empty on failure).
QString packSampleManual(const TempDir &dir);

// The environment of a viewer run: offscreen, settings in the given file,
// and a single-instance guard shared only by the runs on that settings file.
QProcessEnvironment viewerEnvironment(const QString &settingsFile);
// The name of that guard: where the viewers of those runs take requests.
QString viewerGuardName(const QString &settingsFile);

// Writes the script into dir and runs the viewer on the archive.
ViewerResult runViewer(const TempDir &dir, const QString &archive, const QString &script,
                       const QString &settingsFile, int timeoutMs = 15000);

QJsonObject readDump(const QString &file);

// Lookups in a dump; empty objects when absent.
QJsonObject interpreterOf(const QJsonObject &dump, const QString &file);
QJsonObject objectOf(const QJsonObject &interpreter, const QString &name);
// The window the structure file built (any letter case), or an empty object.
QJsonObject windowOf(const QJsonObject &dump, const QString &file);
// The texts of the messages of one kind, in order.
QStringList messageTexts(const QJsonObject &dump, const QString &kind = QStringLiteral("message"));
