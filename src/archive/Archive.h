#pragma once
// The resource archive "interface.dat": one file that holds every page,
// picture, sound and structure file of a manual.
//
// Byte layout (little-endian):
//   0   3  signature "BMA"
//   3   4  reserved
//   7   8  DirPos: offset of the directory (its low 32 bits, signed, are used)
//   15  …  member data
//   DirPos … end of file: directory entries, one after another:
//       NameLen (1) · Name (NameLen bytes, Windows-1251, lower case)
//       · Size (4, unsigned) · Offset (4, unsigned) · Scrambled (1; 1 = scrambled)
// A scrambled member has every byte XOR kArchiveKey.
//
// An Archive object holds one opened archive; the main window owns the
// reader's and hands it to what reads pages, pictures, trees and lists.
// Lookups of a name that is no member fall back to loose files resolved
// against the archive's folder, and only to files that really lie in that
// folder's tree (manualFolder()): a name that climbs out, is rooted
// elsewhere or passes through a link that leads out is no file of the
// manual. The free functions below (OpenArchive, LoadPackData,
// FindPackData, …) read the process's default archive.
//
// The directory is untrusted input: an entry that cannot be read whole fails
// the opening; offsets and sizes that point past the end of the file are
// tolerated when the member is read (see readMemberBytes).

#include "archive/ResourceProvider.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class QIODevice;

// The one-byte key of the format: every scrambled member's bytes are XORed
// with it. A fixed constant so that archives from any packer interoperate.
inline constexpr quint8 kArchiveKey = 0xA7;

// The signature and the size of the header that precedes member data.
inline constexpr char kArchiveSignature[] = "BMA";
inline constexpr int kArchiveHeaderSize = 15;

// One directory entry in memory.
struct TData {
    quint8 NameLen = 0;
    QByteArray Name;  // raw bytes as stored (Windows-1251)
    qint32 Offset = 0;
    qint32 Size = 0;
    quint8 Scrambled = 0;
};

// The state of one opened archive.
struct TDatPack {
    qint64 DirPos = 0;
    qint32 EntryCount = 0;
    std::unique_ptr<QFile> ArchiveStream;
    std::optional<QList<TData>> Entries;
    QString ArchiveName;
    QString ArchiveFolder;  // ends with a separator
    // Name -> index of the last entry of that name; built once per opening.
    QHash<QByteArray, int> Index;
};

class Archive : public ResourceProvider {
public:
    Archive() = default;
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    // Opens the file (a name as the manual gives it) and reads its whole
    // directory. False when it is missing or no archive; lastError() then
    // says why, and a file that is there but damaged or unreadable has also
    // been told to the reader, naming it. A missing file is not told: the
    // manual's files are then read as loose files.
    // Reopening starts afresh.
    bool open(const QString &name);
    void close();
    bool isOpen() const { return m_pack.ArchiveStream != nullptr; }
    QString lastError() const { return m_error; }
    const TDatPack &state() const { return m_pack; }

    // Index of the member for the name (lower-cased, "/" taken as ""), or -1.
    int findMember(const QString &name) const;
    // The member's bytes, unscrambled; bytes past the end of the file read
    // as 0. Empty for an index out of range.
    QByteArray readMember(int index) const;

    // The member, or else the loose file, silently. Members are read through
    // handle when it is given (a handle of the caller's own on the archive
    // file, for a worker thread), else through the archive's own.
    std::optional<QByteArray> find(const QString &name, QIODevice *handle) const;
    std::optional<QByteArray> find(const QString &name) const override { return find(name, nullptr); }
    // A member of that name, or the loose file find() would read.
    bool exists(const QString &name) const override;
    // The loose file find() would read, by its real name.
    std::optional<QString> localFile(const QString &name) const override;

    // The folder whose tree holds the manual's loose files: the archive's,
    // or the program's while no archive was ever opened.
    QString manualFolder() const;

private:
    TDatPack m_pack;
    QString m_error;
};

// The archive the free functions read: the one set last, else one the
// process keeps for itself (quirectl, tests). setDefaultArchive(nullptr)
// goes back to the process's own.
Archive &defaultArchive();
void setDefaultArchive(Archive *archive);
// The given source, or the default archive when none is given.
const ResourceProvider &resourcesOrDefault(const ResourceProvider *resources);

// The default archive's state (for quirectl and tests).
const TDatPack &DatPack();

bool OpenArchive(const QString &name);
void CloseArchive();

// The default archive's Archive::findMember and readMember.
int FindMember(const QString &name);
QByteArray ReadMember(int index);

// The name relative to the folder: the folder cut off the front when the
// name has a drive (or is natively absolute) and begins with that folder.
QString StripArchiveFolder(const QString &name, const QString &folder);

// The bytes of a member, or else of the loose file; shows "Не найден файл"
// and gives nothing when neither exists. Empty name: nothing, silently.
QByteArray LoadPackData(const QString &name);

// The same lookup without the message (Archive::find on the default archive).
std::optional<QByteArray> FindPackData(const QString &name, QIODevice *archive = nullptr);

// The message the reader gets for a file that cannot be found.
QString MissingFileMessage(const QString &name);

// XORs every byte with the archive key (scrambling and unscrambling alike).
QByteArray Unscramble(const QByteArray &bytes);

// ---- The archive file itself, without the process's state (quirectl, tests).

// The outcome of reading an archive's header and directory.
struct ArchiveDirectory {
    enum class Status { Ok, TooShort, BadSignature, BadDirPos, Truncated, ReadError };
    Status status = Status::Ok;
    qint64 dirPos = 0;
    qint64 fileSize = 0;
    QList<TData> entries;  // in file order; empty unless Ok
};

// Reads the header and the whole directory (one read) from an open device.
// A device of size 0 is an archive with no entries.
ArchiveDirectory readArchiveDirectory(QIODevice &device);

// A short English description of a failed status, for tools.
QString describeArchiveStatus(ArchiveDirectory::Status status);

// The entry's bytes from the device, unscrambled when Scrambled is 1. What
// lies past the end of the device reads as 0; a negative offset or size gives
// nothing. The result is never longer than the device, so a lying directory
// cannot make a small file claim gigabytes of memory.
QByteArray readMemberBytes(QIODevice &device, const TData &entry);
