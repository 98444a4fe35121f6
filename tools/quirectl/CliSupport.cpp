/*
 * Helpers that every quirectl command uses to write output, report usage errors and open its
 * input. Text goes out as UTF-8 through stdio: writeOut and writeOutBytes write to standard output
 * without flushing, while writeErr adds a line break and flushes standard error at once. printable
 * and escapeJsonControls make control characters visible before names reach a listing or JSON.
 * openInputFile and openArchiveFor check what a path is before anything opens or reads it.
 */
#include "CliSupport.h"

#include "archive/Archive.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonValue>
#include <QJsonArray>

#include <cstdio>

void writeOutBytes(const QByteArray &bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

void writeOut(const QString &text) { writeOutBytes(text.toUtf8()); }

// Flushing here keeps each error line in step with output already written.
void writeErr(const QString &text) {
    const QByteArray utf8 = (text + QLatin1Char('\n')).toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stderr);
    std::fflush(stderr);
}

// Exit status 2 marks a usage error; the second line repeats the command's full usage text.
int failUsage(const CliCommand &command, const QString &problem) {
    writeErr(QStringLiteral("quirectl %1: %2").arg(QString::fromLatin1(command.name), problem));
    writeErr(QString::fromUtf8(command.usage));
    return 2;
}

QString printable(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Example: a tab (0x09) becomes ⟨09⟩ and ESC (0x1B) becomes ⟨1B⟩; toUpper only affects the
        // hex letters.
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            out += QStringLiteral("\u27E8%1\u27E9").arg(int(u), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QByteArray escapeJsonControls(const QByteArray &json) {
    QByteArray out;
    out.reserve(json.size());
    const qsizetype n = json.size();
    for (qsizetype i = 0; i < n; ++i) {
        const uchar b = uchar(json[i]);
        if (b == 0x7F) {
            out += "\\u007f";
        } else if (b == 0xC2 && i + 1 < n && uchar(json[i + 1]) >= 0x80 && uchar(json[i + 1]) <= 0x9F) {
            out += "\\u00" + QByteArray::number(uchar(json[++i]), 16);
        } else {
            out += char(b);
        }
    }
    return out;
}

QString jsonString(const QString &text) {
    // A one-element array is the shortest way to have Qt escape a string.
    const QByteArray doc = escapeJsonControls(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    // The compact document is ["…"], so dropping the first and last byte leaves the quoted
    // literal.
    return QString::fromUtf8(doc.mid(1, doc.size() - 2));
}

bool openInputFile(const CliCommand &command, QFile &file) {
    const QString name = QString::fromLatin1(command.name);
    const QFileInfo info(file.fileName());
    // Checking existence and type before open() means a FIFO or device is never opened, so nothing
    // can block on it.
    if (!info.exists()) {
        writeErr(QStringLiteral("quirectl %1: no such file '%2'").arg(name, file.fileName()));
        return false;
    }
    if (!info.isFile()) {
        writeErr(QStringLiteral("quirectl %1: '%2' is not a regular file").arg(name, file.fileName()));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        writeErr(QStringLiteral("quirectl %1: cannot open '%2': %3").arg(name, file.fileName(), file.errorString()));
        return false;
    }
    return true;
}

bool openArchiveFor(const CliCommand &command, const QString &path) {
    const QString archive = QFileInfo(path).absoluteFilePath();
    // A missing archive is only a notice: OpenArchive still runs and the call returns true, so
    // names fall back to loose files.
    if (!QFileInfo::exists(archive))
        writeErr(QStringLiteral("quirectl %1: no archive '%2'; names are looked up as loose files")
                     .arg(QString::fromLatin1(command.name), path));
    else if (!QFileInfo(archive).isFile()) {
        writeErr(QStringLiteral("quirectl %1: '%2' is not a regular file").arg(QString::fromLatin1(command.name), path));
        return false;
    }
    OpenArchive(archive);
    return true;
}
