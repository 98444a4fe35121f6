/*
 * TPack wraps one file's bytes in a read-only QBuffer. LoadPackPicture fetches a file through the
 * default archive and chooses the decoder by the file's suffix.
 */
#include "archive/Pack.h"

#include "archive/Archive.h"

#include <QFileInfo>

TPack::TPack(const QString &name) : TPack(LoadPackData(name)) {}

TPack::TPack(const QByteArray &bytes) {
    setData(bytes);
    open(QIODevice::ReadOnly);
}

std::unique_ptr<TPack> OpenPack(const QString &name) { return defaultArchive().openPack(name); }

PictureResult LoadPackPicture(const QString &name) {
    // Backslashes become slashes so that QFileInfo finds the suffix of a name like "pics\A.BMP",
    // which lowercases to "bmp".
    const bool bitmap = QFileInfo(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'))).suffix().toLower() == QLatin1String("bmp");
    const std::unique_ptr<TPack> pack = OpenPack(name);
    PictureResult result;
    if (!result.image.loadFromData(pack->bytes(), bitmap ? "BMP" : "JPEG"))
        result.error = bitmap ? QStringLiteral("Bitmap image is not valid: %1").arg(name)
                              : QStringLiteral("JPEG image is not valid: %1").arg(name);
    return result;
}
