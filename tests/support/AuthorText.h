#pragma once
// Fixture texts as manual authors write them: Windows-1251 with CR LF.

#include "base/Cp1251.h"

#include <QByteArray>
#include <QString>

// A structure file (or any list file) written in UTF-8 source with "\n".
inline QByteArray structure(const char *utf8) {
    QString text = QString::fromUtf8(utf8);
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return Cp1251::encode(text);
}

// A text written in UTF-8 source, as Windows-1251 bytes.
inline QByteArray cp1251(const char *utf8) { return Cp1251::encode(QString::fromUtf8(utf8)); }
