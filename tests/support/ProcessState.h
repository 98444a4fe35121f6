#pragma once
// The process-wide state a test points at its own files for a while: the
// program's folder, the settings file, the default archive and the system
// layer. One object sets them and, when it goes, puts each back as it found
// it, whatever the test changed in between; so a test that fails half-way
// cannot leave the next one reading a deleted folder or another test's
// archive. Only core layers are used, so core suites link it too.
//
// The scope's default archive is an Archive of its own: OpenArchive,
// CloseArchive and the other free functions act on it inside the scope and
// never touch the archive that was the default before.

#include "archive/Archive.h"

#include <QString>

class SystemLayer;

struct ProcessStateOptions {
    // Opened as the scope's default archive. Empty: that archive stays
    // closed, so names are looked up as loose files under the folder.
    QString archive;
    // Installed for the scope (not owned). Null: the layer in force stays.
    SystemLayer *system = nullptr;
};

class ScopedProcessState {
public:
    // The program's folder becomes the folder and the settings file
    // "settings.ini" in it.
    explicit ScopedProcessState(const QString &folder, const ProcessStateOptions &options = {});
    ~ScopedProcessState();

    ScopedProcessState(const ScopedProcessState &) = delete;
    ScopedProcessState &operator=(const ScopedProcessState &) = delete;

    // The scope's default archive; open when the archive asked for could be
    // opened (lastError() says why not).
    Archive &archive() { return m_archive; }
    const Archive &archive() const { return m_archive; }
    QString settingsFile() const { return m_settingsFile; }

private:
    QString m_settingsFile;
    QString m_previousExeDir;
    QString m_previousSettingsFile;
    Archive *m_previousArchive = nullptr;
    SystemLayer *m_previousSystem = nullptr;
    Archive m_archive;
};
