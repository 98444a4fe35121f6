/*
 * Packs folders into archives with quirectl and runs the viewer as a child process in an
 * environment of its own, then reads back the JSON dumps it writes. runViewer writes the script
 * into the test's directory and hands it to runOnce, which waits up to the time limit and kills
 * the viewer after that. viewerEnvironment and viewerGuardName both build on instanceSuffix, so
 * runs on one settings file share one guard and runs on other files get other guards. The dump
 * lookups walk an array, compare names in any letter case, and return the first match or an empty
 * object.
 */
#include "integration/ViewerRun.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>

#include <unistd.h>

namespace {

QString packFolder(const QString &folder, const QString &archive) {
    QProcess pack;
    pack.start(QStringLiteral(QUIRECTL_PATH), {QStringLiteral("pack"), folder, QStringLiteral("-o"), archive});
    pack.waitForFinished(60000);
    // A nonzero exit code gives an empty path, which SampleManualTest::SetUp asserts against
    // before any test runs.
    if (pack.exitCode() != 0)
        return {};
    return archive;
}

}  // namespace

QString packFixture(const TempDir &dir, const QString &name) {
    return packFolder(QStringLiteral(QUIRE_SOURCE_DIR "/tests/integration/fixtures/") + name,
                      dir.path() + name + QStringLiteral(".dat"));
}

QString packSampleManual(const TempDir &dir) {
    return packFolder(QStringLiteral(QUIRE_SOURCE_DIR "/sample/manual"), dir.path() + QStringLiteral("interface.dat"));
}

namespace {

// Each test's viewers get a guard name of their own (the same for every run
// on one settings file), so parallel tests and a viewer the user has open
// never stand in each other's way.
QString instanceSuffix(const QString &settingsFile) {
    // The hash of the path, written in hex; equal paths give equal suffixes.
    return QStringLiteral("-test-") + QString::number(qHash(settingsFile), 16);
}

}  // namespace

QString viewerGuardName(const QString &settingsFile) {
    // The user id keeps viewers of different accounts apart, and the suffix is the same one
    // viewerEnvironment passes to the viewer.
    return QStringLiteral("QRX-%1%2").arg(::getuid()).arg(instanceSuffix(settingsFile));
}

QProcessEnvironment viewerEnvironment(const QString &settingsFile) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUIRE_SETTINGS"), settingsFile);
    env.insert(QStringLiteral("QUIRE_INSTANCE_SUFFIX"), instanceSuffix(settingsFile));
    // Points XDG_RUNTIME_DIR at one folder under the temp path, limited to its owner, so every run
    // uses the same runtime folder.
    const QString runtime = QDir::tempPath() + QStringLiteral("/quire-test-runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    return env;
}

namespace {

ViewerResult runOnce(const QString &archive, const QString &scriptFile, const QString &settingsFile, int timeoutMs) {
    QProcess viewer;
    viewer.setProcessEnvironment(viewerEnvironment(settingsFile));
    viewer.start(QStringLiteral(QUIRE_PATH),
                 {QStringLiteral("--archive"), archive, QStringLiteral("--script"), scriptFile});
    ViewerResult result;
    // After a timeout the viewer is killed and given 5 s to end.
    result.finished = viewer.waitForFinished(timeoutMs);
    if (!result.finished) {
        viewer.kill();
        viewer.waitForFinished(5000);
    }
    // A crash or kill reports -1, so an exit code of 0 means the viewer ended normally with status
    // 0.
    result.exitCode = viewer.exitStatus() == QProcess::NormalExit ? viewer.exitCode() : -1;
    result.stderrText = QString::fromUtf8(viewer.readAllStandardError());
    return result;
}

}  // namespace

ViewerResult runViewer(const TempDir &dir, const QString &archive, const QString &script,
                       const QString &settingsFile, int timeoutMs) {
    // Each run writes script.txt into dir, and the viewer is given the returned path.
    const QString scriptFile = dir.write(QStringLiteral("script.txt"), script.toUtf8());
    return runOnce(archive, scriptFile, settingsFile, timeoutMs);
}

QJsonObject readDump(const QString &file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    // A missing file, JSON that does not parse, or a top level that is not an object all give an
    // empty object.
    return QJsonDocument::fromJson(in.readAll()).object();
}

QJsonObject interpreterOf(const QJsonObject &dump, const QString &file) {
    for (const QJsonValue &value : dump[QStringLiteral("interpreters")].toArray())
        if (value[QStringLiteral("file")].toString().compare(file, Qt::CaseInsensitive) == 0)
            return value.toObject();
    return {};
}

QJsonObject windowOf(const QJsonObject &dump, const QString &file) {
    for (const QJsonValue &window : dump[QStringLiteral("windows")].toArray())
        for (const QJsonValue &name : window[QStringLiteral("structFiles")].toArray())
            if (name.toString().compare(file, Qt::CaseInsensitive) == 0) return window.toObject();
    return {};
}

QJsonObject objectOf(const QJsonObject &interpreter, const QString &name) {
    for (const QJsonValue &value : interpreter[QStringLiteral("objects")].toArray())
        if (value[QStringLiteral("name")].toString().compare(name, Qt::CaseInsensitive) == 0)
            return value.toObject();
    return {};
}

QStringList messageTexts(const QJsonObject &dump, const QString &kind) {
    QStringList texts;
    for (const QJsonValue &value : dump[QStringLiteral("messages")].toArray())
        if (value[QStringLiteral("kind")].toString() == kind)
            texts.append(value[QStringLiteral("text")].toString());
    return texts;
}
