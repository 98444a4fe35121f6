#pragma once
// Runs the quirectl program built beside the tests and collects what it
// wrote: its output as bytes (UTF-8), its errors as text.

#include <QProcess>
#include <QString>
#include <QStringList>

struct CliRun {
    int exitCode = -1;  // -1 when it crashed or did not finish in time
    QByteArray out;
    QString err;
    QString text() const { return QString::fromUtf8(out); }
};

inline CliRun quirectl(const QStringList &args, const QString &workingFolder = {}) {
    QProcess process;
    if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
    process.start(QStringLiteral(QUIRECTL_PATH), args);
    CliRun run;
    if (!process.waitForFinished(60000)) return run;
    if (process.exitStatus() == QProcess::NormalExit) run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
