#pragma once
// A temporary folder for one test, with helpers to lay out fixture files.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempDir {
public:
    TempDir();
    // The folder's path with a trailing "/".
    QString path() const;
    // Writes the bytes to the relative name (folders created) and returns the full path.
    QString write(const QString &relative, const QByteArray &bytes) const;
    QByteArray read(const QString &relative) const;

private:
    QTemporaryDir m_dir;
};
