// Archives as objects: a failed opening says which file and why; two open at
// once each answer from their own file and folder; the process-wide front
// (OpenArchive, LoadPackData, FindPackData, OpenPack, DatPack, …) reads
// whichever archive is the default, and the process's own when none is set.

#include "archive/Archive.h"
#include "archive/ArchiveWriter.h"
#include "archive/Pack.h"
#include "archive/Resources.h"
#include "support/ProcessState.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

QByteArray rawArchive(quint64 dirPos, const QByteArray &data, const QByteArray &directory) {
    return ArchiveWriter::header(dirPos) + data + directory;
}

// A manual whose "page.htm" says the word and which alone holds "only_WORD.htm".
QByteArray manualOf(const QByteArray &word) {
    return ArchiveWriter::build({{"page.htm", word}, {"only_" + word + ".htm", word}});
}

QString onlyOf(const QByteArray &word) { return QStringLiteral("only_%1.htm").arg(QString::fromLatin1(word)); }

TEST(ArchiveObject, AFailedOpeningSaysWhichFileAndWhy) {
    TempDir dir;
    RecordingUi ui;
    const ScopedProcessState state(dir.path());
    const QString good = dir.write(QStringLiteral("good.dat"), manualOf("good"));
    const QByteArray oneEntry = ArchiveWriter::entry("a", 1, 15, 0);

    enum class Lies { File, Nothing, Folder };
    struct Case {
        const char *what;
        Lies lies;
        QByteArray bytes;
        const char *why;
        QString told;  // the message's first line, the archive's name follows; empty when nothing is told
    };
    const Case cases[] = {
        {"missing file", Lies::Nothing, {}, "no such file", {}},
        {"a folder of that name", Lies::Folder, {}, "not a regular file", {}},
        {"shorter than a header", Lies::File, QByteArray("BMA\0\0\0\0", 7), "shorter than an archive header", QStringLiteral("Архив повреждён \r\n")},
        {"wrong signature", Lies::File, rawArchive(16, "x", oneEntry).replace(0, 3, "PK\3"), "wrong archive signature",
         QStringLiteral("Неверная сигнатура архива\r\n")},
        {"directory past the end", Lies::File, rawArchive(4000, "x", oneEntry),
         "directory position lies outside the file", QStringLiteral("Архив повреждён \r\n")},
        {"directory before the start", Lies::File, rawArchive(0xFFFFFFF0ULL, "x", oneEntry),
         "directory position lies outside the file", QStringLiteral("Архив повреждён \r\n")},
        {"directory cut inside an entry", Lies::File, rawArchive(16, "x", oneEntry.chopped(1)),
         "directory is truncated", QStringLiteral("Архив повреждён \r\n")},
        {"directory cut inside a name", Lies::File, rawArchive(16, "x", QByteArray("\x40" "abc", 4)),
         "directory is truncated", QStringLiteral("Архив повреждён \r\n")},
        {"second entry cut short", Lies::File, rawArchive(16, "x", oneEntry + oneEntry.left(5)),
         "directory is truncated", QStringLiteral("Архив повреждён \r\n")},
    };
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        const QString relative = QStringLiteral("broken%1.dat").arg(++number);
        const QString name = dir.path() + relative;
        if (c.lies == Lies::File) dir.write(relative, c.bytes);
        if (c.lies == Lies::Folder) {
            ASSERT_TRUE(QDir().mkpath(name));
        }

        Archive archive;
        EXPECT_FALSE(archive.open(name));
        EXPECT_FALSE(archive.isOpen());
        EXPECT_TRUE(archive.lastError().contains(name)) << archive.lastError().toStdString();
        EXPECT_TRUE(archive.lastError().contains(QLatin1String(c.why))) << archive.lastError().toStdString();
        EXPECT_EQ(archive.findMember(QStringLiteral("a")), -1);
        EXPECT_EQ(ui.messages, c.told.isEmpty() ? QStringList() : QStringList{c.told + name});

        // The same object opens a sound archive afterwards, and the error goes.
        ASSERT_TRUE(archive.open(good));
        EXPECT_TRUE(archive.isOpen());
        EXPECT_TRUE(archive.lastError().isEmpty()) << archive.lastError().toStdString();
        EXPECT_EQ(archive.find(QStringLiteral("page.htm")), std::optional<QByteArray>("good"));
    }
}

TEST(ArchiveObject, TwoOpenAtOnceAnswerFromTheirOwnFilesAndFolders) {
    TempDir program, firstDir, secondDir;
    RecordingUi ui;
    // The default archive is the scope's, closed: it knows neither manual.
    const ScopedProcessState state(program.path());

    struct Side {
        QByteArray word;
        const TempDir &dir;
        QString path;
        Archive archive;
    };
    Side sides[] = {{"first", firstDir, {}, {}}, {"second", secondDir, {}, {}}};
    for (Side &side : sides) {
        side.path = side.dir.write(QStringLiteral("manual.dat"), manualOf(side.word));
        side.dir.write(QStringLiteral("loose.txt"), "loose beside " + side.word);
        ASSERT_TRUE(side.archive.open(side.path)) << side.archive.lastError().toStdString();
    }

    for (const Side &side : sides) {
        const Side &other = &side == &sides[0] ? sides[1] : sides[0];
        SCOPED_TRACE(side.word.constData());
        const Archive &archive = side.archive;
        const std::optional<QByteArray> word(side.word);
        EXPECT_EQ(archive.state().ArchiveName.toStdString(), side.path.toStdString());
        EXPECT_EQ(archive.find(QStringLiteral("page.htm")), word);
        EXPECT_EQ(archive.find(QStringLiteral("PAGE.HTM")), word);
        EXPECT_EQ(archive.load(QStringLiteral("page.htm")), side.word);
        EXPECT_EQ(archive.openPack(QStringLiteral("page.htm"))->readAll(), side.word);
        EXPECT_EQ(archive.readMember(archive.findMember(QStringLiteral("page.htm"))), side.word);
        EXPECT_TRUE(archive.exists(onlyOf(side.word)));
        EXPECT_FALSE(archive.exists(onlyOf(other.word)));
        // Names not in the archive are loose files beside it, not beside the other.
        EXPECT_EQ(archive.find(QStringLiteral("loose.txt")), std::optional<QByteArray>("loose beside " + side.word));
        // A rooted name is a member only under the archive's own folder.
        EXPECT_EQ(archive.find(side.dir.path() + QStringLiteral("page.htm")), word);
        EXPECT_EQ(archive.find(other.dir.path() + QStringLiteral("page.htm")), std::nullopt);
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();

    // The default archive was never either of them.
    EXPECT_EQ(FindPackData(QStringLiteral("page.htm")), std::nullopt);
    EXPECT_FALSE(ResourceExists(onlyOf("first")));

    // Closing one leaves the other as it was.
    sides[0].archive.close();
    EXPECT_FALSE(sides[0].archive.isOpen());
    EXPECT_EQ(sides[0].archive.find(QStringLiteral("page.htm")), std::nullopt);
    EXPECT_TRUE(sides[1].archive.isOpen());
    EXPECT_EQ(sides[1].archive.find(QStringLiteral("page.htm")), std::optional<QByteArray>("second"));
}

TEST(DefaultArchive, TheFreeFunctionsReadWhicheverArchiveIsTheDefault) {
    TempDir dir;
    RecordingUi ui;
    const ScopedProcessState state(dir.path());
    const QByteArray words[] = {"a", "b", "own"};
    QString paths[3];
    for (int i = 0; i < 3; ++i)
        paths[i] = dir.write(QStringLiteral("%1.dat").arg(QString::fromLatin1(words[i])), manualOf(words[i]));
    Archive a, b;
    ASSERT_TRUE(a.open(paths[0]));
    ASSERT_TRUE(b.open(paths[1]));

    // The process's own archive, opened through the front while it is the default.
    setDefaultArchive(nullptr);
    Archive *const processOwn = &defaultArchive();
    ASSERT_NE(processOwn, &state.archive());
    ASSERT_TRUE(OpenArchive(paths[2]));

    struct Case {
        const char *what;
        Archive *set;
        int word;  // index into words and paths
    };
    const Case cases[] = {
        {"one archive", &a, 0},
        {"another", &b, 1},
        {"none: the process's own", nullptr, 2},
        {"the first again", &a, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setDefaultArchive(c.set);
        const QByteArray &word = words[c.word];
        EXPECT_EQ(&defaultArchive(), c.set ? c.set : processOwn);
        EXPECT_EQ(DatPack().ArchiveName.toStdString(), paths[c.word].toStdString());
        EXPECT_EQ(LoadPackData(QStringLiteral("page.htm")), word);
        EXPECT_EQ(FindPackData(QStringLiteral("page.htm")), std::optional<QByteArray>(word));
        EXPECT_EQ(OpenPack(QStringLiteral("page.htm"))->readAll(), word);
        EXPECT_EQ(ReadMember(FindMember(QStringLiteral("page.htm"))), word);
        for (const QByteArray &any : words) EXPECT_EQ(ResourceExists(onlyOf(any)), any == word) << any.constData();
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();

    // Opening and closing through the front touch the default alone.
    setDefaultArchive(&a);
    ASSERT_TRUE(OpenArchive(paths[1]));
    EXPECT_EQ(a.find(QStringLiteral("page.htm")), std::optional<QByteArray>("b"));
    CloseArchive();
    EXPECT_FALSE(a.isOpen());
    EXPECT_TRUE(b.isOpen());
    EXPECT_TRUE(processOwn->isOpen());
    setDefaultArchive(nullptr);
    CloseArchive();
    EXPECT_FALSE(processOwn->isOpen());
    EXPECT_TRUE(b.isOpen());
}

}  // namespace
