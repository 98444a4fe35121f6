#pragma once
// TPack: a memory stream filled with one file's bytes, from the archive or
// else from a loose file. Every file the program reads goes through it.

#include <QBuffer>
#include <QImage>
#include <QString>
#include <memory>
#include <optional>

class TPack : public QBuffer {
public:
    explicit TPack(const QString &name);  // filled by LoadPackData, opened read-only at position 0
    explicit TPack(const QByteArray &bytes);  // opened read-only at position 0
    const QByteArray &bytes() const { return data(); }
};

std::unique_ptr<TPack> OpenPack(const QString &name);

// A picture from the archive: ".bmp" read as a bitmap, anything else decoded
// as JPEG. The error text names the file when the bytes are no such picture.
struct PictureResult {
    QImage image;
    QString error;  // empty on success
};
PictureResult LoadPackPicture(const QString &name);
