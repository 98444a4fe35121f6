// The scope tests use for the process-wide state: inside it the program's
// folder, the settings file, the default archive and the system layer are
// the test's own; after it each is what it was before, whatever the test
// changed in between, and the archive that was the default is untouched.

#include "support/ProcessState.h"

#include "archive/Archive.h"
#include "archive/ArchiveWriter.h"
#include "base/PathUtils.h"
#include "base/SettingsStore.h"
#include "base/SystemUtils.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

#include "support/FakeSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

namespace {

using SilentLayer = FakeSystem;

// The process-wide state as the program sees it.
struct Snapshot {
    QString exeDir;
    QString settingsFile;
    const Archive *archive = nullptr;
    QString archiveName;
    std::optional<QByteArray> page;  // "page.htm" through the default archive
    const SystemLayer *system = nullptr;
    bool operator==(const Snapshot &) const = default;
};

void PrintTo(const Snapshot &s, std::ostream *os) {
    *os << "{exeDir " << s.exeDir.toStdString() << ", settings " << s.settingsFile.toStdString() << ", archive "
        << s.archive << " '" << s.archiveName.toStdString() << "', page "
        << (s.page ? s.page->toStdString() : std::string("(none)")) << ", system " << s.system << "}";
}

Snapshot snapshot() {
    return {GetExeDir(), SettingsStore::fileName(), &defaultArchive(), DatPack().ArchiveName,
            FindPackData(QStringLiteral("page.htm")), &systemLayer()};
}

class ProcessStateTest : public ::testing::Test {
protected:
    // An archive in the folder whose "page.htm" holds the text.
    static QString manual(const TempDir &dir, const char *text) {
        return dir.write(QStringLiteral("manual.dat"), ArchiveWriter::build({{"page.htm", QByteArray(text)}}));
    }

    TempDir outer, inner, other;
    const QString outerArchive = manual(outer, "outer");
    const QString innerArchive = manual(inner, "inner");
    const QString otherArchive = manual(other, "other");
    SilentLayer outerLayer, innerLayer, otherLayer;
    RecordingUi ui;
};

TEST_F(ProcessStateTest, InsideTheScopeTheStateIsTheTestsAndAfterItWhatItWas) {
    Archive spare;
    ASSERT_TRUE(spare.open(otherArchive));

    struct Outside {
        const char *what;
        bool enclosed;  // inside a scope of its own (folder, archive and layer all set)
    };
    const Outside outsides[] = {{"as the test started", false}, {"set by an enclosing scope", true}};

    struct Options {
        const char *what;
        ProcessStateOptions options;
        std::optional<QByteArray> page;  // what the scope's default archive gives
    };
    const QString missing = inner.path() + QStringLiteral("none.dat");
    const Options optionsCases[] = {
        {"folder only", {}, std::nullopt},
        {"with an archive", {.archive = innerArchive}, QByteArray("inner")},
        {"with an archive and a layer", {.archive = innerArchive, .system = &innerLayer}, QByteArray("inner")},
        // The archive that was the default does not show through.
        {"with an archive that is missing", {.archive = missing}, std::nullopt},
    };

    struct Change {
        const char *what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"nothing", [] {}},
        {"program folder moved", [&] { SetExeDirOverride(other.path()); }},
        {"program folder let fall back", [] { SetExeDirOverride(QString()); }},
        {"settings file moved",
         [&] {
             SettingsStore::setFileName(other.path() + QStringLiteral("moved.ini"));
             SettingsStore::writeString(QStringLiteral("Test"), QStringLiteral("key"), QStringLiteral("value"));
         }},
        {"settings file let fall back", [] { SettingsStore::setFileName(QString()); }},
        {"default archive reopened", [&] { OpenArchive(otherArchive); }},
        {"default archive closed", [] { CloseArchive(); }},
        {"another archive made the default", [&] { setDefaultArchive(&spare); }},
        {"the process's own archive made the default", [] { setDefaultArchive(nullptr); }},
        {"system layer replaced", [&] { setSystemLayer(&otherLayer); }},
        {"system layer let fall back", [] { setSystemLayer(nullptr); }},
    };

    const Snapshot atStart = snapshot();
    for (const Outside &outside : outsides) {
        std::optional<ScopedProcessState> enclosing;
        if (outside.enclosed) {
            enclosing.emplace(outer.path(), ProcessStateOptions{.archive = outerArchive, .system = &outerLayer});
            ASSERT_EQ(FindPackData(QStringLiteral("page.htm")), std::optional<QByteArray>("outer"));
        }
        for (const Options &o : optionsCases) {
            for (const Change &change : changes) {
                SCOPED_TRACE(std::string(outside.what) + " / " + o.what + " / " + change.what);
                const Snapshot before = snapshot();
                {
                    const ScopedProcessState state(inner.path(), o.options);
                    EXPECT_EQ(GetExeDir().toStdString(), inner.path().toStdString());
                    EXPECT_EQ(SettingsStore::fileName().toStdString(),
                              (inner.path() + QStringLiteral("settings.ini")).toStdString());
                    EXPECT_EQ(state.settingsFile(), SettingsStore::fileName());
                    EXPECT_EQ(&defaultArchive(), &state.archive());
                    EXPECT_EQ(state.archive().isOpen(), o.page.has_value()) << state.archive().lastError().toStdString();
                    EXPECT_EQ(FindPackData(QStringLiteral("page.htm")), o.page);
                    EXPECT_EQ(&systemLayer(), o.options.system ? o.options.system : before.system);
                    change.apply();
                }
                EXPECT_EQ(snapshot(), before);
                // The archive the test reopened or closed was the scope's, not the spare.
                EXPECT_EQ(spare.find(QStringLiteral("page.htm")), std::optional<QByteArray>("other"));
            }
        }
        enclosing.reset();
        EXPECT_EQ(snapshot(), atStart) << outside.what;
    }
}

// A settings file that was nobody's choice but the environment's goes on
// following the environment after the scope: the scope does not pin it.
// The environment's settings file, put back as the test found it.
class SettingsEnvironment {
public:
    SettingsEnvironment() : m_saved(qgetenv(kName)) {}
    ~SettingsEnvironment() {
        if (m_saved.isNull()) qunsetenv(kName);
        else qputenv(kName, m_saved);
    }
    void set(const QString &file) { qputenv(kName, file.toUtf8()); }

private:
    static constexpr const char *kName = "QUIRE_SETTINGS";
    QByteArray m_saved;
};

TEST_F(ProcessStateTest, ASettingsFileThatFollowedTheEnvironmentStillDoes) {
    SettingsEnvironment environment;
    const QString first = other.path() + QStringLiteral("first.ini");
    const QString second = other.path() + QStringLiteral("second.ini");
    const struct {
        const char *what;
        std::function<void()> apply;
    } changes[] = {
        {"nothing", [] {}},
        {"settings file moved", [&] { SettingsStore::setFileName(other.path() + QStringLiteral("moved.ini")); }},
        {"settings file let fall back", [] { SettingsStore::setFileName(QString()); }},
    };
    for (const auto &change : changes) {
        SCOPED_TRACE(change.what);
        environment.set(first);
        ASSERT_EQ(SettingsStore::fileName().toStdString(), first.toStdString()) << "the store's file was chosen before the test";
        {
            const ScopedProcessState state(inner.path());
            change.apply();
        }
        EXPECT_EQ(SettingsStore::fileName().toStdString(), first.toStdString());
        environment.set(second);
        EXPECT_EQ(SettingsStore::fileName().toStdString(), second.toStdString());
    }
}

}  // namespace
