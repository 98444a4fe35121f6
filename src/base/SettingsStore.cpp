#include "base/SettingsStore.h"

#include "base/UiServices.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QSet>
#include <QVariant>

#include <algorithm>
#include <memory>

namespace SettingsStore {
namespace {

QString &overrideName() {
    static QString name;
    return name;
}

// "Software\Vendor\Manual" and "Software/Vendor/Manual" name the same group;
// empty parts (leading, trailing or doubled separators) are dropped so that
// "\Software\\Vendor\" does not create a separate, empty-named level.
QString groupOf(const QString &keyPath) {
    QStringList parts;
    for (const QString &part : keyPath.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts))
        parts.append(part);
    return parts.join(QLatin1Char('/'));
}

// A name with a separator in it would open a group of its own: keep it one
// value by turning the separators into something QSettings stores literally.
QString valueKey(const QString &name) {
    QString key = name;
    key.replace(QLatin1Char('\\'), QLatin1Char('_')).replace(QLatin1Char('/'), QLatin1Char('_'));
    return key;
}

// The settings of the batch in progress, and how deep batches nest.
struct BatchState {
    std::unique_ptr<QSettings> settings;
    int depth = 0;
};
BatchState &batch() {
    static BatchState state;
    return state;
}

QString unsavedMessage(const QString &file) {
    return QStringLiteral("Не удалось сохранить настройки в файл \r\n") + QDir::toNativeSeparators(file);
}

// Told once per file and run: a reader who cannot save should hear it, but
// not at every favorite or window move.
void reportUnsaved(const QString &file) {
    static QSet<QString> told;
    if (told.contains(file)) return;
    told.insert(file);
    uiServices().showMessage(unsavedMessage(file));
}

// A settings file the reader made read-only (or a folder in its place) is
// left as it is: the atomic replace would otherwise put a new, writable file
// in its place. The owner's write bit decides, so that a reader running as
// root is refused too.
bool refusesWrites(const QString &file) {
    const QFileInfo info(file);
    if (info.isDir()) return true;
    if (!info.exists()) return false;
    return !info.isWritable() || !info.permission(QFileDevice::WriteOwner);
}

// Writes the settings back and says so when the file would not take them
// (an immutable file, a folder that cannot be written).
void syncAndReport(QSettings &settings) {
    settings.sync();
    if (settings.status() == QSettings::AccessError) reportUnsaved(settings.fileName());
}

// A writer killed in the middle of its atomic replace can leave its
// temporary copy ("quire.ini.Ab12Cd") beside the file. Copies older than a
// minute belong to no live writer and go when this run first saves. The
// random part always mixes in capitals or digits (all but one in two hundred
// do), which spares a reader's own "quire.ini.backup".
void removeStrayTemporaryCopies(const QString &file) {
    static QSet<QString> swept;
    if (swept.contains(file)) return;
    swept.insert(file);
    const QFileInfo info(file);
    const QDir folder = info.absoluteDir();
    const QRegularExpression copyName(QStringLiteral("^") + QRegularExpression::escape(info.fileName()) +
                                      QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const QDateTime aMinuteAgo = QDateTime::currentDateTimeUtc().addSecs(-60);
    const QStringList candidates = folder.entryList({info.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
    for (const QString &name : candidates) {
        if (!copyName.match(name).hasMatch()) continue;
        const QStringView random = QStringView(name).last(6);
        if (std::none_of(random.begin(), random.end(), [](QChar c) { return c.isUpper() || c.isDigit(); })) continue;
        const QFileInfo copy(folder.filePath(name));
        if (copy.lastModified().toUTC() < aMinuteAgo) QFile::remove(copy.absoluteFilePath());
    }
}

// One key path of the file: the batch's copy while a batch runs, else a
// copy of its own, written back when it goes.
class Store {
public:
    explicit Store(const QString &keyPath) {
        QSettings *shared = batch().settings.get();
        if (!shared) {
            m_own = std::make_unique<QSettings>(fileName(), QSettings::IniFormat);
            shared = m_own.get();
        }
        m_settings = shared;
        const QString group = groupOf(keyPath);
        if (!group.isEmpty()) {
            m_settings->beginGroup(group);
            m_grouped = true;
        }
    }
    ~Store() {
        if (m_grouped) m_settings->endGroup();
        if (m_own) syncAndReport(*m_own);
    }
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;
    QSettings *operator->() { return m_settings; }

private:
    std::unique_ptr<QSettings> m_own;
    QSettings *m_settings = nullptr;
    bool m_grouped = false;
};

// A writer killed between creating its lock file and filling it leaves an
// empty lock, which every later writer would wait 30 s for. (A lock naming
// a process that is gone is taken away by the lock itself.)
void clearStaleLock() {
    const QString lock = fileName() + QStringLiteral(".lock");
    const QFileInfo info(lock);
    if (info.exists() && info.isFile() && info.size() == 0) QFile::remove(lock);
}

}  // namespace

QString fileName() {
    if (!overrideName().isEmpty()) return overrideName();
    const QString fromEnvironment = qEnvironmentVariable("QUIRE_SETTINGS");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/quire/quire.ini");
}

void setFileName(const QString &file) {
    // Whatever the old file still holds in memory belongs on disk before the
    // store moves on.
    sync();
    overrideName() = file;
}

namespace {

// Whether a write may go ahead; says once why not.
bool mayWrite() {
    const QString file = fileName();
    if (refusesWrites(file)) {
        reportUnsaved(file);
        return false;
    }
    removeStrayTemporaryCopies(file);
    return true;
}

}  // namespace

void writeString(const QString &keyPath, const QString &name, const QString &value) {
    if (!mayWrite()) return;
    Store store(keyPath);
    // Always a QString: the INI writer quotes it, so commas, ";" and "="
    // come back as one string rather than a list.
    store->setValue(valueKey(name), QVariant(value));
}

std::optional<QString> readString(const QString &keyPath, const QString &name) {
    Store store(keyPath);
    const QString key = valueKey(name);
    if (!store->contains(key)) return std::nullopt;
    const QVariant value = store->value(key);
    // A hand-edited file may hold an unquoted "a, b", which the reader turns
    // into a list; give it back as the text it was.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

bool valueExists(const QString &keyPath, const QString &name) {
    Store store(keyPath);
    return store->contains(valueKey(name));
}

void deleteValue(const QString &keyPath, const QString &name) {
    if (!mayWrite()) return;
    Store store(keyPath);
    store->remove(valueKey(name));
}

void sync() {
    if (QSettings *shared = batch().settings.get()) {
        shared->sync();
        return;
    }
    QSettings settings(fileName(), QSettings::IniFormat);
    settings.sync();
}

Batch::Batch() {
    BatchState &state = batch();
    if (state.depth++ > 0) return;
    clearStaleLock();
    state.settings = std::make_unique<QSettings>(fileName(), QSettings::IniFormat);
}

Batch::~Batch() {
    BatchState &state = batch();
    if (--state.depth > 0) return;
    // Written in one atomic replace, then closed.
    syncAndReport(*state.settings);
    state.settings.reset();
}

}  // namespace SettingsStore
