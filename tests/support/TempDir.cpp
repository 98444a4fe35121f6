/*
 * Wraps a QTemporaryDir under the system temp path, which removes the folder with the object, and
 * reads or writes files by names relative to it.
 */
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempDir::TempDir() : m_dir(QDir::tempPath() + QStringLiteral("/quire-test-XXXXXX")) {}

QString TempDir::path() const { return m_dir.path() + QLatin1Char('/'); }

QString TempDir::write(const QString &relative, const QByteArray &bytes) const {
    const QString full = path() + relative;
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    // A file that cannot be opened is skipped without notice, and the full path is returned either
    // way.
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return full;
}

QByteArray TempDir::read(const QString &relative) const {
    QFile file(path() + relative);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
