/*
 * Writes an archive in one pass over a seekable device: begin() writes a header whose directory
 * position is zero, each addMember() appends the member's bytes and queues its directory entry in
 * memory, and finish() appends the queued directory, then seeks back to write the real directory
 * position into the header. m_position holds the offset of the next byte, so it becomes each
 * member's recorded offset and, at the end, the directory position.
 */
#include "archive/ArchiveWriter.h"

#include "archive/Archive.h"

#include <QBuffer>
#include <QtEndian>

namespace {
// Writes the least significant byte first: 0x12345678 appends 78 56 34 12.
void appendLittleEndian32(QByteArray &out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}
}  // namespace

ArchiveWriter::ArchiveWriter(QIODevice &device) : m_device(device) {}

// The signature, four zero bytes, then the directory position as eight little-endian bytes.
QByteArray ArchiveWriter::header(quint64 dirPos) {
    QByteArray out(kArchiveSignature);
    out.append(4, '\0');
    char bytes[8];
    qToLittleEndian(dirPos, bytes);
    out.append(bytes, 8);
    return out;
}

// The entry is a length byte, the name, the size, the offset and the flag, so it takes name.size()
// + 10 bytes. A 5-byte name makes a 15-byte entry.
QByteArray ArchiveWriter::entry(const QByteArray &name, quint32 size, quint32 offset, quint8 scrambled) {
    QByteArray out;
    out.append(static_cast<char>(static_cast<quint8>(name.size())));
    out.append(name);
    appendLittleEndian32(out, size);
    appendLittleEndian32(out, offset);
    out.append(static_cast<char>(scrambled));
    return out;
}

bool ArchiveWriter::begin() {
    if (m_started) return true;
    m_started = true;
    // The directory position is filled in by finish().
    if (m_device.write(header(0)) != kArchiveHeaderSize) {
        m_error = QStringLiteral("cannot write: %1").arg(m_device.errorString());
        return false;
    }
    m_position = kArchiveHeaderSize;
    return true;
}

bool ArchiveWriter::addMember(const QByteArray &name, const QByteArray &data, quint8 scrambled) {
    if (name.size() > 255) {
        m_error = QStringLiteral("the name is longer than 255 bytes");
        return false;
    }
    // Offsets and the directory position must stay below 2 GiB.
    if (m_position + data.size() + m_directory.size() + name.size() + 10 > 0x7FFFFFFF) {
        m_error = QStringLiteral("the archive would pass 2 GiB");
        return false;
    }
    if (!begin()) return false;
    const QByteArray stored = scrambled == 1 ? Unscramble(data) : data;
    if (m_device.write(stored) != stored.size()) {
        m_error = QStringLiteral("cannot write: %1").arg(m_device.errorString());
        return false;
    }
    // The entry is given m_position before it advances, so its offset points at the first byte
    // just written.
    m_directory += entry(name, static_cast<quint32>(data.size()), static_cast<quint32>(m_position), scrambled);
    m_position += data.size();
    return true;
}

bool ArchiveWriter::finish() {
    // An archive without members is an empty file, which opens with no entries.
    if (!m_started) return true;
    const qint64 dirPos = m_position;
    // Offset 7 is where the eight-byte directory position goes; begin() wrote it as zero.
    if (m_device.write(m_directory) != m_directory.size() || !m_device.seek(7)) {
        m_error = QStringLiteral("cannot write: %1").arg(m_device.errorString());
        return false;
    }
    char bytes[8];
    qToLittleEndian(static_cast<quint64>(dirPos), bytes);
    if (m_device.write(bytes, 8) != 8) {
        m_error = QStringLiteral("cannot write: %1").arg(m_device.errorString());
        return false;
    }
    return true;
}

QByteArray ArchiveWriter::build(const QList<Member> &members) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    ArchiveWriter writer(buffer);
    for (const Member &member : members)
        if (!writer.addMember(member.name, member.data, member.scrambled)) return {};
    // With no members, finish() writes nothing, so an empty list gives an empty array, just as a
    // refused member does.
    if (!writer.finish()) return {};
    buffer.close();
    return out;
}
