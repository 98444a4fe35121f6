#pragma once
// The data block of a request from another program to the running viewer:
//   offset 0   2 bytes   request code, unsigned, little-endian
//   offset 16  up to 274 the file name, single-byte Windows-1251 text that
//                        ends at its first zero byte or after 274 bytes

#include <QByteArray>
#include <QString>
#include <optional>

// Reply to a request to show a page (the first private message number
// 1024 plus 666, kept so that existing companions recognise it).
inline constexpr quint32 kShowPageReply = 1690;

inline constexpr int kRequestNameOffset = 16;
inline constexpr int kRequestNameMax = 274;
inline constexpr int kRequestMinBlock = 18;

struct CopyDataRequest {
    quint16 Code = 0;  // 0 show a page, 1 print a picture
    QString Name;      // the file name, decoded
};

// The request a block holds; nothing for a block shorter than 18 bytes.
// Bytes beyond the block are never read, and the name never runs past 274 bytes.
std::optional<CopyDataRequest> parseCopyData(const QByteArray &block);

// A block as the companion sends it: code, zero padding, name, zero byte.
QByteArray makeCopyDataBlock(quint16 code, const QByteArray &name);

