// quirectl pack, unpack, ls and cat, run as the separate program authors use.

#include "archive/ArchiveWriter.h"
#include "base/Cp1251.h"
#include "quirectl/QuirectlRun.h"
#include "support/TempDir.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(QuirectlPack, PacksSortedLowerCasedMembersTheSameEveryTime) {
    TempDir dir;
    dir.write(QStringLiteral("src/index.htm"), "<p>index</p>");
    dir.write(QStringLiteral("src/Pages/Intro.HTM"), "<p>intro</p>");
    dir.write(QStringLiteral("src/Pages/deep/x.htm"), "deep");
    dir.write(QStringLiteral("src/img/a.gif"), "GIF89a");
    dir.write(QStringLiteral("src/глава.txt"), "chapter");
    // The source folder is given as an absolute path, and the archive name follows -o.
    const QStringList pack = {QStringLiteral("pack"), dir.path() + QStringLiteral("src"), QStringLiteral("-o")};
    // "/" form: '*' stays in one folder; "\" form: it crosses folders.
    const QStringList globs = {QStringLiteral("--scramble"), QStringLiteral("pages/*"), QStringLiteral("--scramble"), QStringLiteral("*.GIF")};
    ASSERT_EQ(quirectl(pack + QStringList{dir.path() + QStringLiteral("one.dat")} + globs).exitCode, 0);
    ASSERT_EQ(quirectl(pack + QStringList{dir.path() + QStringLiteral("two.dat")} + globs).exitCode, 0);
    EXPECT_EQ(dir.read(QStringLiteral("one.dat")), dir.read(QStringLiteral("two.dat")));

    // Each line holds the lower-cased name with backslashes, the size, the offset and the mark.
    // Data starts at offset 15 and the members follow in listing order: 15 + 12 = 27, + 4 = 31, +
    // 6 = 37, + 12 = 49. The same ordering puts "Pages" ahead of "img" and the Cyrillic name last.
    const CliRun ls = quirectl({QStringLiteral("ls"), dir.path() + QStringLiteral("one.dat")});
    ASSERT_EQ(ls.exitCode, 0) << ls.err.toStdString();
    // Sorted by the path as found on disk, so "Intro" comes before "deep".
    EXPECT_EQ(ls.out.toStdString(),
              QStringLiteral("pages\\intro.htm\t12\t15\t1\n"
                             "pages\\deep\\x.htm\t4\t27\t0\n"
                             "img\\a.gif\t6\t31\t1\n"
                             "index.htm\t12\t37\t0\n"
                             "глава.txt\t7\t49\t0\n").toStdString());

    // The member name is matched regardless of case and written with backslashes.
    const CliRun cat = quirectl({QStringLiteral("cat"), dir.path() + QStringLiteral("one.dat"), QStringLiteral("PAGES\\INTRO.HTM")});
    EXPECT_EQ(cat.exitCode, 0);
    EXPECT_EQ(cat.out, "<p>intro</p>");
}

TEST(QuirectlPack, AFolderGivenRelativeToTheWorkingFolderIsNotPartOfTheNames) {
    TempDir dir;
    dir.write(QStringLiteral("src/index.htm"), "<p>index</p>");
    dir.write(QStringLiteral("src/pages/a.htm"), "<p>a</p>");
    // Three spellings of the same folder, each packed from inside dir into rel.dat there, must all
    // leave the folder itself out of the member names.
    for (const char *folder : {"src", "./src", "src/"}) {
        SCOPED_TRACE(folder);
        ASSERT_EQ(quirectl({QStringLiteral("pack"), QString::fromLatin1(folder), QStringLiteral("-o"), QStringLiteral("rel.dat")},
                           dir.path())
                      .exitCode,
                  0);
        const CliRun ls = quirectl({QStringLiteral("ls"), dir.path() + QStringLiteral("rel.dat")});
        // index.htm holds 12 bytes at 15, so pages\a.htm, 8 bytes, starts at 27.
        EXPECT_EQ(ls.out.toStdString(), "index.htm\t12\t15\t0\npages\\a.htm\t8\t27\t0\n");
    }
}

TEST(QuirectlPack, RefusesNamesTheArchiveCannotHoldAndKeepsTheOldArchive) {
    struct RefusalCase {
        const char *what;
        QStringList files;
        QStringList named;  // texts the error must contain
    };
    // The long path is 2 + 130 + 1 + 130 = 263 bytes, over 255, and the error must show its
    // 130-letter last part. The pair that differs only in case would become a single name once
    // lower-cased.
    const QList<RefusalCase> cases = {
        {"outside Windows-1251", {QStringLiteral("ok.txt"), QStringLiteral("日本.txt")}, {QStringLiteral("日本.txt")}},
        {"same name but for case", {QStringLiteral("Read.me"), QStringLiteral("read.ME")}, {QStringLiteral("Read.me"), QStringLiteral("read.ME")}},
        {"longer than 255 bytes", {QStringLiteral("a/") + QString(130, QLatin1Char('n')) + QStringLiteral("/") + QString(130, QLatin1Char('m'))}, {QString(130, QLatin1Char('m'))}},
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        for (const QString &file : c.files) dir.write(QStringLiteral("src/") + file, "x");
        // An archive already exists at the output path, and a refused pack must leave its bytes as
        // they were.
        const QString archive = dir.write(QStringLiteral("old.dat"), "previous archive");
        const CliRun run = quirectl({QStringLiteral("pack"), dir.path() + QStringLiteral("src"), QStringLiteral("-o"), archive});
        // Any non-zero exit counts as a refusal.
        EXPECT_NE(run.exitCode, 0);
        for (const QString &text : c.named) EXPECT_TRUE(run.err.contains(text)) << run.err.toStdString();
        EXPECT_EQ(dir.read(QStringLiteral("old.dat")), "previous archive");
    }
}

TEST(QuirectlUnpack, WritesSafeMembersAndRefusesNamesLeavingTheFolder) {
    TempDir dir;
    // Four names leave the folder or are absolute, dup.txt appears twice, dir\b.txt is built with
    // 1 as its third field, and the Cyrillic name is stored as Windows-1251 bytes.
    const QString archive = dir.write(QStringLiteral("a.dat"), ArchiveWriter::build({
        {"ok.txt", "ok"},
        {"..\\..\\evil.txt", "evil"},
        {"sub\\..\\..\\evil2.txt", "evil"},
        {"/abs.txt", "evil"},
        {"c:\\drive.txt", "evil"},
        {"dir\\b.txt", "scrambled", 1},
        {"dup.txt", "first"},
        {"dup.txt", "second"},
        {Cp1251::encode(QStringLiteral("глава.txt")), "chapter"},
    }));
    const CliRun run = quirectl({QStringLiteral("unpack"), archive, QStringLiteral("-o"), dir.path() + QStringLiteral("out/inner")});
    // The exit is 1 even though the safe members are still written.
    EXPECT_EQ(run.exitCode, 1);
    // The error lists each refused name as stored, backslashes included.
    for (const char *refused : {"..\\..\\evil.txt", "sub\\..\\..\\evil2.txt", "/abs.txt", "c:\\drive.txt"})
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(refused))) << refused;
    EXPECT_EQ(dir.read(QStringLiteral("out/inner/ok.txt")), "ok");
    // The member built with 1 reads back as the text it was given.
    EXPECT_EQ(dir.read(QStringLiteral("out/inner/dir/b.txt")), "scrambled");
    // Of two members with the same name, the later one's data is what stays on disk.
    EXPECT_EQ(dir.read(QStringLiteral("out/inner/dup.txt")), "second");
    // The Windows-1251 name is written under its decoded Cyrillic form.
    EXPECT_EQ(dir.read(QStringLiteral("out/inner/глава.txt")), "chapter");
    // Unpacking into out/inner, "..\..\evil.txt" would reach dir itself and "sub\..\..\evil2.txt"
    // would reach out, so both levels are checked.
    for (const char *escaped : {"evil.txt", "out/evil.txt", "evil2.txt", "out/evil2.txt", "abs.txt"})
        EXPECT_FALSE(QFileInfo::exists(dir.path() + QString::fromLatin1(escaped))) << escaped;
}

// 100 entries that all name the same 2,000 bytes: a 3.5 KB file that would
// write 200 KB (the same trick with more entries writes gigabytes).
QByteArray overlappingArchive() {
    // Every entry points at these same 2,000 bytes.
    const QByteArray data(2000, 'x');
    QByteArray directory;
    for (int i = 0; i < 100; ++i) {
        const QByteArray name = QByteArray("f") + QByteArray::number(i) + ".txt";
        // An entry is a length byte, the name, the size and the data offset 15 as four
        // little-endian bytes each, then one zero byte; "f0.txt" takes 1 + 6 + 8 + 1 = 16 bytes.
        directory += char(name.size()) + name;
        for (quint32 value : {quint32(data.size()), quint32(15)})
            for (int b = 0; b < 4; ++b) directory += char((value >> (8 * b)) & 0xFF);
        directory += '\0';
    }
    // Seven header bytes, then the directory position as eight little-endian bytes, so the data
    // begins at offset 15.
    QByteArray bytes("BMA\0\0\0\0", 7);
    // 15 + 2000 = 2015: the directory follows the shared data.
    const quint64 dirPos = 15 + data.size();
    for (int b = 0; b < 8; ++b) bytes += char((dirPos >> (8 * b)) & 0xFF);
    return bytes + data + directory;
}

// 100 entries of 2,000 bytes each add up to the 200000 that the refusal must report.
TEST(QuirectlUnpack, AnArchiveThatWouldWriteFarMoreThanItsSizeIsRefusedUnlessForced) {
    TempDir dir;
    const QString archive = dir.write(QStringLiteral("overlap.dat"), overlappingArchive());
    const CliRun refused = quirectl({QStringLiteral("unpack"), archive, QStringLiteral("-o"), dir.path() + QStringLiteral("out")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("would write 200000 bytes"))) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--force"))) << refused.err.toStdString();
    // The refusal comes before anything is written, not even the output folder.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("out")));

    const CliRun forced = quirectl(
        {QStringLiteral("unpack"), archive, QStringLiteral("-o"), dir.path() + QStringLiteral("out"), QStringLiteral("--force")});
    EXPECT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    // With --force, each entry is written as a file of its own, and every one holds the same 2,000
    // bytes.
    EXPECT_EQ(QDir(dir.path() + QStringLiteral("out")).entryList(QDir::Files).size(), 100);
    EXPECT_EQ(dir.read(QStringLiteral("out/f99.txt")), QByteArray(2000, 'x'));
}

TEST(QuirectlLs, DamagedArchivesFailOnStandardError) {
    // One directory entry, which each case below places after a damaged or shortened header.
    const QByteArray entry = ArchiveWriter::entry("a", 1, 15, 0);
    struct DamageCase {
        const char *what;
        QByteArray bytes;
    };
    // The first case replaces the first three bytes, the second drops the entry's last two bytes,
    // and the third keeps only nine bytes of the header.
    for (const DamageCase &c : {DamageCase{"wrong signature", QByteArray("ZIP") + ArchiveWriter::header(16).mid(3) + "x" + entry},
                                {"truncated directory", ArchiveWriter::header(16) + "x" + entry.chopped(2)},
                                {"header cut short", ArchiveWriter::header(16).left(9)}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const CliRun run = quirectl({QStringLiteral("ls"), dir.write(QStringLiteral("bad.dat"), c.bytes)});
        // A damaged archive yields an error and no listing on standard output.
        EXPECT_NE(run.exitCode, 0);
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_TRUE(run.out.isEmpty());
    }
    const CliRun missing = quirectl({QStringLiteral("ls"), QStringLiteral("/nonexistent/a.dat")});
    EXPECT_NE(missing.exitCode, 0);
    // A file that does not exist is reported under the path as given.
    EXPECT_TRUE(missing.err.contains(QStringLiteral("/nonexistent/a.dat")));
}

TEST(QuirectlCat, ReadsMembersThenLooseFilesAndReportsTheRest) {
    TempDir dir;
    // The archive holds only m.txt; Loose.TXT lies beside it, outside the archive.
    const QString good = dir.write(QStringLiteral("good/interface.dat"), ArchiveWriter::build({{"m.txt", "member"}}));
    dir.write(QStringLiteral("good/Loose.TXT"), "loose");
    // The bad archive's first three bytes are replaced, so its signature is wrong, and a loose
    // m.txt lies beside it.
    const QString bad = dir.write(QStringLiteral("bad/interface.dat"), QByteArray("XYZ") + ArchiveWriter::header(15).mid(3));
    dir.write(QStringLiteral("bad/m.txt"), "loose after a bad archive");

    struct CatCase {
        QString archive, name;
        int exitCode;
        QByteArray out;
        QString err;
    };
    // "M.txt" finds the member despite the case, and "loose.txt" finds the loose file beside the
    // archive. A name found in neither place exits 1 with its own message. After a wrong
    // signature, the error names the archive's absolute path, but the loose file is still printed
    // and the exit is 0.
    const QList<CatCase> cases = {
        {good, QStringLiteral("M.txt"), 0, "member", {}},
        {good, QStringLiteral("loose.txt"), 0, "loose", {}},
        {good, QStringLiteral("gone.txt"), 1, {}, QStringLiteral("Не найден файл \ngone.txt\n")},
        {bad, QStringLiteral("m.txt"), 0, "loose after a bad archive",
         QStringLiteral("Неверная сигнатура архива\n") + QFileInfo(bad).absoluteFilePath() + QLatin1Char('\n')},
    };
    for (const CatCase &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The command runs from dir, not from the archive's folder, so the loose files can only be
        // found beside the archive.
        const CliRun run = quirectl({QStringLiteral("cat"), c.archive, c.name}, dir.path());
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, c.out);
        // The error text is compared whole, line breaks included.
        EXPECT_EQ(run.err, c.err);
    }
}

}  // namespace

namespace {

// A name or title holding control characters cannot forge a field or a line
// of a listing: each shows as ⟨HH⟩ (byte 0x98 is the one control character
// Windows-1251 decodes to).
TEST(QuirectlListings, ControlCharactersInNamesAndTitlesAreShownEscaped) {
    TempDir dir;
    // The member names hold a tab, a newline and byte 0x98, and file.ind gives p.htm a title
    // holding a tab and an escape byte.
    const QString archive = dir.write(QStringLiteral("ctl.dat"),
                                      ArchiveWriter::build({
                                          {QByteArray("a\tb\nc.htm"), "x"},
                                          {QByteArray("x\x98z"), "y"},
                                          {"p.htm", "<p>\xF1\xEB\xEE\xE2\xEE</p>"},  // "слово"
                                          {"file.ind", QByteArray("p.htm#:#T\ti\x1Btle\r\n")},
                                      }));
    const CliRun ls = quirectl({QStringLiteral("ls"), archive});
    ASSERT_EQ(ls.exitCode, 0) << ls.err.toStdString();
    QStringList names;
    // The output is split into lines, then at tabs; an unescaped tab or newline in a name would
    // add a field or a line here.
    for (const QString &line : QString::fromUtf8(ls.out).split(u'\n', Qt::SkipEmptyParts))
        names << line.section(u'\t', 0, 0);
    EXPECT_EQ(names, (QStringList{QStringLiteral("a\u27E809\u27E9b\u27E80A\u27E9c.htm"),
                                  QStringLiteral("x\u27E898\u27E9z"), QStringLiteral("p.htm"), QStringLiteral("file.ind")}));

    const CliRun search = quirectl({QStringLiteral("search"), archive, QStringLiteral("слово")});
    ASSERT_EQ(search.exitCode, 0) << search.err.toStdString();
    // The search prints the escaped title from file.ind, then = and the page holding the word; the
    // title's trailing CR LF does not appear.
    EXPECT_EQ(QString::fromUtf8(search.out), QStringLiteral("T\u27E809\u27E9i\u27E81B\u27E9tle=p.htm\n"));
}

// JSON output escapes DEL and the C1 controls too (Qt leaves them raw, and a
// terminal may act on them); the strings read back the same.
TEST(QuirectlListings, JsonOutputEscapesEveryControlCharacter) {
    TempDir dir;
    // Windows-1251: 0x7F is DEL and 0x98 the one C1 control it decodes to.
    const QString page = dir.write(QStringLiteral("p.htm"), QByteArray("<p>a\x7F" "b\x98" "c</p>"));
    // The tree file puts the same two controls into a title.
    const QString tree = dir.write(QStringLiteral("tree.txt"), QByteArray("Top\x7F\x98*p.htm\r\n"));
    // parse-action takes its text as an argument, so it can carry U+009B, a C1 control that
    // Windows-1251 never decodes to.
    const struct {
        const char *what;
        QStringList args;
    } commands[] = {
        {"parse-action", {QStringLiteral("parse-action"), QStringLiteral("go\u007F*x\u009By")}},
        {"tokens", {QStringLiteral("tokens"), page}},
        {"tree", {QStringLiteral("tree"), tree}},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.what);
        const CliRun run = quirectl(c.args);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The raw output may hold DEL and the two C1 controls only in escaped form.
        EXPECT_FALSE(run.out.contains('\x7F'));
        EXPECT_FALSE(QString::fromUtf8(run.out).contains(QChar(0x98)));
        EXPECT_FALSE(QString::fromUtf8(run.out).contains(QChar(0x9B)));
        QString decoded;
        for (const QByteArray &line : run.out.split('\n')) {
            if (line.trimmed().isEmpty()) continue;
            QJsonParseError error;
            // tree prints one JSON document over many lines, so its whole output is parsed once;
            // the other commands print one document per line.
            const QJsonDocument doc = QJsonDocument::fromJson(c.args[0] == QLatin1String("tree") ? run.out : line, &error);
            ASSERT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
            // The document is written back out compactly; since Qt writes the controls raw,
            // finding them shows that the escapes decode to the same characters.
            decoded += QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
            if (c.args[0] == QLatin1String("tree")) break;
        }
        EXPECT_TRUE(decoded.contains(QChar(0x7F))) << decoded.toStdString();
        // Either C1 control counts, since parse-action carries 0x9B and the files carry 0x98.
        EXPECT_TRUE(decoded.contains(QChar(0x98)) || decoded.contains(QChar(0x9B))) << decoded.toStdString();
    }
}

}  // namespace

namespace {

// A FIFO would block a reader that opens it, a device never ends, a folder
// is no archive: every command that reads an archive or a file refuses
// them at once, saying so, and so does the viewer.
TEST(NonRegularInputs, AreRefusedWithAMessageAndNothingBlocks) {
    TempDir dir;
    const QString fifo = dir.path() + QStringLiteral("pipe.dat");
    // A named pipe that no process writes to.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A folder named with .dat like an archive.
    const QString folder = dir.path() + QStringLiteral("folder.dat");
    ASSERT_TRUE(QDir().mkpath(folder));
    // /dev/zero is a device whose data never ends.
    const QStringList inputs = {fifo, folder, QStringLiteral("/dev/zero")};
    for (const QString &input : inputs) {
        const struct {
            const char *what;
            QStringList args;
        } commands[] = {
            {"ls", {QStringLiteral("ls"), input}},
            {"unpack", {QStringLiteral("unpack"), input, QStringLiteral("-o"), dir.path() + QStringLiteral("out")}},
            {"cat", {QStringLiteral("cat"), input, QStringLiteral("a.htm")}},
            {"search", {QStringLiteral("search"), input, QStringLiteral("word")}},
            {"tokens", {QStringLiteral("tokens"), input}},
            {"tree", {QStringLiteral("tree"), input}},
        };
        for (const auto &c : commands) {
            SCOPED_TRACE((input + QLatin1Char(' ') + QLatin1String(c.what)).toStdString());
            // A command that blocked on the pipe would end at quirectl's 60-second wait with exit
            // code -1, and the check below would fail.
            const CliRun run = quirectl(c.args);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.contains(QStringLiteral("is not a regular file"))) << run.err.toStdString();
            // The message names the input as given.
            EXPECT_TRUE(run.err.contains(input)) << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty());
        }
        SCOPED_TRACE((input + QStringLiteral(" quire")).toStdString());
        QProcess viewer;
        viewer.start(QStringLiteral(QUIRE_PATH), {QStringLiteral("--archive"), input});
        // The viewer has its own 30-second limit; one stuck on the pipe fails here.
        ASSERT_TRUE(viewer.waitForFinished(30000)) << "the viewer did not end";
        EXPECT_EQ(viewer.exitCode(), 1);
        EXPECT_TRUE(QString::fromUtf8(viewer.readAllStandardError()).contains(QStringLiteral("is not a regular file")));
    }
    // No unpack run created the output folder.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("out")));
}

}  // namespace
