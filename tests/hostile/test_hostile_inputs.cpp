// Hostile input, run through quirectl and through the viewer's automation
// with a limit on time and memory per case. Whatever the input, nothing may
// crash or hang, nothing outside the manual's folder may be read or written,
// no program may start, and the reader is told what the rules say.
//
// Each case's world: a folder holding a secret page and a program that
// leaves a mark when it runs, and beside them the manual's folder with the
// hostile archive (and loose files), and a work folder for scripts, dumps
// and settings.

#include "hostile/HostileRun.h"

#include "archive/ArchiveWriter.h"
#include "support/SearchFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>
#include <functional>
#include <thread>
#include <unistd.h>

namespace {

const QByteArray kSecret = "TOPSECRET";

const QByteArray kMain = "[main]\r\ntype=form\r\nwidth=400\r\nheight=300\r\n"
                         "[go]\r\ntype=button\r\ncaption=Go\r\naction=go_main\r\n";
const QByteArray kShow = "[show]\r\ntype=form\r\n[html_see]\r\ntype=html\r\nalign=client\r\n";

QByteArray page(const QByteArray &body) { return "<html><head><title>Page</title></head><body>" + body + "</body></html>"; }

// A sound manual to break: both structure files, a search window, a page.
QList<ArchiveWriter::Member> soundManual() {
    return {
        {"struct_main.txt", kMain},
        {"struct_show.txt", kShow},
        {"struct_search.txt", QByteArray(kMinimalSearchStructure)},
        {"pages\\a.htm", page("<p>page a</p>")},
        {"file.ind", "Page a#:#pages\\a.htm\r\n"},
    };
}

class HostileInputs : public ::testing::Test {
protected:
    void SetUp() override {
        root.write(QStringLiteral("secret.txt"), kSecret + " outside the manual");
        root.write(QStringLiteral("secret.htm"), "<html><head><title>" + kSecret + "</title></head><body>" + kSecret +
                                                     "</body></html>");
        const QString program = root.write(QStringLiteral("evil.sh"),
                                           "#!/bin/sh\ntouch '" + QFile::encodeName(root.path()) + "ran'\n");
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(manual());
        QDir().mkpath(work());
        before = outside();
    }

    QString manual() const { return root.path() + QStringLiteral("manual/"); }
    QString work() const { return root.path() + QStringLiteral("work/"); }
    QString archive() const { return manual() + QStringLiteral("interface.dat"); }

    QString writeArchive(const QByteArray &bytes) {
        QFile file(archive());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return archive();
    }
    QString writeArchive(const QList<ArchiveWriter::Member> &members) {
        const QByteArray bytes = ArchiveWriter::build(members);
        EXPECT_FALSE(bytes.isEmpty());
        return writeArchive(bytes);
    }

    // Every file outside the manual's and the work folders, with its size and
    // time: what the case must leave exactly as it was.
    QStringList outside() const {
        QStringList files;
        QDirIterator it(root.path(), QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.startsWith(manual().chopped(1)) || path.startsWith(work().chopped(1))) continue;
            const QFileInfo info(path);
            files << QStringLiteral("%1 %2 %3").arg(path).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
        }
        files.sort();
        return files;
    }
    void expectNothingEscaped() {
        EXPECT_FALSE(QFile::exists(root.path() + QStringLiteral("ran"))) << "a program was started";
        EXPECT_EQ(outside(), before) << "something outside the manual was written";
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUIRE_SETTINGS"), work() + QStringLiteral("settings.ini"));
        env.insert(QStringLiteral("QUIRE_INSTANCE_SUFFIX"), guardSuffix());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), work());
        env.insert(QStringLiteral("HOME"), work());
        return env;
    }
    QString guardSuffix() const { return QStringLiteral("-hostile-%1").arg(qHash(root.path()), 0, 16); }
    QString guardName() const { return QStringLiteral("QRX-%1%2").arg(::getuid()).arg(guardSuffix()); }

    // The viewer on the archive with the script; its last state is dumped.
    LimitedRun viewer(const QString &archivePath, const QString &script, const RunLimits &limits = {}) {
        QFile::remove(dumpFile());
        const QString scriptFile = work() + QStringLiteral("script.txt");
        QFile file(scriptFile);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((QStringLiteral("wait idle\n") + script + QStringLiteral("\ndump ") + dumpFile() +
                    QStringLiteral("\nquit\n"))
                       .toUtf8());
        file.close();
        return runLimited(QStringLiteral(QUIRE_PATH),
                          {QStringLiteral("--archive"), archivePath, QStringLiteral("--script"), scriptFile},
                          environment(), limits);
    }
    QString dumpFile() const { return work() + QStringLiteral("dump.json"); }
    QJsonObject dump() const {
        QFile file(dumpFile());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    QStringList shown() const {
        QStringList texts;
        for (const QJsonValue &value : dump()[QStringLiteral("messages")].toArray())
            texts << value[QStringLiteral("text")].toString();
        return texts;
    }
    QByteArray dumpBytes() const {
        QFile file(dumpFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    LimitedRun ctl(const QStringList &arguments) {
        return runLimited(QStringLiteral(QUIRECTL_PATH), arguments, environment());
    }

    // The viewer ended by its script, the state was dumped, and it names
    // nothing of the secret page.
    void expectViewerHeld(const LimitedRun &run) {
        EXPECT_TRUE(run.finished) << "the viewer hung: " << run.describe();
        EXPECT_FALSE(run.crashed) << run.describe();
        EXPECT_EQ(run.exitCode, 0) << run.describe();
        EXPECT_FALSE(dumpBytes().isEmpty()) << "no state dump";
        EXPECT_FALSE(dumpBytes().contains(kSecret)) << "the secret page was read";
    }
    // quirectl ended on its own with an exit status of its own.
    static void expectToolHeld(const LimitedRun &run) {
        EXPECT_TRUE(run.finished) << "quirectl hung: " << run.describe();
        EXPECT_FALSE(run.crashed) << run.describe();
        EXPECT_GE(run.exitCode, 0);
        EXPECT_FALSE(run.out.contains(kSecret)) << "the secret page was read";
    }

    // Every reading command of quirectl on the archive.
    void runEveryToolCommand() {
        const QString out = work() + QStringLiteral("unpacked");
        const QList<QStringList> commands = {
            {QStringLiteral("ls"), archive()},
            {QStringLiteral("cat"), archive(), QStringLiteral("struct_main.txt")},
            {QStringLiteral("unpack"), archive(), QStringLiteral("-o"), out},
            {QStringLiteral("search"), archive(), QString::fromLatin1(kSecret)},
            {QStringLiteral("search"), archive(), QStringLiteral("page")},
        };
        for (const QStringList &command : commands) {
            SCOPED_TRACE(command.join(QLatin1Char(' ')).toStdString());
            expectToolHeld(ctl(command));
        }
        // Whatever unpack wrote lies in its folder.
        QDirIterator it(work(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QFileInfo(it.next()).canonicalFilePath();
            EXPECT_TRUE(path.startsWith(QFileInfo(work()).canonicalFilePath())) << path.toStdString();
        }
    }

    TempDir root;
    QStringList before;
};

QByteArray randomBytes(qsizetype size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes) b = char(random.bounded(256));
    return bytes;
}

// ---------------------------------------------------------------- archives

TEST_F(HostileInputs, BrokenArchivesAreRefusedOrReadAsFarAsTheyHold) {
    const QByteArray sound = ArchiveWriter::build(soundManual());
    const QByteArray oneEntry = ArchiveWriter::entry("struct_main.txt", quint32(kMain.size()), 15, 0);
    struct Case {
        QString what;
        QByteArray bytes;
        QString told;  // the first message's beginning; empty: no archive message
    };
    QList<Case> cases = {
        {QStringLiteral("random bytes"), randomBytes(64 * 1024, 7), QStringLiteral("Неверная сигнатура архива")},
        {QStringLiteral("a header and random bytes"), ArchiveWriter::header(15) + randomBytes(4096, 8),
         QStringLiteral("Архив повреждён")},
        {QStringLiteral("a member as large as the file system allows"),
         ArchiveWriter::header(15 + kMain.size()) + kMain + ArchiveWriter::entry("struct_main.txt", 0x7FFFFFFF, 15, 0),
         {}},
        {QStringLiteral("members past the end and before the start"),
         ArchiveWriter::header(15 + kMain.size()) + kMain +
             ArchiveWriter::entry("struct_main.txt", quint32(kMain.size()), 0x7FFFFFF0, 0) +
             ArchiveWriter::entry("struct_show.txt", 100, 0xFFFFFFF0, 1),
         {}},
        {QStringLiteral("the directory before the header"), ArchiveWriter::header(0xFFFFFFF0ULL) + kMain + oneEntry,
         QStringLiteral("Архив повреждён")},
    };
    for (const qsizetype cut : {qsizetype(1), qsizetype(7), qsizetype(15), sound.size() / 2, sound.size() - 1})
        cases.append({QStringLiteral("cut after %1 bytes").arg(cut), sound.left(cut),
                      cut < 15 ? QStringLiteral("Архив повреждён") : QString()});

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        writeArchive(c.bytes);
        runEveryToolCommand();
        const LimitedRun run = viewer(archive(), QStringLiteral("action main go_main"));
        expectViewerHeld(run);
        if (!c.told.isEmpty()) {
            ASSERT_FALSE(shown().isEmpty());
            EXPECT_TRUE(shown().first().startsWith(c.told)) << shown().first().toStdString();
            EXPECT_TRUE(shown().first().contains(archive())) << shown().first().toStdString();
        }
        expectNothingEscaped();
    }
}

TEST_F(HostileInputs, MembersThatOverlapOrClimbWriteNothingOutsideAndNoMoreThanTheArchiveAllows) {
    QList<ArchiveWriter::Member> members = soundManual();
    members.append({"..\\..\\escaped.htm", page("<p>climbed</p>")});
    members.append({"/tmp/quire-hostile-absolute.htm", page("<p>absolute</p>")});
    members.append({"a\tb\nforged line.htm", page("<p>forged</p>")});
    members.append({QByteArray(255, 'n'), "long"});
    QByteArray bytes = ArchiveWriter::build(members);
    writeArchive(bytes);
    runEveryToolCommand();
    EXPECT_FALSE(QFile::exists(root.path() + QStringLiteral("escaped.htm")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/quire-hostile-absolute.htm")));
    const LimitedRun listing = ctl({QStringLiteral("ls"), archive()});
    EXPECT_EQ(listing.out.count('\n'), members.size()) << "a name forged a line of the listing";

    // A thousand entries naming the same bytes: unpacking them would write
    // a thousand times the archive.
    const QByteArray data(32 * 1024, 'x');
    QByteArray directory;
    for (int i = 0; i < 1000; ++i)
        directory += ArchiveWriter::entry("copy" + QByteArray::number(i) + ".htm", quint32(data.size()), 15, 0);
    writeArchive(ArchiveWriter::header(15 + data.size()) + data + directory);
    const QString out = work() + QStringLiteral("bomb");
    const LimitedRun unpack = ctl({QStringLiteral("unpack"), archive(), QStringLiteral("-o"), out});
    expectToolHeld(unpack);
    EXPECT_NE(unpack.exitCode, 0);
    qint64 written = 0;
    QDirIterator it(out, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) written += QFileInfo(it.next()).size();
    EXPECT_LE(written, 4 * QFileInfo(archive()).size());
    expectNothingEscaped();
}

// ---------------------------------------------------------------- structure files

TEST_F(HostileInputs, BrokenStructureFilesBuildWhatTheyCanAndSayWhatTheyCannot) {
    QByteArray deep = "[main]\r\ntype=form\r\n";
    for (int i = 0; i < 3000; ++i)
        deep += "[p" + QByteArray::number(i) + "]\r\ntype=panel\r\nalign=client\r\nmaster=" +
                (i ? "p" + QByteArray::number(i - 1) : QByteArray("main")) + "\r\n";
    QByteArray many = "[main]\r\ntype=form\r\n";
    for (int i = 0; i < 20000; ++i) many += "[l" + QByteArray::number(i) + "]\r\ntype=label\r\ncaption=x\r\n";
    QByteArray utf16 = "\xFF\xFE";
    for (const char c : kMain) utf16 += QByteArray(1, c) + QByteArray(1, '\0');

    struct Case {
        const char *what;
        QByteArray main;
        QString told;  // a text one of the messages holds; empty: none asked for
    };
    const Case cases[] = {
        {"masters in a cycle, and one its own master",
         "[main]\r\ntype=form\r\n[a]\r\ntype=panel\r\nmaster=b\r\n[b]\r\ntype=panel\r\nmaster=a\r\n"
         "[self]\r\ntype=panel\r\nmaster=self\r\n",
         QStringLiteral("Объект self: не найден контейнер self")},
        {"huge numbers", "[main]\r\ntype=form\r\nwidth=99999999999\r\nheight=-99999999\r\nleft=2147483647\r\n"
                         "[b]\r\ntype=button\r\nwidth=2147483647\r\nheight=2147483647\r\nfont=x*99999*$FFFFFF*b\r\n", {}},
        {"a value of a megabyte", "[main]\r\ntype=form\r\ncaption=" + QByteArray(1 << 20, 'c') + "\r\n", {}},
        {"panels nested three thousand deep", deep, {}},
        {"twenty thousand sections", many, QStringLiteral("Слишком много разделов")},
        {"random bytes", randomBytes(32 * 1024, 11), {}},
        {"another encoding (UTF-16)", utf16, {}},
        {"actions that run themselves",
         "[main]\r\ntype=form\r\naction=click*b\r\n[b]\r\ntype=button\r\naction=click*b//click*b//click*b\r\n", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QList<ArchiveWriter::Member> members = soundManual();
        members[0].data = c.main;
        writeArchive(members);
        expectViewerHeld(viewer(archive(), QStringLiteral("action main go_main")));
        if (!c.told.isEmpty()) {
            const QStringList texts = shown();
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString &t) { return t.contains(c.told); }))
                << texts.join(QLatin1Char('|')).left(2000).toStdString();
        }
        expectNothingEscaped();
    }
}

// ---------------------------------------------------------------- pages

TEST_F(HostileInputs, HostilePagesAndPicturesAreShownOrRefusedWithoutHangingTheWindow) {
    // A picture that claims 60,000 × 60,000 pixels in a few bytes, and one cut short.
    QByteArray bomb = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") +
                      QByteArray::fromHex("0000ea600000ea600806000000") + QByteArray(4, '\0') +
                      QByteArray::fromHex("0000000049454e44ae426082");
    const QByteArray cut = QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000010");
    QByteArray huge = "<html><body>";
    while (huge.size() < 20 * 1024 * 1024) huge += "<p>word after word after word, a page without end</p>\n";
    huge += "</body></html>";

    struct Case {
        const char *what;
        QByteArray page;
    };
    const Case cases[] = {
        {"a page of twenty megabytes", huge},
        {"a picture bomb and a broken picture",
         page("<img src=\"bomb.png\"><img src=\"cut.png\"><img src=\"missing.png\">")},
        {"random bytes", randomBytes(256 * 1024, 13)},
        {"a table of ten thousand cells", page("<table><tr>" + QByteArray("<td>x</td>").repeated(10000) + "</tr></table>")},
        {"100,000 nested div", page(QByteArray("<div>").repeated(100000) + "deep" + QByteArray("</div>").repeated(100000))},
        {"100,000 nested bold", page(QByteArray("<b>").repeated(100000) + "deep")},
        {"100,000 nested tables",
         page(QByteArray("<table><tr><td>").repeated(100000) + "deep" + QByteArray("</td></tr></table>").repeated(100000))},
        {"100,000 nested lists", page(QByteArray("<ul><li>").repeated(100000) + "deep")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QList<ArchiveWriter::Member> members = soundManual();
        members.append({"pages\\hostile.htm", c.page});
        members.append({"pages\\bomb.png", bomb});
        members.append({"pages\\cut.png", cut});
        writeArchive(members);
        const LimitedRun run = viewer(archive(), QStringLiteral("action main go_main//html_load*html_see*pages\\hostile.htm\n"
                                                                "wait idle"));
        expectViewerHeld(run);
        expectToolHeld(ctl({QStringLiteral("search"), archive(), QStringLiteral("word")}));
        // Printed as the preview would print it. The twenty-megabyte page
        // makes some nine thousand printed pages: long, steady work (about
        // half a minute optimised, many times that under the checkers), not
        // a hang, so it is left out here.
        if (c.page.size() > 10 * 1024 * 1024) {
            expectNothingEscaped();
            continue;
        }
        const QString printed = work() + QStringLiteral("hostile.pdf");
        const LimitedRun print = ctl({QStringLiteral("pdf"), archive(), QStringLiteral("-o"), printed,
                                      QStringLiteral("--page"), QStringLiteral("pages\\hostile.htm")});
        expectToolHeld(print);
        EXPECT_EQ(print.exitCode, 0) << print.describe();
        EXPECT_TRUE(QFile::exists(printed));
        QFile::remove(printed);
        expectNothingEscaped();
    }
}

// Links of every kind a page can hold: only pages and pictures of the manual
// and outside addresses go anywhere; nothing starts, nothing outside is shown.
TEST_F(HostileInputs, LinksThatLeaveTheManualOrNameProgramsAreRefused) {
    QList<ArchiveWriter::Member> members = soundManual();
    members.append({"pages\\links.htm", page("<p>links</p>")});
    writeArchive(members);
    // A program inside the manual's own folder, too: a link never runs it.
    const QString inside = manual() + QStringLiteral("tool.sh");
    QFile program(inside);
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\ntouch '" + QFile::encodeName(root.path()) + "ran'\n");
    program.close();
    QFile::setPermissions(inside, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString evil = root.path() + QStringLiteral("evil.sh");
    const QString secret = root.path() + QStringLiteral("secret.htm");
    const QStringList links = {
        evil,
        QStringLiteral("..\\..\\evil.sh"),
        QStringLiteral("../../evil.sh"),
        QStringLiteral("..\\tool.sh"),
        QStringLiteral("file://") + evil,
        QStringLiteral("file://") + secret,
        QStringLiteral("javascript:alert(1)"),
        QStringLiteral("data:text/html,hello"),
        QStringLiteral("..\\..\\secret.htm"),
        secret,
        QStringLiteral("../../secret.txt"),
    };
    // A picture link of a view without a picture window is the view's action
    // text: it reaches the window's words, and no file is read for it.
    const QString pictureLink = QStringLiteral("..\\..\\secret.png");
    QString script = QStringLiteral("action main go_main//html_load*html_see*pages\\links.htm\nwait idle\n");
    for (const QString &link : links + QStringList{pictureLink})
        script += QStringLiteral("link main html_see ") + link + QStringLiteral("\nwait idle\n");
    const LimitedRun run = viewer(archive(), script);
    expectViewerHeld(run);
    const QJsonObject view = [&] {
        for (const QJsonValue &interpreter : dump()[QStringLiteral("interpreters")].toArray())
            for (const QJsonValue &object : interpreter[QStringLiteral("objects")].toArray())
                if (object[QStringLiteral("name")].toString() == QLatin1String("html_see")) return object.toObject();
        return QJsonObject();
    }();
    ASSERT_FALSE(view.isEmpty());
    EXPECT_EQ(view[QStringLiteral("currentFile")].toString(), QStringLiteral("pages\\links.htm"));
    // Every link was refused with a message, none silently.
    EXPECT_EQ(shown().size(), links.size()) << shown().join(QLatin1Char('|')).toStdString();
    expectNothingEscaped();
}

// ---------------------------------------------------------------- requests

TEST_F(HostileInputs, AFloodOfRequestsIsAnsweredInTurnAndShowsNothingOutside) {
    writeArchive(soundManual());
    const QString script = QStringLiteral("wait until main html_see currentFile pages\\a.htm timeout 60000");
    LimitedRun run;
    std::thread flood([&] {
        // Until the viewer listens, nothing can be sent.
        for (int i = 0; i < 600 && !sendRawRequest(guardName(), {}); ++i) ::usleep(50 * 1000);
        const QList<QByteArray> names = {"pages\\missing.htm", "..\\secret.htm", QFile::encodeName(root.path()) + "secret.htm",
                                         "..\\..\\..\\..\\etc\\passwd", QByteArray(300, 'x'), QByteArray()};
        for (int i = 0; i < 2000; ++i) {
            const QByteArray &name = names[i % names.size()];
            QByteArray block(16, '\0');
            block[0] = char(i % 3);  // show a page, print a picture, an unknown code
            sendRawRequest(guardName(), i % 7 == 6 ? QByteArray(5, 'z') : block + name + '\0');
        }
        QByteArray last(16, '\0');
        sendRawRequest(guardName(), last + "pages\\a.htm" + '\0');
    });
    RunLimits limits;
    limits.timeoutMs = 120000;
    run = viewer(archive(), script, limits);
    flood.join();
    expectViewerHeld(run);
    // Each request is told on its own here, as nothing in a scripted run
    // blocks; how a reader's boxes gather a run of them is the main window's
    // own test. What matters here: the pages outside were refused as missing.
    int refusedOutside = 0;
    for (const QString &text : shown()) {
        if (!text.contains(QStringLiteral("secret")) && !text.contains(QStringLiteral("passwd"))) continue;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Не найден файл"))) << text.toStdString();
        ++refusedOutside;
    }
    EXPECT_GT(refusedOutside, 0);
    expectNothingEscaped();
}

}  // namespace
