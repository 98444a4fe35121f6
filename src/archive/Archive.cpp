/*
 * Reads the resource archive and serves its members by name. readArchiveDirectory checks the
 * header, seeks to the directory, reads all of it at once and lets parseDirectory split it into
 * entries. Archive::open keeps those entries, a name-to-index hash and the open file. findMember
 * normalizes a name for that hash, and readMemberBytes reads, unscrambles and zero-pads one entry.
 * find and exists try a member first, then a loose file that localFile accepts only inside the
 * manual's folder tree. The free functions forward to defaultArchive(), which is the archive set
 * last or else a static one.
 */
#include "archive/Archive.h"

#include "archive/Logging.h"
#include "base/Cp1251.h"
#include "base/FolderTree.h"
#include "base/PathUtils.h"
#include "base/UiServices.h"

#include <QFileInfo>
#include <QtEndian>

#include <algorithm>

namespace {

// Set by setDefaultArchive and held without ownership; null means the function-local archive in
// defaultArchive() is used.
Archive *g_default = nullptr;

bool isExistingFile(const QString &native) { return QFileInfo(native).isFile(); }

// Keeps the trailing separator, e.g. "data\interface.dat" gives "data\"; a bare "interface.dat"
// gives an empty string, so open keeps the program's folder.
QString folderOf(const QString &name) {
    qsizetype cut = name.size() - 1;
    while (cut >= 0 && !IsPathSeparator(name[cut])) --cut;
    return cut < 0 ? QString() : name.left(cut + 1);
}

// nullopt only when the file cannot be opened; the bytes are the file's whole content.
std::optional<QByteArray> readWholeFile(const QString &native) {
    QFile file(native);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

// Walks the directory bytes; false when an entry runs past their end.
bool parseDirectory(const QByteArray &bytes, QList<TData> &entries) {
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype end = bytes.size();
    qsizetype pos = 0;
    // The smallest entry has 10 bytes; reserving for it avoids regrowth.
    entries.reserve(end / 10 + 1);
    do {
        TData entry;
        // Each entry needs 1 length byte, then NameLen name bytes plus 9 (size 4, offset 4, flag
        // 1); e.g. NameLen 5 read at pos 0 needs 1 + 5 + 9 = 15 bytes up to end.
        if (pos + 1 > end) return false;
        entry.NameLen = data[pos++];
        if (pos + entry.NameLen + 9 > end) return false;
        entry.Name = QByteArray(bytes.constData() + pos, entry.NameLen);
        pos += entry.NameLen;
        // Stored unsigned but kept as qint32, so a value of 2^31 or more turns negative, which
        // readMemberBytes answers with no bytes.
        entry.Size = static_cast<qint32>(qFromLittleEndian<quint32>(data + pos));
        entry.Offset = static_cast<qint32>(qFromLittleEndian<quint32>(data + pos + 4));
        entry.Scrambled = data[pos + 8];
        pos += 9;
        entries.append(std::move(entry));
    } while (pos < end);
    return true;
}

}  // namespace

Archive &defaultArchive() {
    static Archive processArchive;
    return g_default ? *g_default : processArchive;
}

void setDefaultArchive(Archive *archive) { g_default = archive; }

const ResourceProvider &resourcesOrDefault(const ResourceProvider *resources) {
    return resources ? *resources : defaultArchive();
}

const TDatPack &DatPack() { return defaultArchive().state(); }
bool OpenArchive(const QString &name) { return defaultArchive().open(name); }
void CloseArchive() { defaultArchive().close(); }
int FindMember(const QString &name) { return defaultArchive().findMember(name); }
QByteArray ReadMember(int index) { return defaultArchive().readMember(index); }
std::optional<QByteArray> FindPackData(const QString &name, QIODevice *archive) {
    return defaultArchive().find(name, archive);
}
QByteArray LoadPackData(const QString &name) { return defaultArchive().load(name); }

QByteArray Unscramble(const QByteArray &bytes) {
    QByteArray out(bytes.size(), Qt::Uninitialized);
    std::transform(bytes.cbegin(), bytes.cend(), out.begin(),
                   [](char c) { return static_cast<char>(static_cast<quint8>(c) ^ kArchiveKey); });
    return out;
}

ArchiveDirectory readArchiveDirectory(QIODevice &device) {
    ArchiveDirectory result;
    result.fileSize = device.size();
    // An empty device counts as Ok with no entries and dirPos 0.
    if (result.fileSize == 0) return result;
    if (result.fileSize < kArchiveHeaderSize) {
        result.status = ArchiveDirectory::Status::TooShort;
        return result;
    }
    if (!device.seek(0)) {
        result.status = ArchiveDirectory::Status::ReadError;
        return result;
    }
    const QByteArray header = device.read(kArchiveHeaderSize);
    if (header.size() != kArchiveHeaderSize) {
        result.status = ArchiveDirectory::Status::ReadError;
        return result;
    }
    if (!header.startsWith(kArchiveSignature)) {
        result.status = ArchiveDirectory::Status::BadSignature;
        return result;
    }
    // The 8 bytes after the 3-byte signature and 4 reserved bytes.
    result.dirPos = qFromLittleEndian<qint64>(header.constData() + 7);
    // Only the low 32 bits count, taken as signed: the directory lies below 2 GiB.
    const qint32 start = static_cast<qint32>(static_cast<quint32>(result.dirPos));
    // Requiring start below the file size leaves at least one directory byte, so parseDirectory's
    // first length read has data.
    if (start < 0 || start >= result.fileSize) {
        result.status = ArchiveDirectory::Status::BadDirPos;
        return result;
    }
    if (!device.seek(start)) {
        result.status = ArchiveDirectory::Status::ReadError;
        return result;
    }
    // One read of the whole directory; parsing happens in memory.
    const QByteArray directory = device.read(result.fileSize - start);
    if (directory.size() != result.fileSize - start) {
        result.status = ArchiveDirectory::Status::ReadError;
        return result;
    }
    if (!parseDirectory(directory, result.entries)) {
        // Entries are dropped so that any status other than Ok comes with an empty list.
        result.entries.clear();
        result.status = ArchiveDirectory::Status::Truncated;
    }
    return result;
}

QString describeArchiveStatus(ArchiveDirectory::Status status) {
    switch (status) {
    case ArchiveDirectory::Status::Ok: return QStringLiteral("ok");
    case ArchiveDirectory::Status::TooShort: return QStringLiteral("the file is shorter than an archive header");
    case ArchiveDirectory::Status::BadSignature: return QStringLiteral("wrong archive signature");
    case ArchiveDirectory::Status::BadDirPos: return QStringLiteral("the directory position lies outside the file");
    case ArchiveDirectory::Status::Truncated: return QStringLiteral("the directory is truncated");
    case ArchiveDirectory::Status::ReadError: return QStringLiteral("the file cannot be read");
    }
    // Reached only for a value outside the enum; gives an empty string.
    return {};
}

QByteArray readMemberBytes(QIODevice &device, const TData &entry) {
    if (entry.Offset < 0 || entry.Size < 0) return {};
    const qint64 fileSize = device.size();
    // No member can be larger than the file that holds it.
    const qint64 length = std::min<qint64>(entry.Size, fileSize);
    const qint64 available = std::clamp<qint64>(fileSize - entry.Offset, 0, length);
    QByteArray bytes;
    // A failed seek leaves bytes empty, so the whole member reads as zeros.
    if (available > 0 && device.seek(entry.Offset)) bytes = device.read(available);
    // Only the value 1 unscrambles; done before padding so the padding stays zero.
    if (entry.Scrambled == 1) bytes = Unscramble(bytes);
    // What the file does not hold reads as 0, scrambled or not.
    bytes.append(length - bytes.size(), '\0');
    return bytes;
}

bool Archive::open(const QString &name) {
    // The program's folder first; replaced by the archive's own folder below when the name has
    // one.
    m_pack.ArchiveFolder = GetExeDir();
    const QString native = toNativePath(name);
    // A missing file is only logged, not shown to the reader.
    if (name.isEmpty() || !QFileInfo::exists(native)) {
        m_error = QStringLiteral("no such file: %1").arg(name);
        qCInfo(lcArchive, "Cannot open the archive %s: %s", qUtf8Printable(name), qUtf8Printable(m_error));
        return false;
    }
    // A FIFO or a device would block the opening or never end; a folder is
    // no archive.
    if (!QFileInfo(native).isFile()) {
        m_error = QStringLiteral("%1: not a regular file").arg(name);
        qCInfo(lcArchive, "Cannot open the archive %s: %s", qUtf8Printable(name), qUtf8Printable(m_error));
        return false;
    }

    // Reopening starts afresh as well, so a second opening of the same name
    // cannot pile a second copy of the directory onto the first.
    close();
    m_pack.ArchiveName = name;
    const QString folder = folderOf(name);
    if (!folder.isEmpty()) m_pack.ArchiveFolder = folder;

    auto file = std::make_unique<QFile>(native);
    if (!file->open(QIODevice::ReadOnly)) {
        // The reason is taken before close(), and m_error set after it, because close() clears
        // m_error.
        const QString why = file->errorString();
        close();
        m_error = QStringLiteral("%1: %2").arg(name, why);
        qCInfo(lcArchive, "Cannot open the archive %s", qUtf8Printable(m_error));
        uiServices().showMessage(QStringLiteral("Не удаётся прочитать архив \r\n") + name);
        return false;
    }
    ArchiveDirectory directory = readArchiveDirectory(*file);
    // The archive's own damage is told first, naming it: what the manual then
    // misses (its structure files) follows from it.
    if (directory.status == ArchiveDirectory::Status::BadSignature)
        uiServices().showMessage(QStringLiteral("Неверная сигнатура архива\r\n") + name);
    else if (directory.status == ArchiveDirectory::Status::ReadError)
        uiServices().showMessage(QStringLiteral("Не удаётся прочитать архив \r\n") + name);
    else if (directory.status != ArchiveDirectory::Status::Ok)
        uiServices().showMessage(QStringLiteral("Архив повреждён \r\n") + name);
    // On any damage the archive is left closed and the local file handle is destroyed on return.
    if (directory.status != ArchiveDirectory::Status::Ok) {
        close();
        m_error = QStringLiteral("%1: %2").arg(name, describeArchiveStatus(directory.status));
        qCInfo(lcArchive, "Cannot open the archive %s", qUtf8Printable(m_error));
        return false;
    }

    m_pack.DirPos = directory.dirPos;
    m_pack.EntryCount = static_cast<qint32>(directory.entries.size());
    // Duplicate names: the later index overwrites the earlier, so EntryCount counts every entry
    // while Index.size() counts distinct names.
    m_pack.Index.reserve(directory.entries.size());
    for (qsizetype i = 0; i < directory.entries.size(); ++i)
        m_pack.Index.insert(directory.entries[i].Name, static_cast<int>(i));  // later entries win
    m_pack.Entries = std::move(directory.entries);
    // Moving the open file in is what makes isOpen() true; readMember reads through it.
    m_pack.ArchiveStream = std::move(file);
    qCInfo(lcArchive, "Opened the archive %s: %d entries, %d distinct names, files beside it in %s",
           qUtf8Printable(native), int(m_pack.EntryCount), int(m_pack.Index.size()),
           qUtf8Printable(m_pack.ArchiveFolder));
    return true;
}

void Archive::close() {
    m_pack.Entries.reset();
    m_pack.Index.clear();
    m_pack.ArchiveStream.reset();
    m_pack.EntryCount = 0;
    m_pack.DirPos = 0;
    m_pack.ArchiveName.clear();
    m_error.clear();
}

// Example: "Pages/Intro.htm" becomes "pages\intro.htm" before encoding; a name with a character
// Windows-1251 lacks cannot match and gives -1.
int Archive::findMember(const QString &name) const {
    if (!m_pack.Entries) return -1;
    QString key = name.toLower();
    key.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const std::optional<QByteArray> bytes = Cp1251::encodeStrict(key);
    if (!bytes) return -1;
    return m_pack.Index.value(*bytes, -1);
}

QByteArray Archive::readMember(int index) const {
    if (!m_pack.Entries || !m_pack.ArchiveStream || index < 0 || index >= m_pack.Entries->size()) return {};
    return readMemberBytes(*m_pack.ArchiveStream, m_pack.Entries->at(index));
}

QString StripArchiveFolder(const QString &name, const QString &folder) {
    // Only a name with a drive (HasDrive) can be cut; a relative name is already in member form.
    if (name.isEmpty() || !HasDrive(name)) return name;
    // Cut the folder only when the name really lies under it: a name elsewhere
    // that merely has a drive must not lose characters and turn into the name
    // of some unrelated member.
    return BeginsWithFolder(name, folder) ? name.mid(folder.size()) : name;
}

QString Archive::manualFolder() const {
    return m_pack.ArchiveFolder.isEmpty() ? GetExeDir() : m_pack.ArchiveFolder;
}

std::optional<QString> Archive::localFile(const QString &name) const {
    if (name.isEmpty()) return std::nullopt;
    const QString folder = manualFolder();
    // Lower-cased because member names and loose files are looked up in lower case relative to the
    // folder.
    const QString relative = StripArchiveFolder(name, folder).toLower();
    // The file of the name as asked (a relative one in the current folder)
    // wins over the one beside the archive, when it is the manual's at all.
    for (const QString &candidate : {name, ResolvePath(relative, folder)}) {
        const QString native = toNativePath(candidate);
        if (!isExistingFile(native)) continue;
        if (std::optional<QString> real = FileInFolderTree(native, folder)) return real;
        qCInfo(lcArchive, "%s lies outside the manual's folder %s: not read", qUtf8Printable(native),
               qUtf8Printable(folder));
    }
    return std::nullopt;
}

std::optional<QByteArray> Archive::find(const QString &name, QIODevice *handle) const {
    // An empty name gives empty bytes rather than nullopt, so it is never reported as missing.
    if (name.isEmpty()) return QByteArray();
    const int index = findMember(StripArchiveFolder(name, m_pack.ArchiveFolder).toLower());
    if (index >= 0) {
        if (!handle) return readMember(index);
        // A closed handle is opened read-only; if that fails the member counts as unreadable.
        // Entries is set here because findMember returned an index.
        if (!handle->isOpen() && !handle->open(QIODevice::ReadOnly)) return std::nullopt;
        return readMemberBytes(*handle, m_pack.Entries->at(index));
    }
    const std::optional<QString> file = localFile(name);
    if (!file) {
        qCDebug(lcArchive, "%s is neither an archive member nor a file in the manual's folder", qUtf8Printable(name));
        return std::nullopt;
    }
    qCDebug(lcArchive, "%s is no archive member: read the file %s", qUtf8Printable(name), qUtf8Printable(*file));
    // nullopt when the accepted file cannot be opened after all.
    return readWholeFile(*file);
}

// Same order as find: a member, then a loose file localFile accepts; findMember lower-cases the
// name itself.
bool Archive::exists(const QString &name) const {
    if (findMember(StripArchiveFolder(name, m_pack.ArchiveFolder)) >= 0) return true;
    return localFile(name).has_value();
}
