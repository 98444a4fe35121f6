#include "base/SettingsStore.h"

#include "support/ProcessState.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <functional>
#include <optional>

namespace {

// Points the store at a file of the test's own and puts the previous one back after.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.emplace(dir.path());
        file = state->settingsFile();
    }
    void TearDown() override { state.reset(); }

    // The same bytes under another name: whatever Qt keeps in memory for the
    // first file cannot answer for it, so reads come from the disk.
    void reopenFromDisk() {
        SettingsStore::sync();
        const QString copy = dir.path() + QStringLiteral("copy%1.ini").arg(++copies);
        ASSERT_TRUE(QFile::copy(file, copy));
        SettingsStore::setFileName(copy);
    }

    TempDir dir;
    std::optional<ScopedProcessState> state;
    QString file;
    int copies = 0;
};

TEST_F(SettingsStoreTest, ValuesRoundTripThroughTheFile) {
    const QString key = QStringLiteral("Software\\Vantor\\Quillbench");
    const struct {
        const char *name;
        QString value;
    } cases[] = {
        {"cyrillic", QStringLiteral("Проверка тормозной системы=br\\a.htm")},
        {"separators", QStringLiteral("Brakes=html_load*view*a.htm?x=1;y=2")},
        {"commas", QStringLiteral("a, b,c")},
        {"at", QStringLiteral("@Variant(x)")},
        {"quotes", QStringLiteral("\"quoted\" and \\ backslash")},
        {"empty", QString()},
        {"position", QStringLiteral("10;20;800;600;0")},
    };
    for (const auto &c : cases) SettingsStore::writeString(key, QString::fromLatin1(c.name), c.value);
    reopenFromDisk();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> read = SettingsStore::readString(key, QString::fromLatin1(c.name));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, c.value);
    }
}

TEST_F(SettingsStoreTest, KeyPathSeparatorsAndEmptyPartsNameOneGroup) {
    SettingsStore::writeString(QStringLiteral("\\Software\\\\Vantor\\Quillbench\\"), QStringLiteral("Pos_Main"),
                               QStringLiteral("1;2;3;4;1"));
    reopenFromDisk();
    for (const char *path : {"Software\\Vantor\\Quillbench", "Software/Vantor/Quillbench", "/Software/Vantor//Quillbench"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(SettingsStore::readString(QString::fromLatin1(path), QStringLiteral("Pos_Main")),
                  std::optional<QString>(QStringLiteral("1;2;3;4;1")));
    }
    // The group is nested as a path, and the value name keeps its case.
    QSettings raw(SettingsStore::fileName(), QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("Software/Vantor/Quillbench/Pos_Main")).toString(), QStringLiteral("1;2;3;4;1"));
    EXPECT_TRUE(raw.childKeys().isEmpty());
    EXPECT_EQ(raw.childGroups(), QStringList{QStringLiteral("Software")});
}

TEST_F(SettingsStoreTest, ExistsReadAndDelete) {
    const QString key = QStringLiteral("Manual");
    EXPECT_FALSE(SettingsStore::valueExists(key, QStringLiteral("favorite_0")));
    EXPECT_EQ(SettingsStore::readString(key, QStringLiteral("favorite_0")), std::nullopt);

    SettingsStore::writeString(key, QStringLiteral("favorite_0"), QString());
    SettingsStore::writeString(key, QStringLiteral("favorite_1"), QStringLiteral("b"));
    SettingsStore::writeString(QStringLiteral("Other"), QStringLiteral("favorite_0"), QStringLiteral("other"));
    // An empty value exists: it is not the same as a missing one.
    EXPECT_TRUE(SettingsStore::valueExists(key, QStringLiteral("favorite_0")));
    EXPECT_EQ(SettingsStore::readString(key, QStringLiteral("favorite_0")), std::optional<QString>(QString()));

    SettingsStore::deleteValue(key, QStringLiteral("favorite_0"));
    reopenFromDisk();
    EXPECT_FALSE(SettingsStore::valueExists(key, QStringLiteral("favorite_0")));
    EXPECT_EQ(SettingsStore::readString(key, QStringLiteral("favorite_1")), std::optional<QString>(QStringLiteral("b")));
    // Another key's value of the same name is untouched.
    EXPECT_EQ(SettingsStore::readString(QStringLiteral("Other"), QStringLiteral("favorite_0")),
              std::optional<QString>(QStringLiteral("other")));
}

TEST_F(SettingsStoreTest, ValueNamesWithSeparatorsStayInTheirKey) {
    SettingsStore::writeString(QStringLiteral("Manual"), QStringLiteral("pos_a/b"), QStringLiteral("x"));
    EXPECT_EQ(SettingsStore::readString(QStringLiteral("Manual"), QStringLiteral("pos_a/b")),
              std::optional<QString>(QStringLiteral("x")));
    EXPECT_FALSE(SettingsStore::valueExists(QStringLiteral("Manual/pos_a"), QStringLiteral("b")));
}

TEST(SettingsStoreFileNameTest, OverrideThenEnvironmentThenDefault) {
    const QByteArray saved = qgetenv("QUIRE_SETTINGS");
    SettingsStore::setFileName(QString());

    qunsetenv("QUIRE_SETTINGS");
    EXPECT_TRUE(SettingsStore::fileName().endsWith(QStringLiteral("/quire/quire.ini")));

    qputenv("QUIRE_SETTINGS", "/tmp/from-environment.ini");
    EXPECT_EQ(SettingsStore::fileName(), QStringLiteral("/tmp/from-environment.ini"));

    SettingsStore::setFileName(QStringLiteral("/tmp/set-by-test.ini"));
    EXPECT_EQ(SettingsStore::fileName(), QStringLiteral("/tmp/set-by-test.ini"));

    SettingsStore::setFileName(QString());
    EXPECT_EQ(SettingsStore::fileName(), QStringLiteral("/tmp/from-environment.ini"));

    if (saved.isNull()) qunsetenv("QUIRE_SETTINGS");
    else qputenv("QUIRE_SETTINGS", saved);
}

}  // namespace

namespace {

QByteArray onDisk(const QString &file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

}  // namespace

// A save of many values replaces the file once, when the outermost batch
// ends: until then the disk holds the old content whole, so a kill at any
// moment leaves the old or the new list, never a mix.
TEST_F(SettingsStoreTest, ABatchReachesTheFileOnceWhenItEnds) {
    const QString key = QStringLiteral("Software\\Quire\\Batch");
    SettingsStore::writeString(key, QStringLiteral("favorite_0"), QStringLiteral("old"));
    SettingsStore::sync();
    const QByteArray before = onDisk(file);
    ASSERT_TRUE(before.contains("old"));
    {
        SettingsStore::Batch outer;
        for (int i = 0; i < 21; ++i)
            SettingsStore::writeString(key, QStringLiteral("favorite_%1").arg(i), QStringLiteral("new %1").arg(i));
        {
            SettingsStore::Batch inner;
            SettingsStore::deleteValue(key, QStringLiteral("favorite_20"));
        }
        EXPECT_EQ(onDisk(file), before) << "written before the batch ended";
        // Reads inside the batch see its own writes.
        EXPECT_EQ(SettingsStore::readString(key, QStringLiteral("favorite_3")), QStringLiteral("new 3"));
    }
    const QByteArray after = onDisk(file);
    EXPECT_TRUE(after.contains("new 19"));
    EXPECT_FALSE(after.contains("new 20"));
    EXPECT_FALSE(after.contains("old"));
}

// A writer killed between creating the lock and filling it leaves an empty
// lock file; the next save takes it away at once instead of waiting for it.
TEST_F(SettingsStoreTest, AnEmptyLockLeftBehindIsClearedWhenASaveBegins) {
    const QString lock = file + QStringLiteral(".lock");
    {
        QFile empty(lock);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::exists(lock));
    {
        SettingsStore::Batch save;
        EXPECT_FALSE(QFile::exists(lock));
        SettingsStore::writeString(QStringLiteral("Software\\Quire"), QStringLiteral("value"), QStringLiteral("saved"));
    }
    EXPECT_TRUE(onDisk(file).contains("saved"));
    EXPECT_FALSE(QFile::exists(lock));
}

namespace {

// What a save into a file that will not take it must do: leave the file as it
// was and tell the reader once, naming it.
struct UnwritableCase {
    const char *what;
    // Makes the obstacle in the folder; the settings file's name, empty when it could not.
    std::function<QString(const QString &folder)> make;
};

}  // namespace

TEST(SettingsStoreUnwritableTest, ASaveThatCannotLandIsToldOnceAndChangesNothing) {
    const QList<UnwritableCase> cases = {
        {"a read-only file",
         [](const QString &folder) {
             const QString path = folder + QStringLiteral("quire.ini");
             QSettings(path, QSettings::IniFormat).setValue(QStringLiteral("kept"), QStringLiteral("old"));
             const bool made = QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
             return made ? path : QString();
         }},
        {"a folder in its place",
         [](const QString &folder) {
             const QString path = folder + QStringLiteral("quire.ini");
             return QDir().mkpath(path) ? path : QString();
         }},
        {"a file where its folder should be",
         [](const QString &folder) {
             QFile blocker(folder + QStringLiteral("quire"));
             return blocker.open(QIODevice::WriteOnly) ? folder + QStringLiteral("quire/quire.ini") : QString();
         }},
    };
    for (const UnwritableCase &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const QString path = c.make(dir.path());
        ASSERT_FALSE(path.isEmpty());
        const QFileInfo before(path);
        const QByteArray bytesBefore = before.isFile() ? onDisk(path) : QByteArray();
        const auto permissionsBefore = before.permissions();

        ScopedProcessState state(dir.path());
        SettingsStore::setFileName(path);
        RecordingUi ui;
        {
            SettingsStore::Batch save;
            SettingsStore::writeString(QStringLiteral("Software\\Quire"), QStringLiteral("favorite_0"), QStringLiteral("new"));
            SettingsStore::writeString(QStringLiteral("Software\\Quire"), QStringLiteral("favorite_1"), QStringLiteral("new"));
        }
        SettingsStore::writeString(QStringLiteral("Software\\Quire"), QStringLiteral("pos"), QStringLiteral("1"));

        ASSERT_EQ(ui.messages.size(), 1) << ui.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(ui.messages[0].startsWith(QStringLiteral("Не удалось сохранить настройки")));
        EXPECT_TRUE(ui.messages[0].contains(QDir::toNativeSeparators(path)));
        const QFileInfo after(path);
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_EQ(after.permissions(), permissionsBefore);
        if (before.isFile()) {
            EXPECT_EQ(onDisk(path), bytesBefore);
        }
        SettingsStore::setFileName({});
    }
}

// A writer killed halfway through its replace leaves its temporary copy;
// the next run's first save takes old copies away and nothing else.
TEST_F(SettingsStoreTest, OldTemporaryCopiesLeftByAKilledWriterGoAtTheFirstSave) {
    const QFileInfo info(file);
    const QString folder = info.absolutePath() + QLatin1Char('/');
    auto make = [&](const QString &name, int ageSeconds) {
        QFile copy(folder + name);
        EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write("[General]\n");
        copy.flush();  // else the write at closing would stamp it afresh
        EXPECT_TRUE(copy.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    };
    const QString base = info.fileName();
    make(base + QStringLiteral(".Ab12Cd"), 3600);     // a stray copy: goes
    make(base + QStringLiteral(".Zx9Yq1"), 0);        // a live writer's copy: stays
    make(base + QStringLiteral(".backup"), 3600);     // the reader's own file: stays
    make(base + QStringLiteral(".Ab12Cde"), 3600);    // no copy's name: stays
    SettingsStore::writeString(QStringLiteral("Software\\Quire"), QStringLiteral("value"), QStringLiteral("saved"));
    EXPECT_FALSE(QFile::exists(folder + base + QStringLiteral(".Ab12Cd")));
    for (const char *kept : {".Zx9Yq1", ".backup", ".Ab12Cde"})
        EXPECT_TRUE(QFile::exists(folder + base + QLatin1String(kept))) << kept;
}
