// The packer's bytes: fixtures and quirectl pack depend on them.

#include "archive/Archive.h"
#include "archive/ArchiveWriter.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

TEST(ArchiveWriter, LaysOutHeaderDataAndDirectory) {
    // The third field 1 marks the second member as scrambled. The 7 signature bytes and an 8-byte
    // little-endian directory offset make 15, so "xy" sits at 15 and the scrambled "z" at 17, and
    // the directory starts at 18. Each entry is a name-length byte, the name, then size and offset
    // as 4-byte little-endian values, then the scrambled flag.
    const QByteArray bytes = ArchiveWriter::build({{"a", "xy"}, {"pages\\b", "z", 1}});
    const QByteArray expected = QByteArray("BMA\0\0\0\0" "\x12\0\0\0\0\0\0\0", 15)  // directory at 18
                                + "xy" + char('z' ^ kArchiveKey)
                                + QByteArray("\x01" "a" "\x02\0\0\0" "\x0F\0\0\0" "\0", 11)
                                + QByteArray("\x07" "pages\\b" "\x01\0\0\0" "\x11\0\0\0" "\x01", 17);
    EXPECT_EQ(bytes, expected);

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const ArchiveDirectory directory = readArchiveDirectory(buffer);
    ASSERT_EQ(directory.status, ArchiveDirectory::Status::Ok);
    ASSERT_EQ(directory.entries.size(), 2);
    // The reader undoes the XOR and hands back the plain byte.
    EXPECT_EQ(readMemberBytes(buffer, directory.entries[1]), "z");
}

TEST(ArchiveWriter, RefusesNamesLongerThanAByteCanCount) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ArchiveWriter writer(buffer);
    EXPECT_TRUE(writer.addMember(QByteArray(255, 'n'), "ok"));
    // 255 fits the one-byte name length; 256 does not, so the member is refused with an error.
    EXPECT_FALSE(writer.addMember(QByteArray(256, 'n'), "too long"));
    EXPECT_FALSE(writer.error().isEmpty());
}

TEST(ArchiveWriter, NoMembersMakeAnEmptyFile) {
    // With no members not even the header is written.
    EXPECT_TRUE(ArchiveWriter::build({}).isEmpty());
}

}  // namespace
