#include "text/CaptionFile.h"

#include "archive/Pack.h"
#include "archive/Archive.h"
#include "base/Cp1251.h"
#include "base/PathUtils.h"
#include "text/Logging.h"

QString CaptionFileName(const QString &picture) {
    // The extension is looked for in the last component only: a dot in a
    // folder's name ("img.v2\plan") is no extension.
    for (qsizetype i = picture.size() - 1; i >= 0; --i) {
        const QChar c = picture.at(i);
        if (c == QLatin1Char('.')) return picture.left(i) + QStringLiteral(".cap");
        if (IsPathSeparator(c) || c == QLatin1Char(':')) break;
    }
    return picture + QStringLiteral(".cap");
}

std::optional<QString> ReadPictureCaption(const QString &picture, const ResourceProvider *resources) {
    const ResourceProvider &source = resourcesOrDefault(resources);
    const QString name = CaptionFileName(picture);
    // Asked first so that a picture without a caption raises no
    // "file not found" message.
    if (!source.exists(name)) {
        qCDebug(lcText, "No caption file %s for the picture %s", qUtf8Printable(name), qUtf8Printable(picture));
        return std::nullopt;
    }
    const auto pack = source.openPack(name);
    if (!pack || pack->bytes().isEmpty()) return std::nullopt;
    // A line ends at CR LF, LF or CR, whichever comes first.
    const QByteArray &bytes = pack->bytes();
    qsizetype end = 0;
    while (end < bytes.size() && bytes.at(end) != '\r' && bytes.at(end) != '\n') ++end;
    QString caption = Cp1251::decode(QByteArrayView(bytes).first(end));
    qCDebug(lcText, "Read the caption file %s: \"%s\"", qUtf8Printable(name), qUtf8Printable(caption));
    return caption;
}
