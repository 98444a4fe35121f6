// The archive as the rest of the program sees it: opening, lookups, member
// reads over damaged directories, the fallback to loose files and TPack.

#include "archive/Archive.h"
#include "archive/ArchiveWriter.h"
#include "archive/Pack.h"
#include "base/PathUtils.h"
#include "support/AuthorText.h"
#include "support/ProcessState.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"
#include "support/TestPictures.h"

#include <QDir>
#include <QFile>

#include <optional>

#include <gtest/gtest.h>

namespace {

// The message LoadPackData and OpenPack give for a name that is neither a member nor a loose file;
// the tests expect it followed directly by the name as it was asked for.
const QString kNotFound = QStringLiteral("Не найден файл \r\n");


// Builds archive bytes by hand: header, member data, then directory, so a test can point DirPos
// anywhere. The header is 15 bytes here, so rawArchive(16, "x", entry) puts the one data byte at
// 15 and the directory right after it at 16.
QByteArray rawArchive(quint64 dirPos, const QByteArray &data, const QByteArray &directory) {
    return ArchiveWriter::header(dirPos) + data + directory;
}

// Each test gets a fresh program folder (exeDir) and manual folder (root), and RecordingUi catches
// every message the archive shows.
class ArchiveTest : public ::testing::Test {
protected:
    // The process-wide archive state is built only once exeDir exists, and it is reset in
    // TearDown, before the TempDir members are destroyed.
    void SetUp() override { state.emplace(exeDir.path()); }
    void TearDown() override { state.reset(); }
    // Writes the archive bytes as arch/interface.dat and opens it.
    QString openBytes(const QByteArray &bytes) {
        // Always under arch/, so archiveFolder() is where loose files are looked for and what
        // ArchiveFolder is expected to be.
        const QString path = root.write(QStringLiteral("arch/interface.dat"), bytes);
        opened = OpenArchive(path);
        return path;
    }
    QString archiveFolder() const { return root.path() + QStringLiteral("arch/"); }

    TempDir exeDir, root;
    RecordingUi ui;
    std::optional<ScopedProcessState> state;
    bool opened = false;
};

// ---------------------------------------------------------------- opening

struct OpenCase {
    const char *what;
    QByteArray bytes;
    bool opens;
    int entries;
    QString told;  // the message's first line, the archive's name follows; empty when nothing is told
};

// An empty file opens with no entries, but a lone header whose DirPos 15 is its own end does not.
// Each failure shows exactly one message: its first line followed by the full path.
TEST_F(ArchiveTest, OpeningFollowsTheHeaderAndRejectsDirectoriesThatCannotBeRead) {
    const QString damaged = QStringLiteral("Архив повреждён \r\n");
    const QByteArray oneEntry = ArchiveWriter::entry("a", 1, 15, 0);
    // In "high half of DirPos ignored", 0x500000010 keeps only its low 32 bits, 0x10 = 16, so it
    // reads like "one entry". 0xFFFFFFF0 taken as a signed 32-bit value is -16, which lies before
    // the start.
    const QList<OpenCase> cases = {
        {"empty file", {}, true, 0, {}},
        {"header only, directory at its end", ArchiveWriter::header(15), false, 0, damaged},
        {"shorter than a header", QByteArray("BMA\0\0\0\0", 7), false, 0, damaged},
        {"wrong signature", rawArchive(16, "x", oneEntry).replace(0, 3, "PK\3"), false, 0,
         QStringLiteral("Неверная сигнатура архива\r\n")},
        {"one entry", rawArchive(16, "x", oneEntry), true, 1, {}},
        {"high half of DirPos ignored", rawArchive(0x500000010ULL, "x", oneEntry), true, 1, {}},
        {"DirPos past the end", rawArchive(4000, "x", oneEntry), false, 0, damaged},
        {"DirPos negative as 32 bits", rawArchive(0xFFFFFFF0ULL, "x", oneEntry), false, 0, damaged},
        {"name runs past the end", rawArchive(16, "x", QByteArray("\x40" "abc", 4)), false, 0, damaged},
        {"last byte of an entry missing", rawArchive(16, "x", oneEntry.chopped(1)), false, 0, damaged},
        {"second entry truncated", rawArchive(16, "x", oneEntry + oneEntry.left(5)), false, 0, damaged},
    };
    for (const OpenCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for every case, so each one sees only its own messages.
        ui.messages.clear();
        const QString path = openBytes(c.bytes);
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(ui.messages, c.told.isEmpty() ? QStringList() : QStringList{c.told + path});
        EXPECT_EQ(DatPack().Entries.has_value(), c.opens);
        EXPECT_EQ(DatPack().EntryCount, c.entries);
        EXPECT_EQ(DatPack().ArchiveName, c.opens ? path : QString());
        // The folder follows the archive whether or not the opening succeeds.
        EXPECT_EQ(DatPack().ArchiveFolder, archiveFolder());
        // Closed after every case, so the next opening starts with no archive open.
        CloseArchive();
    }
}

// A missing archive file fails silently and leaves the open archive's members readable. The folder
// still reverts, because resetting it is the first step of every opening.
TEST_F(ArchiveTest, MissingArchiveIsSilentAndKeepsTheOpenOne) {
    openBytes(ArchiveWriter::build({{"a.htm", "A"}}));
    ASSERT_TRUE(opened);
    EXPECT_FALSE(OpenArchive(root.path() + QStringLiteral("nowhere/interface.dat")));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(FindMember(QStringLiteral("a.htm")), 0);
    // The folder goes back to the program's own, as the first step of opening does.
    EXPECT_EQ(DatPack().ArchiveFolder, exeDir.path());
}

TEST_F(ArchiveTest, OpeningAnotherArchiveReplacesTheFirst) {
    openBytes(ArchiveWriter::build({{"first.txt", "1"}}));
    const QString second = root.write(QStringLiteral("other/second.dat"), ArchiveWriter::build({{"second.txt", "2"}}));
    // Members of the first archive vanish, and the folder moves to the second archive's folder.
    ASSERT_TRUE(OpenArchive(second));
    EXPECT_EQ(FindMember(QStringLiteral("first.txt")), -1);
    EXPECT_EQ(ReadMember(FindMember(QStringLiteral("second.txt"))), "2");
    EXPECT_EQ(DatPack().ArchiveFolder, root.path() + QStringLiteral("other/"));
    // Opening the same name again does not duplicate the directory.
    ASSERT_TRUE(OpenArchive(second));
    EXPECT_EQ(DatPack().EntryCount, 1);
}

// ---------------------------------------------------------------- member bytes

TEST_F(ArchiveTest, MemberReadsStayInsideTheFileAndZeroFillTheRest) {
    // "HELLO" at 15; the directory follows at 20.
    struct ReadCase {
        const char *what;
        quint32 size, offset;
        quint8 scrambled;
        QByteArray expected;
    };
    // Each case becomes one member "m", in order, so ReadMember(i) reads cases[i]. 0x80000000 and
    // 0xFFFFFFFF are negative as signed 32-bit values and give empty reads. Zero fill past the end
    // is not scrambled, and a Scrambled value of 2 reads as stored.
    const QList<ReadCase> cases = {
        {"inside", 5, 15, 0, "HELLO"},
        {"from the header", 3, 0, 0, "BMA"},
        {"starts past the end", 3, 100000, 0, QByteArray(3, '\0')},
        {"scrambled past the end stays zero", 2, 100000, 1, QByteArray(2, '\0')},
        {"negative offset", 2, 0x80000000u, 0, QByteArray("")},
        {"negative size", 0xFFFFFFFFu, 15, 0, QByteArray("")},
        {"Scrambled 2 is stored plain", 5, 15, 2, "HELLO"},
    };
    QByteArray directory;
    for (const ReadCase &c : cases) directory += ArchiveWriter::entry("m", c.size, c.offset, c.scrambled);
    // The member at index cases.size() starts at 17, inside "HELLO". Its size, 0x7FFFFFFF, is far
    // past the file.
    directory += ArchiveWriter::entry("huge", 0x7FFFFFFF, 17, 0);
    openBytes(rawArchive(20, "HELLO", directory));
    ASSERT_TRUE(opened);
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(ReadMember(i), cases[i].expected);
    }
    // Past the end of the file: what is there, then zeros; and a size far
    // past the file is cut to the file's size, not gigabytes of zeros.
    const QByteArray huge = ReadMember(cases.size());
    // The read is cut to fileSize bytes. The real bytes run from offset 17 to the end of the file,
    // which is fileSize - 17 bytes starting with "LLO", and 17 zeros fill up the rest.
    const qint64 fileSize = 20 + directory.size();
    EXPECT_EQ(huge.size(), fileSize);
    EXPECT_TRUE(huge.startsWith("LLO"));
    EXPECT_EQ(huge.right(17), QByteArray(17, '\0'));
    // Indexes outside the directory, here -1 and one past "huge", read as empty.
    EXPECT_TRUE(ReadMember(-1).isEmpty());
    EXPECT_TRUE(ReadMember(cases.size() + 1).isEmpty());
}

// ---------------------------------------------------------------- lookups and loose files

TEST_F(ArchiveTest, NamesResolveToMembersOrLooseFiles) {
    // "a.htm" is stored twice, and the later copy ("second") is the one found. "s.bin" is stored
    // scrambled and reads back plain. The Cyrillic name is stored in cp1251.
    openBytes(ArchiveWriter::build({
        {"struct_main.txt", "main"},
        {"a.htm", "first"},
        {"a.htm", "second"},
        {"B.htm", "capital member"},
        {"pages\\a.htm", "page"},
        {"s.bin", "secret", 1},
        {"raw.bin", "\xA7\x01", 2},
        {cp1251("глава.txt"), "chapter"},
    }));
    ASSERT_TRUE(opened);
    root.write(QStringLiteral("arch/B.htm"), "loose B");
    root.write(QStringLiteral("arch/Img/P.JPG"), "loose picture");

    struct LookupCase {
        QString name;
        QByteArray expected;
        bool missing;
    };
    const QList<LookupCase> cases = {
        {QStringLiteral("Struct_Main.TXT"), "main", false},
        {QStringLiteral("a.htm"), "second", false},
        {QStringLiteral("B.htm"), "loose B", false},
        {QStringLiteral("pages/a.htm"), "page", false},
        {archiveFolder() + QStringLiteral("PAGES\\A.htm"), "page", false},
        {archiveFolder() + QStringLiteral("pages/a.htm"), "page", false},
        {QStringLiteral("s.bin"), "secret", false},
        {QStringLiteral("raw.bin"), "\xA7\x01", false},
        {QStringLiteral("ГЛАВА.txt"), "chapter", false},
        {QStringLiteral("img/p.jpg"), "loose picture", false},
        {QStringLiteral("日本.txt"), {}, true},
        {QStringLiteral("Missing.txt"), {}, true},
    };
    for (const LookupCase &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ui.messages.clear();
        EXPECT_EQ(LoadPackData(c.name), c.expected);
        EXPECT_EQ(ui.messages, c.missing ? QStringList{kNotFound + c.name} : QStringList{});
    }
    // The member stored as "B.htm" is not found by FindMember, so the loose arch/B.htm answers for
    // that name.
    EXPECT_EQ(FindMember(QStringLiteral("B.htm")), -1);
    ui.messages.clear();
    // An empty name gives empty data with no message, unlike any other missing name.
    EXPECT_TRUE(LoadPackData(QString()).isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
}

// A manual's loose files come from its own folder tree and nowhere else: a
// climb, a rooted name elsewhere, a sibling folder whose name merely begins
// like it, or a link that leads out names no file of the manual, so a page
// or a request cannot show the reader's private files.
TEST_F(ArchiveTest, LooseFilesComeOnlyFromTheManualsFolderTree) {
    openBytes(ArchiveWriter::build({{"a.htm", "member"}, {"pages\\m.htm", "member page"}}));
    ASSERT_TRUE(opened);
    root.write(QStringLiteral("arch/pages/in.htm"), "inside");
    root.write(QStringLiteral("up.txt"), "above the archive");
    // "arcx" has as many letters as "arch": only a whole folder name counts.
    const QString sibling = root.write(QStringLiteral("arcx/a.htm"), "sibling");
    TempDir elsewhere;
    const QString secret = elsewhere.write(QStringLiteral("private/secret.txt"), "secret");
    // Three links are made: one to a file outside, one to a folder outside, and one that stays
    // inside arch.
    ASSERT_TRUE(QFile::link(secret, archiveFolder() + QStringLiteral("link.txt")));
    ASSERT_TRUE(QFile::link(elsewhere.path() + QStringLiteral("private"), archiveFolder() + QStringLiteral("linkdir")));
    ASSERT_TRUE(QFile::link(archiveFolder() + QStringLiteral("pages/in.htm"), archiveFolder() + QStringLiteral("alias.htm")));
    const QString rootName = QDir(root.path()).dirName();

    struct Case {
        QString name;
        std::optional<QByteArray> expected;  // nothing: no file of the manual
    };
    const QList<Case> cases = {
        {QStringLiteral("a.htm"), "member"},
        {archiveFolder() + QStringLiteral("pages/m.htm"), "member page"},
        {QStringLiteral("pages\\in.htm"), "inside"},
        {QStringLiteral("PAGES/IN.HTM"), "inside"},
        {archiveFolder() + QStringLiteral("pages/in.htm"), "inside"},
        {QStringLiteral("pages\\..\\pages\\in.htm"), "inside"},
        {QStringLiteral("alias.htm"), "inside"},  // a link that stays inside
        {QStringLiteral("..\\up.txt"), std::nullopt},
        {QStringLiteral("../up.txt"), std::nullopt},
        {QStringLiteral("pages\\..\\..\\up.txt"), std::nullopt},
        {QStringLiteral("..\\..\\") + rootName + QStringLiteral("\\up.txt"), std::nullopt},
        {root.path() + QStringLiteral("up.txt"), std::nullopt},
        {archiveFolder() + QStringLiteral("pages/../../up.txt"), std::nullopt},
        {secret, std::nullopt},
        {sibling, std::nullopt},
        {QStringLiteral("..\\arcx\\a.htm"), std::nullopt},
        {QStringLiteral("link.txt"), std::nullopt},
        {QStringLiteral("linkdir\\secret.txt"), std::nullopt},
    };
    const Archive &archive = defaultArchive();
    // find, exists and LoadPackData must agree for every case. A refused name behaves exactly like
    // a missing one, including the not-found message.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(archive.find(c.name), c.expected);
        EXPECT_EQ(archive.exists(c.name), c.expected.has_value());
        ui.messages.clear();
        EXPECT_EQ(LoadPackData(c.name), c.expected.value_or(QByteArray()));
        EXPECT_EQ(ui.messages, c.expected ? QStringList{} : QStringList{kNotFound + c.name});
    }
}

// A relative name is looked for in the current folder first, but only when
// that folder lies in the manual's tree.
TEST_F(ArchiveTest, NameAsAskedInTheCurrentFolderWinsOnlyInsideTheManualsTree) {
    openBytes(ArchiveWriter::build({{"member.txt", "m"}}));
    root.write(QStringLiteral("arch/here.txt"), "beside the archive");
    root.write(QStringLiteral("arch/pages/here.txt"), "current folder inside");
    TempDir work;
    work.write(QStringLiteral("here.txt"), "current folder outside");
    work.write(QStringLiteral("member.txt"), "not the member");
    // Only with the current folder inside arch does here.txt come from it. From work, the name
    // falls back to arch/here.txt, and work's member.txt is never used.
    const struct {
        QString current;
        QByteArray expected;
    } cases[] = {
        {archiveFolder() + QStringLiteral("pages"), "current folder inside"},
        {work.path(), "beside the archive"},
    };
    // The current folder is restored right after the loads, before the checks, so later cases and
    // tests run from the original folder.
    const QString previous = QDir::currentPath();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.current.toStdString());
        ASSERT_TRUE(QDir::setCurrent(c.current));
        const QByteArray here = LoadPackData(QStringLiteral("here.txt"));
        const QByteArray member = LoadPackData(QStringLiteral("member.txt"));
        QDir::setCurrent(previous);
        EXPECT_EQ(here, c.expected);
        EXPECT_EQ(member, "m");  // a member still comes first
    }
}

// Closing drops the members but keeps ArchiveFolder. The loose arch/a.htm, which the member was
// hiding, is then served.
TEST_F(ArchiveTest, AfterClosingLooseFilesAreServedFromTheSameFolder) {
    openBytes(ArchiveWriter::build({{"a.htm", "member"}}));
    root.write(QStringLiteral("arch/a.htm"), "loose");
    ASSERT_EQ(LoadPackData(QStringLiteral("a.htm")), "member");
    CloseArchive();
    EXPECT_EQ(FindMember(QStringLiteral("a.htm")), -1);
    EXPECT_TRUE(DatPack().ArchiveName.isEmpty());
    EXPECT_EQ(DatPack().ArchiveFolder, archiveFolder());
    EXPECT_EQ(LoadPackData(QStringLiteral("a.htm")), "loose");
}

// ---------------------------------------------------------------- TPack and pictures

TEST_F(ArchiveTest, PackIsAReadOnlyStreamAtItsStart) {
    openBytes(ArchiveWriter::build({{"a.txt", "abc"}}));
    // OpenPack looks names up regardless of case. A missing name still yields a pack, one of size
    // 0, and shows the not-found message.
    const std::unique_ptr<TPack> pack = OpenPack(QStringLiteral("A.TXT"));
    EXPECT_TRUE(pack->isOpen());
    EXPECT_FALSE(pack->isWritable());
    EXPECT_EQ(pack->pos(), 0);
    EXPECT_EQ(pack->readAll(), "abc");
    const std::unique_ptr<TPack> missing = OpenPack(QStringLiteral("none.txt"));
    EXPECT_EQ(missing->size(), 0);
    EXPECT_EQ(ui.messages, QStringList{kNotFound + QStringLiteral("none.txt")});
}

// A 4×3 red picture encoded in the given format.
QByteArray encodedPicture(const char *format) { return pngOf(4, 3, Qt::red, format); }

TEST_F(ArchiveTest, PicturesDecodeByExtensionAndNameTheFileOnFailure) {
    // The decoder is chosen by extension alone. ".bmp" is decoded as BMP and anything else as
    // JPEG, so JPEG bytes in a ".bmp" and PNG bytes in a ".jpg" fail. The scrambled pic.jpg still
    // decodes, because reading unscrambles it first.
    openBytes(ArchiveWriter::build({
        {"pic.bmp", encodedPicture("BMP")},
        {"pic.jpg", encodedPicture("JPEG"), 1},
        {"photo.gif", encodedPicture("JPEG")},  // anything but .bmp is read as JPEG
        {"jpeg.bmp", encodedPicture("JPEG")},
        {"png.jpg", encodedPicture("PNG")},
    }));
    struct PictureCase {
        const char *name;
        bool decodes;
    };
    for (const PictureCase &c : {PictureCase{"PIC.BMP", true}, {"pic.jpg", true}, {"photo.gif", true},
                                 {"jpeg.bmp", false}, {"png.jpg", false}, {"absent.jpg", false}}) {
        SCOPED_TRACE(c.name);
        const PictureResult result = LoadPackPicture(QString::fromLatin1(c.name));
        // A failure leaves a null image, and the error names the file asked for, as the lookups
        // also show for "absent.jpg".
        EXPECT_EQ(result.error.isEmpty(), c.decodes);
        if (c.decodes) {
            EXPECT_EQ(result.image.size(), QSize(4, 3));
        } else {
            EXPECT_TRUE(result.image.isNull());
            EXPECT_TRUE(result.error.contains(QString::fromLatin1(c.name)));
        }
    }
}

}  // namespace
