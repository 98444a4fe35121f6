/*
 * Puts the viewer's requests to the operating system behind a replaceable SystemLayer. The free
 * functions at the end each forward to systemLayer(), which returns the layer installed with
 * setSystemLayer or else one static LinuxSystemLayer. LinuxSystemLayer reaches outside programs,
 * the desktop opener and the environment only through its virtual run, startDetached,
 * openWithDesktop and environment, so a subclass can replace just those. The drive kind is found
 * by reading /proc/self/mountinfo, choosing the mount with parseMountInfo and mountHolding, and
 * classifying it with driveKindOf, which asks sysfsRemovable about the device.
 */
#include "base/SystemUtils.h"

#include "base/Logging.h"
#include "base/PathUtils.h"
#include "base/UiServices.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

// Start and finish are each given this long, so a hung program can hold the caller for about seven
// seconds: 3 s to start, 3 s to finish, then 1 s to reap after the kill.
constexpr int kProgramTimeoutMs = 3000;

// Null means no layer is installed and the platform's own is used; the pointer is not owned.
SystemLayer *&installedLayer() {
    static SystemLayer *layer = nullptr;
    return layer;
}

// "http://...", "mailto:..." and the like; a drive letter ("C:\x") is one
// character long and names a file.
bool isAddress(const QString &file) {
    const qsizetype colon = file.indexOf(QLatin1Char(':'));
    if (colon < 2) return false;
    const QString scheme = file.left(colon);
    return QUrl(file).scheme().compare(scheme, Qt::CaseInsensitive) == 0 && !scheme.contains(QLatin1Char('/'));
}

bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The printer named on the first "Default" line of a CUPS options file.
QString defaultInLpoptions(const QString &fileName) {
    // A file that cannot be opened gives empty, so the caller goes on to the next file. Only the
    // first "Default" line counts: "Default office" gives "office".
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() >= 2 && words[0].compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0)
            return words[1];
    }
    return {};
}

// The mount table writes space, tab, newline and backslash as "\ooo".
QByteArray unescapeMountField(const QByteArray &field) {
    // "\040" becomes 4*8 = 32, a space, and i then moves past all four characters. A backslash not
    // followed by three octal digits is copied as it is.
    auto octal = [](char c) { return c >= '0' && c <= '7'; };
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) && octal(field[i + 2]) &&
            octal(field[i + 3])) {
            out += char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += field[i];
    }
    return out;
}

// An empty device such as one from a mount line without major:minor is never called removable.
bool sysfsRemovable(const QString &device) {
    if (device.isEmpty()) return false;
    const QString node = QStringLiteral("/sys/dev/block/") + device;
    // A partition carries no flag of its own; its disk, the folder above, does.
    for (const QString &flag : {node + QStringLiteral("/removable"),
                                QFileInfo(node).canonicalFilePath() + QStringLiteral("/../removable")}) {
        // The first flag file that opens decides; "/sys/dev/block/8:1/removable" is tried before
        // its disk's flag.
        QFile file(flag);
        if (file.open(QIODevice::ReadOnly)) return file.readAll().trimmed() == "1";
    }
    return false;
}

}  // namespace

SystemLayer::~SystemLayer() = default;

SystemLayer &systemLayer() {
    // Built on the first call and kept for the run; an installed layer takes precedence over it.
    static LinuxSystemLayer platform;
    return installedLayer() ? *installedLayer() : platform;
}

SystemLayer *setSystemLayer(SystemLayer *layer) {
    SystemLayer *previous = installedLayer();
    installedLayer() = layer;
    return previous;
}

// --- Linux -----------------------------------------------------------------

std::optional<QByteArray> LinuxSystemLayer::run(const QString &program, const QStringList &arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With the C locale, lpstat prints the English "default destination:" that defaultPrinter
    // searches for.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));  // output we can parse
    process.setProcessEnvironment(env);
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(kProgramTimeoutMs)) return std::nullopt;
    // The process is killed and reaped so that no child outlives the timeout.
    if (!process.waitForFinished(kProgramTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    // A crash or a non-zero exit gives nothing, even when some output was written; standard error
    // is never returned.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
    return process.readAllStandardOutput();
}

bool LinuxSystemLayer::startDetached(const QString &program, const QStringList &arguments) {
    return QProcess::startDetached(program, arguments);
}

bool LinuxSystemLayer::openWithDesktop(const QString &fileOrUrl) {
    // fromLocalFile encodes spaces and the like; the same encoded form is what xdg-open receives
    // when the desktop services call fails.
    const QUrl url = isAddress(fileOrUrl) ? QUrl(fileOrUrl) : QUrl::fromLocalFile(fileOrUrl);
    if (QDesktopServices::openUrl(url)) return true;
    return startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

QString LinuxSystemLayer::environment(const char *name) const {
    return qEnvironmentVariable(name);
}

int LinuxSystemLayer::shellOpen(const QString &file, const QString &parameters, const QString &verb) {
    if (file.isEmpty()) return -1;
    // An empty verb means "open"; lowercasing lets "Open" and "EDIT" match.
    const QString action = verb.isEmpty() ? QStringLiteral("open") : verb.toLower();
    if (isAddress(file)) {
        if (action != QLatin1String("open")) return -1;
        return openWithDesktop(file) ? 0 : -1;
    }

    // The manual's path is made native, then made absolute against the current folder.
    const QString native = QFileInfo(toNativePath(file)).absoluteFilePath();
    if (action == QLatin1String("open")) {
        // A program runs with the parameters as its arguments, as the
        // desktop's own "open" on a program would; a document goes to the
        // application the desktop associates with it.
        const QFileInfo info(native);
        if (info.isFile() && info.isExecutable())
            return startDetached(native, QProcess::splitCommand(parameters)) ? 0 : -1;
        return openWithDesktop(native) ? 0 : -1;
    }
    if (action == QLatin1String("edit")) {
        // VISUAL is preferred over EDITOR; "code --wait" splits into the program "code" and the
        // argument "--wait", and the file is appended after them.
        QString editor = environment("VISUAL");
        if (editor.isEmpty()) editor = environment("EDITOR");
        QStringList command = QProcess::splitCommand(editor);
        if (!command.isEmpty()) {
            const QString program = command.takeFirst();
            if (startDetached(program, command << native)) return 0;
        }
        // With no editor set, or one that cannot start, the document goes to the desktop instead.
        return openWithDesktop(native) ? 0 : -1;
    }
    return -1;
}

int LinuxSystemLayer::openDocument(const QString &target) {
    if (target.isEmpty()) return -1;
    // Any scheme of two letters or more is judged here, so "file:" and "javascript:" are refused
    // and only outside addresses go on; "C:\x" falls through as a file.
    if (HasAddressScheme(target)) return IsOutsideAddress(target) && openWithDesktop(target) ? 0 : -1;
    const QFileInfo info(toNativePath(target));
    // Folders, missing files and program files are refused before anything is handed on.
    if (!info.isFile() || IsProgramFile(info.absoluteFilePath())) return -1;
    return openWithDesktop(info.absoluteFilePath()) ? 0 : -1;
}

QString LinuxSystemLayer::defaultPrinter() {
    // Precedence: PRINTER, then LPDEST, then the options files in order, then lpstat.
    for (const char *name : {"PRINTER", "LPDEST"}) {
        const QString value = environment(name).trimmed();
        if (!value.isEmpty()) return value;
    }
    const QStringList files = lpoptionsFiles.isEmpty()
        ? QStringList{QDir::homePath() + QStringLiteral("/.cups/lpoptions"), QStringLiteral("/etc/cups/lpoptions")}
        : lpoptionsFiles;
    for (const QString &file : files) {
        const QString name = defaultInLpoptions(file);
        if (!name.isEmpty()) return name;
    }
    // "system default destination: NAME", or "no system default destination".
    const auto output = run(QStringLiteral("lpstat"), {QStringLiteral("-d")});
    if (!output) return {};
    const QString text = QString::fromUtf8(*output).trimmed();
    const QString marker = QStringLiteral("default destination:");
    const qsizetype at = text.indexOf(marker);
    if (at < 0) return {};
    // "system default destination: office" gives "office"; the text before the marker and any
    // later lines are dropped.
    return text.mid(at + marker.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

bool LinuxSystemLayer::setWallpaper(const QString &file, bool tile) {
    const QFileInfo info(toNativePath(file));
    if (!info.isFile()) return false;
    const QString uri = QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded);
    const QString schema = QStringLiteral("org.gnome.desktop.background");
    const auto set = [&](const QString &key, const QString &value) {
        return run(QStringLiteral("gsettings"), {QStringLiteral("set"), schema, key, value}).has_value();
    };
    // Without picture-uri nothing was set, so the other keys are not tried.
    if (!set(QStringLiteral("picture-uri"), uri)) return false;
    set(QStringLiteral("picture-uri-dark"), uri);  // only newer desktops have the dark variant
    // Tiling maps to "wallpaper" and anything else to "zoom"; the result of the last setting
    // decides.
    return set(QStringLiteral("picture-options"), tile ? QStringLiteral("wallpaper") : QStringLiteral("zoom"));
}

std::optional<TDriveKind> LinuxSystemLayer::driveKind(const QString &path) {
    // The canonical path resolves symlinks so it compares with real mount points; it is empty for
    // a path that does not exist.
    const QString canonical = QFileInfo(toNativePath(path)).canonicalFilePath();
    if (canonical.isEmpty()) return std::nullopt;
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly)) return std::nullopt;
    const auto mount = mountHolding(parseMountInfo(table.readAll()), canonical);
    if (!mount) return std::nullopt;
    return driveKindOf(*mount, sysfsRemovable);
}

// --- Mount table -----------------------------------------------------------

QList<MountEntry> parseMountInfo(const QByteArray &text) {
    // id parent major:minor root mount-point options [optional...] - type source super-options
    QList<MountEntry> mounts;
    // A line such as "36 35 98:0 / /mnt rw master:1 - ext3 /dev/root rw" gives mount point "/mnt",
    // type "ext3" and device "98:0". Optional fields vary in number, so the type is found after
    // the "-" rather than at a fixed place.
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        // Short or blank lines, and lines without a "-" after the optional fields (indexOf gives
        // -1), are skipped.
        if (fields.size() < 6 || dash < 6 || dash + 1 >= fields.size()) continue;
        mounts.append({QString::fromUtf8(unescapeMountField(fields[4])),
                       QString::fromUtf8(unescapeMountField(fields[dash + 1])),
                       QString::fromLatin1(fields[2])});
    }
    return mounts;
}

std::optional<MountEntry> mountHolding(const QList<MountEntry> &mounts, const QString &path) {
    std::optional<MountEntry> best;
    for (const MountEntry &mount : mounts) {
        const QString &point = mount.mountPoint;
        // The "/" after the point keeps "/mnt" from holding "/mnt2/x".
        const bool holds = point == QLatin1String("/") || path == point ||
                           path.startsWith(point + QLatin1Char('/'));
        // ">=" lets a later mount at the same point replace an earlier one. For "/home/x/doc", of
        // "/", "/home" and "/home/x", "/home/x" wins.
        if (holds && (!best || point.size() >= best->mountPoint.size())) best = mount;
    }
    return best;
}

TDriveKind driveKindOf(const MountEntry &mount, const std::function<bool(const QString &)> &removable) {
    const QString type = mount.fsType.toLower();
    // Type checks come first, so a CD, network or RAM mount never asks about removability.
    if (type == QLatin1String("iso9660") || type == QLatin1String("udf")) return dkCDROM;
    if (type == QLatin1String("nfs") || type == QLatin1String("nfs4") || type == QLatin1String("cifs") ||
        type.startsWith(QLatin1String("smb")) || type == QLatin1String("sshfs") ||
        type == QLatin1String("fuse.sshfs"))
        return dkNetwork;
    if (type == QLatin1String("tmpfs") || type == QLatin1String("ramfs")) return dkRamDisk;
    // A null removable check leaves every other mount fixed.
    if (removable && removable(mount.device)) return dkRemovable;
    return dkFixed;
}

// --- Free functions ----------------------------------------------------------

int ShellOpen(const QString &file, const QString &parameters, const QString &verb) {
    const int result = systemLayer().shellOpen(file, parameters, verb);
    qCDebug(lcBase, "Handed %s to the system (verb \"%s\", parameters \"%s\"): %s", qUtf8Printable(file),
            qUtf8Printable(verb), qUtf8Printable(parameters), result == 0 ? "done" : "refused");
    return result;
}

int OpenDocument(const QString &fileOrAddress) {
    const int result = systemLayer().openDocument(fileOrAddress);
    qCDebug(lcBase, "Handed the document %s to the desktop: %s", qUtf8Printable(fileOrAddress),
            result == 0 ? "done" : "refused");
    return result;
}

bool IsOutsideAddress(const QString &text) {
    for (const char *scheme : {"http:", "https:", "ftp:", "mailto:"})
        if (text.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)) return true;
    return false;
}

bool HasAddressScheme(const QString &text) {
    // scheme = letter *( letter / digit / "+" / "-" / "." ) ":"
    if (text.isEmpty() || !isAsciiLetter(text[0])) return false;
    qsizetype i = 1;
    while (i < text.size() && (isAsciiLetter(text[i]) || text[i].isDigit() || text[i] == QLatin1Char('+') ||
                               text[i] == QLatin1Char('-') || text[i] == QLatin1Char('.')))
        ++i;
    return i >= 2 && i < text.size() && text[i] == QLatin1Char(':');
}

bool IsProgramFile(const QString &file) {
    const QFileInfo info(toNativePath(file));
    // What the desktop starts by its name, executable bit or not: launchers,
    // programs run through a compatibility layer or a runtime, installers.
    static const QStringList launched = {"desktop", "exe", "com", "bat", "cmd", "msi", "scr", "pif", "lnk",
                                         "jar", "appimage", "run", "sh"};
    // A launched extension counts whether or not the execute bit is set.
    if (launched.contains(info.suffix().toLower())) return true;
    if (!info.isExecutable() || info.isDir()) return false;
    QFile in(info.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = in.read(4);
    // Only the first four bytes are read; an executable file that cannot be read is not a program.
    return head.startsWith("\x7f" "ELF") || head.startsWith("#!");
}

QString GetDefaultPrinter() { return systemLayer().defaultPrinter(); }

bool PrinterMissing(const QString &message) {
    // Finding the printer may run lpstat, so this can wait up to the program timeout.
    if (!GetDefaultPrinter().isEmpty()) return false;
    if (!message.isEmpty()) uiServices().showMessage(message);
    return true;
}

bool SetWallpaper(const QString &file, bool tile) {
    const bool done = systemLayer().setWallpaper(file, tile);
    qCDebug(lcBase, "Desktop wallpaper %s (%s): %s", qUtf8Printable(file), tile ? "tiled" : "not tiled",
            done ? "set" : "refused");
    return done;
}

std::optional<TDriveKind> GetDriveKind(const QString &path) { return systemLayer().driveKind(path); }

std::optional<QByteArray> BitmapToJpeg(const QImage *bitmap, int quality) {
    if (!bitmap || bitmap->isNull()) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The quality is clamped: 150 becomes 100 and -5 becomes 0; a failed encode gives nothing.
    if (!bitmap->save(&buffer, "JPEG", qBound(0, quality, 100))) return std::nullopt;
    return bytes;
}
