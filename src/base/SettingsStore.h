#pragma once
// The settings store: what the program keeps between runs (window positions,
// favorites, the page editor) in one INI file in the user's configuration
// folder. A key path such as "Software\Vendor\Manual" is a group; values are
// strings. Tests and scripts may point the store at another file.

#include <QString>
#include <optional>

namespace SettingsStore {

// The file in use: $QUIRE_SETTINGS when set, else
// <user configuration folder>/quire/quire.ini.
QString fileName();
void setFileName(const QString &file);  // empty restores the default

void writeString(const QString &keyPath, const QString &name, const QString &value);
std::optional<QString> readString(const QString &keyPath, const QString &name);
bool valueExists(const QString &keyPath, const QString &name);
void deleteValue(const QString &keyPath, const QString &name);
void sync();

// While a Batch lives, every write and delete goes to one copy of the file
// in memory, and the file is replaced once, atomically, when the last Batch
// ends: a kill at any moment leaves the old or the new content, never a mix.
// Batches nest. A lock left behind by a killed writer (empty, or its process
// gone) is cleared when a batch begins instead of stalling the save.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;
};

}  // namespace SettingsStore
