#pragma once
// Writes archives in the layout Archive.h reads: header, member data from
// offset 15 in the order added, then the directory. The same members in the
// same order always give the same bytes (the reserved field is zero).
// quirectl pack builds manuals with it; tests build fixtures with it, and
// with the raw pieces below they build damaged or lying archives too.

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

class ArchiveWriter {
public:
    // Writes to the device, which must be open for writing, seekable and
    // positioned at its start. Nothing is written until the first member.
    explicit ArchiveWriter(QIODevice &device);

    // Appends a member. Scrambled 1 stores the data XORed with the key; any
    // other value stores it as given (and records that value). False, with
    // error() set, when the name is longer than 255 bytes, the archive would
    // pass 2 GiB, or the device fails.
    bool addMember(const QByteArray &name, const QByteArray &data, quint8 scrambled = 0);

    // Writes the directory and the header's directory position.
    bool finish();

    QString error() const { return m_error; }

    // The raw pieces.
    static QByteArray header(quint64 dirPos);
    static QByteArray entry(const QByteArray &name, quint32 size, quint32 offset, quint8 scrambled);

    struct Member {
        QByteArray name;
        QByteArray data;
        quint8 scrambled = 0;
    };
    // A whole archive in memory; empty when a member is refused.
    static QByteArray build(const QList<Member> &members);

private:
    bool begin();

    QIODevice &m_device;
    QByteArray m_directory;
    qint64 m_position = 0;
    bool m_started = false;
    QString m_error;
};
