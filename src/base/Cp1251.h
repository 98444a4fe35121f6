#pragma once
// Windows-1251, the code page of every manual: page bytes, list files and
// archive member names. Inside the program texts are QString; bytes are
// decoded where files are read and names encoded where they are looked up.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace Cp1251 {

// Bytes to text. Every byte maps to one character (0x98, unassigned in the
// code page, becomes U+0098 as the platform converters do).
QString decode(QByteArrayView bytes);

// Text to bytes. Characters the code page cannot hold become '?'.
QByteArray encode(QStringView text);

// Text to bytes, or nothing when any character has no byte in the code page.
std::optional<QByteArray> encodeStrict(QStringView text);
// The same appended to out; false, with out as it was, when a character
// has no byte in the code page.
bool appendStrict(QStringView text, QByteArray &out);

// The table the functions fall back to when the platform has no converter
// by the name "windows-1251": the character of each byte from 0x80 to 0xFF.
const char16_t *upperHalfTable();

}  // namespace Cp1251
