#pragma once
// The few things the viewer asks of the operating system: shell verbs, the
// default printer, the desktop wallpaper, the kind of drive a folder lives
// on, and JPEG compression. The system calls sit behind SystemLayer so that
// tests can install a fake and another platform can bring its own.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

enum TDriveKind { dkFixed, dkCDROM, dkRemovable, dkNetwork, dkRamDisk };

class SystemLayer {
public:
    virtual ~SystemLayer();

    // Carries out "open" or "edit" on a file or address; 0 when the request
    // was handed on, non-zero when it could not be. "open" on a program
    // starts it: only the action words that exist to start programs use it.
    virtual int shellOpen(const QString &file, const QString &parameters, const QString &verb) = 0;
    // Shows a document or an outside address (IsOutsideAddress) in the
    // program the desktop associates with it, and never starts a program:
    // a file that is one (IsProgramFile), and any other address, are
    // refused. 0 when handed on, non-zero when refused or not handed on.
    virtual int openDocument(const QString &fileOrAddress) = 0;
    // The default printer's name; empty when none is set.
    virtual QString defaultPrinter() = 0;
    // Makes the picture file the desktop wallpaper; true when the desktop took it.
    virtual bool setWallpaper(const QString &file, bool tile) = 0;
    // The kind of drive that holds the folder; nothing when it cannot be told.
    virtual std::optional<TDriveKind> driveKind(const QString &path) = 0;
};

// The layer in force (the platform's own until another is installed).
SystemLayer &systemLayer();
// Installs a layer (not owned; nullptr restores the platform's) and returns
// the previous one so that a scope can put it back.
SystemLayer *setSystemLayer(SystemLayer *layer);

// The desktop on Linux: the desktop's opener, CUPS settings, GNOME settings
// and the mount table. Every outside program is started with an argument
// list, never through a shell.
class LinuxSystemLayer : public SystemLayer {
public:
    int shellOpen(const QString &file, const QString &parameters, const QString &verb) override;
    int openDocument(const QString &fileOrAddress) override;
    QString defaultPrinter() override;
    bool setWallpaper(const QString &file, bool tile) override;
    std::optional<TDriveKind> driveKind(const QString &path) override;

    // Where the printer settings are read; tests point these elsewhere.
    QStringList lpoptionsFiles;  // in order of precedence; empty = the user's, then the system's

protected:
    // Runs a program to its end; its standard output, or nothing when it
    // could not start, failed or took too long.
    virtual std::optional<QByteArray> run(const QString &program, const QStringList &arguments);
    // Starts a program that goes on by itself; false when it cannot start.
    virtual bool startDetached(const QString &program, const QStringList &arguments);
    // Hands a local file or an address to the desktop's opener.
    virtual bool openWithDesktop(const QString &fileOrUrl);
    virtual QString environment(const char *name) const;
};

// One mount of /proc/self/mountinfo, as far as the drive kind needs it.
struct MountEntry {
    QString mountPoint;
    QString fsType;
    QString device;  // "major:minor"
};
// Parses the mount table's text (escapes such as "\040" decoded).
QList<MountEntry> parseMountInfo(const QByteArray &text);
// The mount that holds the absolute native path: the longest mount point
// that is the path or one of its folders; the last one mounted wins a tie.
std::optional<MountEntry> mountHolding(const QList<MountEntry> &mounts, const QString &path);
// The kind by the file-system type; removable asks whether the device is.
TDriveKind driveKindOf(const MountEntry &mount, const std::function<bool(const QString &device)> &removable);

int ShellOpen(const QString &file, const QString &parameters, const QString &verb);
int OpenDocument(const QString &fileOrAddress);

// An address the reader's own programs open (a browser, a mail program):
// "http:", "https:", "ftp:" or "mailto:" at its very start, in any case.
bool IsOutsideAddress(const QString &text);
// Whether the text begins with an address scheme ("file:", "javascript:");
// a one-letter one is a drive ("C:\x") and names a file.
bool HasAddressScheme(const QString &text);
// A file that would run rather than be shown when handed to the desktop:
// one the reader may execute that is a binary ("\x7fELF") or a script
// ("#!"), or one whose extension the desktop launches (".desktop", ".exe",
// ".bat", ".jar", …). A document with the execute bit (as every file of a
// CD or a FAT stick has) is none.
bool IsProgramFile(const QString &file);
QString GetDefaultPrinter();
// False when a default printer exists; otherwise shows the message (unless
// empty) and returns true.
bool PrinterMissing(const QString &message);
bool SetWallpaper(const QString &file, bool tile);
// The kind of drive holding the folder (a manual's or a native path).
std::optional<TDriveKind> GetDriveKind(const QString &path);
// The picture as JPEG bytes at the quality (0-100); nothing for no picture.
std::optional<QByteArray> BitmapToJpeg(const QImage *bitmap, int quality);
