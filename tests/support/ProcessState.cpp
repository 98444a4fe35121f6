#include "support/ProcessState.h"

#include "base/PathUtils.h"
#include "base/SettingsStore.h"
#include "base/SystemUtils.h"

namespace {

// The installed layer (null for the platform's own), read without changing it.
SystemLayer *installedSystemLayer() {
    SystemLayer *installed = setSystemLayer(nullptr);
    setSystemLayer(installed);
    return installed;
}

}  // namespace

ScopedProcessState::ScopedProcessState(const QString &folder, const ProcessStateOptions &options)
    : m_settingsFile(AddBackslash(folder) + QStringLiteral("settings.ini")),
      m_previousExeDir(GetExeDir()),
      m_previousSettingsFile(SettingsStore::fileName()),
      m_previousArchive(&defaultArchive()),
      m_previousSystem(installedSystemLayer()) {
    SetExeDirOverride(folder);
    SettingsStore::setFileName(m_settingsFile);
    if (options.system) setSystemLayer(options.system);
    setDefaultArchive(&m_archive);
    // After the folder: an archive takes the program's folder as its own
    // until it knows better.
    if (!options.archive.isEmpty()) m_archive.open(options.archive);
}

ScopedProcessState::~ScopedProcessState() {
    // Only the effect of the folder, the settings file and the default
    // archive can be read back, not whether it was set or fallen back to. So
    // each is first let fall back, and set only when that does not give what
    // was there: a value that was the fallback stays one, and goes on
    // following what the fallback follows (the environment's settings file).
    setDefaultArchive(nullptr);
    if (&defaultArchive() != m_previousArchive) setDefaultArchive(m_previousArchive);
    setSystemLayer(m_previousSystem);
    SettingsStore::setFileName(QString());
    if (SettingsStore::fileName() != m_previousSettingsFile) SettingsStore::setFileName(m_previousSettingsFile);
    SetExeDirOverride(QString());
    if (GetExeDir() != m_previousExeDir) SetExeDirOverride(m_previousExeDir);
}
