#pragma once
// Pictures for fixtures, made on the spot.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// A picture of the size, filled with one colour, in the format (PNG unless said).
inline QByteArray pngOf(int width, int height, Qt::GlobalColor colour = Qt::red, const char *format = "PNG") {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
