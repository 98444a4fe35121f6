// The layers' logging categories as a reader turns them on: the viewer runs
// the bundled sample manual with QT_LOGGING_RULES set, and its standard error
// shows the lines of the categories the rules name, each line headed by its
// category, and nothing of ours when no rule is set.

#include "integration/SampleManualTest.h"

#include "archive/Archive.h"
#include "base/Cp1251.h"
#include "language/StructureFile.h"
#include "search/SearchIndex.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// Opens the settings window (list files, a combo box, a list box, a
// checkable tree) and closes it, opens the reading page (a page, the contents
// tree), then searches all pages (the index; "file.ind" names a page that is
// not there). Every layer but the toolbox has something to tell.
const QString kScript = QStringLiteral(
    "click struct_main.txt but_inputs\n"
    "wait idle\n"
    "click struct_inputs.txt but_close\n"
    "wait idle\n"
    "click struct_main.txt but_read\n"
    "wait idle\n"
    "action struct_show.txt go_find\n"
    "wait idle\n"
    "click struct_search.txt radio_all\n"
    "type struct_search.txt edit_find масло\n"
    "click struct_search.txt but_find\n"
    "wait until struct_search.txt but_find caption Искать timeout 30000\n"
    "wait idle\n");

QSet<QString> categories(std::initializer_list<const char *> layers) {
    QSet<QString> names;
    for (const char *layer : layers) names.insert(QStringLiteral("quire.") + QLatin1String(layer));
    return names;
}

// The toolbox speaks only when something is handed to the system, which
// the script never does.
const QSet<QString> kSpeaking = categories(
    {"archive", "text", "language", "search", "toolkit", "interpreter", "controls", "views", "windows", "shell"});

class Logging : public SampleManualTest {
protected:
    Logging() { timeoutMs = 60000; }

    // The viewer's standard error after the script, run under the rules
    // (none at all when nothing is given). Rules and message formats the
    // machine may carry elsewhere are kept out, so only the given ones count.
    QString runWith(const std::optional<QString> &rules, const QString &pattern = {}) {
        QProcessEnvironment environment = viewerEnvironment(settings);
        for (const char *name : {"QT_LOGGING_RULES", "QT_LOGGING_CONF", "QT_MESSAGE_PATTERN"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
        environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), dir.path());
        if (rules) environment.insert(QStringLiteral("QT_LOGGING_RULES"), *rules);
        if (!pattern.isEmpty()) environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), pattern);

        const QString script = dir.write(QStringLiteral("script.txt"), kScript.toUtf8());
        QProcess viewer;
        viewer.setProcessEnvironment(environment);
        viewer.start(QStringLiteral(QUIRE_PATH),
                     {QStringLiteral("--archive"), archive, QStringLiteral("--script"), script});
        if (!viewer.waitForFinished(timeoutMs)) {
            viewer.kill();
            viewer.waitForFinished(5000);
        }
        exitCode = viewer.exitStatus() == QProcess::NormalExit ? viewer.exitCode() : -1;
        return QString::fromUtf8(viewer.readAllStandardError());
    }

    // The lines of ours: those that begin with a "quire." category.
    static QStringList ourLines(const QString &output) {
        QStringList lines;
        for (const QString &line : output.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("quire."))) lines.append(line);
        return lines;
    }
    // The categories that head lines in the default format "category: message".
    static QSet<QString> categoriesIn(const QString &output) {
        static const QRegularExpression head(QStringLiteral(R"(^(quire\.[a-z]+): \S)"));
        QSet<QString> seen;
        for (const QString &line : ourLines(output)) {
            const QRegularExpressionMatch match = head.match(line);
            seen.insert(match.hasMatch() ? match.captured(1) : QStringLiteral("unreadable: ") + line);
        }
        return seen;
    }
    static std::string joined(const QSet<QString> &names) {
        QStringList sorted(names.cbegin(), names.cend());
        sorted.sort();
        return sorted.join(QLatin1Char(' ')).toStdString();
    }

    int exitCode = -2;
};

TEST_F(Logging, EachRuleShowsTheCategoriesItTurnsOnAndNoOthers) {
    const struct {
        std::optional<QString> rules;
        QSet<QString> shown;
    } cases[] = {
        // Quiet by default.
        {std::nullopt, {}},
        {QStringLiteral("quire.archive.debug=true"), categories({"archive"})},
        {QStringLiteral("quire.*.debug=true"), kSpeaking},
        // Milestones of one layer, details of another.
        {QStringLiteral("quire.search.info=true;quire.windows.debug=true"), categories({"search", "windows"})},
        // A later rule turns one layer off again.
        {QStringLiteral("quire.*.debug=true;quire.views.debug=false"), kSpeaking - categories({"views"})},
    };
    for (const auto &c : cases) {
        const std::string rules = c.rules ? c.rules->toStdString() : "(no rules)";
        const QString output = runWith(c.rules);
        ASSERT_EQ(exitCode, 0) << rules << "\n" << output.toStdString();
        EXPECT_EQ(joined(categoriesIn(output)), joined(c.shown)) << rules << "\n" << output.toStdString();
    }
}

TEST_F(Logging, ADebugRuleBringsTheMilestonesAndAnInfoRuleOnlyThem) {
    const struct {
        QString rules;
        QSet<QString> kinds;
    } cases[] = {
        {QStringLiteral("quire.*.debug=true"), {QStringLiteral("debug"), QStringLiteral("info")}},
        {QStringLiteral("quire.*.info=true"), {QStringLiteral("info")}},
    };
    for (const auto &c : cases) {
        const QString output = runWith(c.rules, QStringLiteral("%{category} %{type}: %{message}"));
        ASSERT_EQ(exitCode, 0) << c.rules.toStdString() << "\n" << output.toStdString();
        QSet<QString> kinds;
        for (const QString &line : ourLines(output)) kinds.insert(line.section(QLatin1Char(' '), 1, 1).chopped(1));
        EXPECT_EQ(joined(kinds), joined(c.kinds)) << c.rules.toStdString() << "\n" << output.toStdString();
    }
}

TEST_F(Logging, LinesNameTheFilesAndCountsTheyAreAbout) {
    // What the lines should say, read from the packed archive itself.
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const ArchiveDirectory directory = readArchiveDirectory(file);
    ASSERT_EQ(directory.status, ArchiveDirectory::Status::Ok);
    QHash<QString, QByteArray> members;
    for (const TData &entry : directory.entries) members.insert(Cp1251::decode(entry.Name), readMemberBytes(file, entry));

    const QList<SearchPage> listed = ReadIndexFile(members.value(QStringLiteral("file.ind")));
    QSet<QString> distinct, missing;
    int missingEntries = 0;
    for (const SearchPage &page : listed) {
        distinct.insert(page.file);
        if (members.contains(page.file.toLower())) continue;
        missing.insert(page.file);
        ++missingEntries;
    }
    ASSERT_FALSE(missing.isEmpty()) << "the sample's file.ind no longer names a missing page";
    const StructureFile show = StructureFile::parse(members.value(QStringLiteral("struct_show.txt")));

    QStringList expected = {
        QStringLiteral("quire.archive: Opened the archive %1: %2 entries").arg(archive).arg(directory.entries.size()),
        QStringLiteral("quire.search: Built the search index of %1 pages (%2 entries listed, %3 of them missing)")
            .arg(distinct.size())
            .arg(listed.size())
            .arg(missingEntries),
        QStringLiteral("quire.interpreter: Loaded struct_show.txt: %1 sections").arg(show.sectionNames().size()),
        QStringLiteral("quire.windows: Searching all %1 listed pages for \"масло\"").arg(listed.size()),
        QStringLiteral("quire.shell: Script line 11: click struct_search.txt but_find"),
    };
    for (const QString &page : missing)
        expected.append(QStringLiteral("quire.archive: %1 is neither an archive member nor a file").arg(page));

    const QString output = runWith(QStringLiteral("quire.*.debug=true"));
    ASSERT_EQ(exitCode, 0) << output.toStdString();
    const QStringList lines = ourLines(output);
    for (const QString &start : expected) {
        const bool found = std::any_of(lines.cbegin(), lines.cend(),
                                       [&](const QString &line) { return line.startsWith(start); });
        EXPECT_TRUE(found) << "no line begins with: " << start.toStdString() << "\n" << output.toStdString();
    }
}

}  // namespace
