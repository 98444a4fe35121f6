/*
 * Tests the platform helpers in SystemUtils, either directly as free functions or through a system
 * layer whose outside effects are replaced by recordings. PrinterMissing runs against a FakeLayer
 * that ScopedProcessState installs for the test's scope. LinuxSystemLayer is driven through
 * ScriptedLinuxLayer, which overrides run, startDetached, openWithDesktop and environment so that
 * nothing real is started and each call is logged. Every case builds a fresh layer, so no
 * recording carries over from one case to the next.
 */
#include "base/SystemUtils.h"

#include "support/ProcessState.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QUrl>

#include <vector>

namespace {

// A layer whose answers the test sets.
class FakeLayer : public SystemLayer {
public:
    // The name defaultPrinter hands back; an empty string is how a case says there is no printer.
    QString printer;
    int shellOpen(const QString &, const QString &, const QString &) override { return 0; }
    int openDocument(const QString &) override { return 0; }
    QString defaultPrinter() override { return printer; }
    bool setWallpaper(const QString &, bool) override { return false; }
    std::optional<TDriveKind> driveKind(const QString &) override { return std::nullopt; }
};

// Traced cases: with no printer the function returns true and shows the message once, or shows
// nothing when the message is empty; with a printer present it returns false and shows nothing.
TEST(PrinterMissing, ShowsMessageOnlyWithoutPrinter) {
    struct Case { QString printer, message; bool missing; QStringList shown; };
    const std::vector<Case> cases = {
        {"", "Принтер не найден.", true, {"Принтер не найден."}},
        {"", "", true, {}},
        {"PDF", "Принтер не найден.", false, {}},
    };
    for (const Case &c : cases) {
        FakeLayer layer;
        layer.printer = c.printer;
        const TempDir dir;
        // The layer is declared before the state and so outlives it; the RecordingUi collects
        // whatever is shown while it is alive.
        const ScopedProcessState state(dir.path(), {.archive = {}, .system = &layer});
        RecordingUi ui;
        EXPECT_EQ(PrinterMissing(c.message), c.missing) << c.printer.toStdString();
        EXPECT_EQ(ui.messages, c.shown) << c.printer.toStdString();
    }
}

// The Linux layer with its outside programs and environment replaced by
// recordings, so the rules around them can be checked here.
class ScriptedLinuxLayer : public LinuxSystemLayer {
public:
    QMap<QString, QString> env;
    // run answers from this map, and a program with no entry gets an empty QByteArray, which
    // counts as a run with no output; only an explicit nullopt stands for a program that failed or
    // is not there.
    QMap<QString, std::optional<QByteArray>> outputs;  // by program name
    QList<QStringList> ran;                            // program followed by its arguments
    QList<QStringList> started;
    QStringList opened;
    bool startWorks = true;

protected:
    std::optional<QByteArray> run(const QString &program, const QStringList &arguments) override {
        ran.append(QStringList{program} + arguments);
        return outputs.value(program, QByteArray());
    }
    bool startDetached(const QString &program, const QStringList &arguments) override {
        started.append(QStringList{program} + arguments);
        return startWorks;
    }
    bool openWithDesktop(const QString &fileOrUrl) override {
        opened.append(fileOrUrl);
        return true;
    }
    // Reads only env, so the real process environment never leaks into a case.
    QString environment(const char *name) const override { return env.value(QString::fromLatin1(name)); }
};

// Order checked: PRINTER, then LPDEST, then the first existing lpoptions file with a Default line,
// then lpstat's output.
TEST(LinuxSystemLayer, DefaultPrinterSources) {
    TempDir dir;
    // Only the Default line counts here, not the Dest line before it; the name keeps its "/duplex"
    // instance and drops the options after the space, giving "Laser/duplex".
    const QString user = dir.write("user/lpoptions", "Dest Office media=A4\nDefault Laser/duplex sides=two-sided\n");
    const QString system = dir.write("system/lpoptions", "Default Shared\n");
    // Has no Default line, so the lookup falls through to lpstat.
    const QString empty = dir.write("empty/lpoptions", "Dest Office\n");
    const QString none = dir.path() + "none/lpoptions";

    struct Case {
        const char *what;
        QMap<QString, QString> env;
        QStringList files;
        std::optional<QByteArray> lpstat;
        QString printer;
    };
    // Trace of "lpstat": none does not exist and empty has no Default, so lpstat's "system default
    // destination: Basement" gives "Basement"; output without that form, or no output at all,
    // gives an empty name.
    const std::vector<Case> cases = {
        {"PRINTER first", {{"PRINTER", "Env"}, {"LPDEST", "Other"}}, {user}, {}, "Env"},
        {"LPDEST next", {{"LPDEST", "Other"}}, {user}, {}, "Other"},
        {"user options", {}, {user, system}, {}, "Laser/duplex"},
        {"system options", {}, {none, system}, {}, "Shared"},
        {"lpstat", {}, {none, empty}, QByteArray("system default destination: Basement\n"), "Basement"},
        {"lpstat without default", {}, {none}, QByteArray("no system default destination\n"), ""},
        {"lpstat absent", {}, {none}, std::nullopt, ""},
    };
    for (const Case &c : cases) {
        ScriptedLinuxLayer layer;
        layer.env = c.env;
        layer.lpoptionsFiles = c.files;
        // The cases that leave lpstat as {} store nullopt, so any printer they get has to come
        // from an earlier source.
        layer.outputs["lpstat"] = c.lpstat;
        EXPECT_EQ(layer.defaultPrinter(), c.printer) << c.what;
    }
}

TEST(LinuxSystemLayer, WallpaperSetThroughDesktopSettings) {
    TempDir dir;
    const QString picture = dir.write("my pictures/wallp.bmp", "BM");
    for (const bool tile : {false, true}) {
        ScriptedLinuxLayer layer;
        EXPECT_TRUE(layer.setWallpaper(picture, tile));
        // Fully encoded, so the space in "my pictures" goes into the URI as %20.
        const QString uri = QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded);
        EXPECT_TRUE(uri.contains("my%20pictures"));
        const QString schema = "org.gnome.desktop.background";
        EXPECT_TRUE(layer.ran.contains(QStringList({"gsettings", "set", schema, "picture-uri", uri})));
        EXPECT_TRUE(layer.ran.contains(
            QStringList({"gsettings", "set", schema, "picture-options", tile ? "wallpaper" : "zoom"})));
    }

    // A nullopt answer from gsettings makes the whole call fail.
    ScriptedLinuxLayer failing;
    failing.outputs["gsettings"] = std::nullopt;
    EXPECT_FALSE(failing.setWallpaper(picture, false));

    // A picture that does not exist is refused before any program is run.
    ScriptedLinuxLayer missing;
    EXPECT_FALSE(missing.setWallpaper(dir.path() + "absent.bmp", false));
    EXPECT_TRUE(missing.ran.isEmpty());
}

// shellOpen returns 0 on success, and the target decides the route: an address or document goes to
// the desktop opener, an executable is started directly.
TEST(LinuxSystemLayer, ShellVerbs) {
    TempDir dir;
    const QString page = dir.write("Pages/a.htm", "<html>");
    const QString program = dir.write("bin/tool", "#!/bin/sh\n");
    // Only the owner execute bit marks this file as a program.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    {   // An address and a document go to the desktop; the document found without regard to case.
        ScriptedLinuxLayer layer;
        EXPECT_EQ(layer.shellOpen("http://example.org/a b", "", "open"), 0);
        // The backslashes and upper case still resolve to the real "Pages/a.htm".
        EXPECT_EQ(layer.shellOpen(dir.path() + "PAGES\\A.HTM", "", "open"), 0);
        EXPECT_EQ(layer.opened, QStringList({"http://example.org/a b", page}));
        EXPECT_TRUE(layer.started.isEmpty());
    }
    {   // A program runs with its parameters as separate arguments, no shell between.
        ScriptedLinuxLayer layer;
        // The parameters are split like a command line: the quotes group "my file.htm" and are
        // removed, and ";rm" stays literal inside one argument.
        EXPECT_EQ(layer.shellOpen(program, "\"my file.htm\" --x;rm", "open"), 0);
        EXPECT_EQ(layer.started, QList<QStringList>({{program, "my file.htm", "--x;rm"}}));
    }
    {   // "edit" uses the reader's editor with its own arguments, else the desktop.
        ScriptedLinuxLayer layer;
        // EDITOR is split into program and arguments and the file is appended; the verb matches
        // without regard to case.
        layer.env["EDITOR"] = "kate -n";
        EXPECT_EQ(layer.shellOpen(page, "", "Edit"), 0);
        EXPECT_EQ(layer.started, QList<QStringList>({{"kate", "-n", page}}));

        ScriptedLinuxLayer plain;
        EXPECT_EQ(plain.shellOpen(page, "", "edit"), 0);
        EXPECT_EQ(plain.opened, QStringList({page}));
    }
    {
        ScriptedLinuxLayer layer;
        // An unknown verb and an empty target both give non-zero and reach neither the desktop nor
        // startDetached.
        EXPECT_NE(layer.shellOpen(page, "", "print"), 0);
        EXPECT_NE(layer.shellOpen("", "", "open"), 0);
        EXPECT_TRUE(layer.opened.isEmpty());
        EXPECT_TRUE(layer.started.isEmpty());
    }
}

// Opening a document shows it and never runs anything: programs, launchers
// and addresses other than the outside ones are refused, and a document
// that merely has the execute bit (as on a CD) still opens.
TEST(LinuxSystemLayer, OpenDocumentShowsAndNeverStarts) {
    TempDir dir;
    const auto executable = [&](const QString &name, const QByteArray &bytes) {
        const QString file = dir.write(name, bytes);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file;
    };
    const QString page = dir.write("Pages/a.htm", "<html>");
    const QString script = executable("bin/tool", "#!/bin/sh\n");
    // Has the execute bit and binary content; refused like the script.
    const QString binary = executable("bin/elf", QByteArray("\x7f" "ELF\x02\x01", 6));
    // Has the execute bit but document content and still opens, so the bit alone does not cause
    // refusal.
    const QString cdDocument = executable("cd/manual.pdf", "%PDF-1.4");
    const QString launcher = dir.write("run/app.desktop", "[Desktop Entry]\nExec=sh\n");
    // Refused by its suffix in any case, even without the execute bit.
    const QString windowsProgram = dir.write("run/setup.EXE", "MZ");
    const QString plainScript = dir.write("notes/plain.txt", "#!/bin/sh\n");  // not executable: text

    struct Case {
        QString target;
        QString opened;  // what reaches the desktop; empty: refused
    };
    // file:, javascript: and data: addresses are refused even when an outside scheme appears later
    // in them; a folder, a missing file and an empty target are refused too.
    const QList<Case> cases = {
        {dir.path() + "PAGES\\A.HTM", page},
        {"http://example.org/a b", "http://example.org/a b"},
        {"MAILTO:reader@example.org", "MAILTO:reader@example.org"},
        {cdDocument, cdDocument},
        {plainScript, plainScript},
        {"file:///etc/passwd", ""},
        {"file:///x?http://y", ""},
        {"javascript:alert(1)", ""},
        {"data:text/html,<p>x</p>", ""},
        {script, ""},
        {binary, ""},
        {launcher, ""},
        {windowsProgram, ""},
        {dir.path() + "bin", ""},
        {dir.path() + "absent.pdf", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        ScriptedLinuxLayer layer;
        // A return of 0 means the target was handed to the desktop.
        EXPECT_EQ(layer.openDocument(c.target) == 0, !c.opened.isEmpty());
        EXPECT_EQ(layer.opened, c.opened.isEmpty() ? QStringList() : QStringList{c.opened});
        EXPECT_TRUE(layer.started.isEmpty());
    }
}

// IsOutsideAddress accepts only http, https, ftp and mailto, in any case, at the very first
// character; HasAddressScheme accepts any scheme there. A drive letter is not a scheme, and a
// leading space defeats both.
TEST(Addresses, OutsideOnlyByTheSchemeAtTheStart) {
    struct Case {
        const char *text;
        bool outside, scheme;
    };
    const Case cases[] = {
        {"HTTP://example.org", true, true},  {"https://x", true, true},
        {"ftp://host/f", true, true},        {"mailto:a@b", true, true},
        {"see/ftp:host/file", false, false}, {"file:///x?http://y", false, true},
        {"javascript:open('http:')", false, true}, {"data:,x", false, true},
        {"C:\\book\\a.htm", false, false},   {"pages\\a.htm", false, false},
        {" http://x", false, false},         {"", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsOutsideAddress(c.text), c.outside) << c.text;
        EXPECT_EQ(HasAddressScheme(c.text), c.scheme) << c.text;
    }
}

TEST(MountTable, ParsesAndFindsTheMountHoldingAPath) {
    // Lines follow the mountinfo layout: major:minor in the third field, mount point in the fifth,
    // file system type after the "-", with \040 standing for a space.
    const QByteArray table =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "30 22 0:25 / /dev/shm rw shared:2 - tmpfs tmpfs rw\n"
        "40 22 11:0 / /media/cd\\040rom ro - iso9660 /dev/sr0 ro\n"
        "41 22 0:50 / /mnt/share rw - cifs //srv/share rw\n"
        "42 22 0:51 / /mnt/remote rw - fuse.sshfs me@host: rw\n"
        "43 22 8:17 / /media/stick rw - vfat /dev/sdb1 rw\n"
        "44 22 0:60 / /mnt/share rw - nfs4 srv:/x rw\n"   // mounted over the cifs share
        "garbage line\n";
    const QList<MountEntry> mounts = parseMountInfo(table);
    // The garbage line is skipped, leaving 7 entries.
    ASSERT_EQ(mounts.size(), 7);
    EXPECT_EQ(mounts[2].mountPoint, "/media/cd rom");
    EXPECT_EQ(mounts[0].device, "8:1");

    // The only device reported as removable is 8:17, the vfat stick.
    const auto removable = [](const QString &device) { return device == "8:17"; };
    struct Case { QString path; QString mountPoint; TDriveKind kind; };
    // A path belongs to the longest mount point that matches on a path boundary; when two entries
    // share a point the later wins. Kinds: tmpfs is a RAM disk, iso9660 a CD, cifs, nfs4 and
    // fuse.sshfs network, the removable device removable, anything else fixed.
    const std::vector<Case> cases = {
        {"/home/reader/book", "/", dkFixed},
        {"/dev/shm", "/dev/shm", dkRamDisk},
        {"/dev/shmx/a", "/", dkFixed},             // a longer name is not inside the mount
        {"/media/cd rom/book", "/media/cd rom", dkCDROM},
        {"/mnt/share/a", "/mnt/share", dkNetwork}, // the later mount on the same point
        {"/mnt/remote", "/mnt/remote", dkNetwork},
        {"/media/stick/book", "/media/stick", dkRemovable},
    };
    for (const Case &c : cases) {
        const auto mount = mountHolding(mounts, c.path);
        ASSERT_TRUE(mount.has_value()) << c.path.toStdString();
        EXPECT_EQ(mount->mountPoint, c.mountPoint) << c.path.toStdString();
        EXPECT_EQ(driveKindOf(*mount, removable), c.kind) << c.path.toStdString();
    }
    // Confirms the later nfs4 entry hides the cifs one.
    EXPECT_EQ(mountHolding(mounts, "/mnt/share/a")->fsType, "nfs4");
    EXPECT_FALSE(mountHolding({}, "/x").has_value());
}

// Runs against the real mount table, so it is skipped where /dev/shm is missing.
TEST(GetDriveKind, RealMounts) {
    EXPECT_FALSE(GetDriveKind("/no/such/folder/here").has_value());
    if (!QFileInfo("/dev/shm").isDir()) GTEST_SKIP() << "no /dev/shm here";
    const auto kind = GetDriveKind("/dev/shm");
    ASSERT_TRUE(kind.has_value());
    EXPECT_EQ(*kind, dkRamDisk);
}

TEST(BitmapToJpeg, CompressesAndDecodesToTheSameSize) {
    // A null pointer and a null image both give nullopt.
    EXPECT_FALSE(BitmapToJpeg(nullptr, 80).has_value());
    const QImage null;
    EXPECT_FALSE(BitmapToJpeg(&null, 80).has_value());

    QImage picture(37, 21, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 60));
    // The qualities 0, 100 and 150 all still produce a JPEG of the same size; colour is checked
    // only at 100, within 8 per channel.
    for (const int quality : {0, 100, 150}) {
        const auto jpeg = BitmapToJpeg(&picture, quality);
        ASSERT_TRUE(jpeg.has_value()) << quality;
        EXPECT_TRUE(jpeg->startsWith("\xFF\xD8")) << quality;
        QImage back;
        ASSERT_TRUE(back.loadFromData(*jpeg, "JPEG")) << quality;
        EXPECT_EQ(back.size(), picture.size());
        if (quality == 100) {
            const QColor centre = back.pixelColor(18, 10);
            EXPECT_NEAR(centre.red(), 200, 8);
            EXPECT_NEAR(centre.green(), 30, 8);
            EXPECT_NEAR(centre.blue(), 60, 8);
        }
    }
}

}  // namespace
