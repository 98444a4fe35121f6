/*
 * Checks a whole manual for problems without building any window, and prints one line per finding.
 * Linter takes structure files from a queue that starts with the top-level "struct_*.txt" files
 * and grows when a "form_show" action names another structure file. For each file, a line scan
 * records where sections and keys sit and warns about lines the loader skips. The parsed file is
 * then checked section by section: its type, each key's value by its rule, and whether every
 * object's master chain can be built. File keys naming .txt files are checked as contents trees,
 * and "file.ind" is checked last. run chooses between archive and folder mode, prints the findings
 * and turns their severities into the exit status.
 */
#include "CliSupport.h"

#include "archive/Archive.h"
#include "base/Cp1251.h"
#include "base/PathUtils.h"
#include "base/TextUtils.h"
#include "language/SkCommand.h"
#include "language/SkHotKey.h"
#include "language/StructureFile.h"
#include "language/StructureScan.h"
#include "language/Vocabulary.h"
#include "search/SearchIndex.h"
#include "text/TreeDescription.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {
int run(const QStringList &args);
}  // namespace

const CliCommand kLintCommand = {
    "lint", "check every structure file of a manual without building a window",
    "Usage: quirectl lint ARCHIVE|FOLDER\n"
    "\n"
    "Reads the manual (an archive, or a folder of loose files as 'pack' takes)\n"
    "as the viewer reads it and checks every \"struct_*.txt\", every structure\n"
    "file an action opens with \"form_show\", the files their controls load, the\n"
    "contents trees, and the pages listed in \"file.ind\". Nothing is built.\n"
    "\n"
    "Each finding is one line on standard output:\n"
    "  FILE:LINE: SEVERITY: MESSAGE\n"
    "FILE is the name as the manual gives it, LINE the line of the section or\n"
    "key concerned (from 1). SEVERITY is \"error\" for what stops loading or\n"
    "leaves something broken for the reader (an unknown type, a value that does\n"
    "not convert, a missing object, file or page, an unknown action word, a\n"
    "hot key naming no key), \"warning\" for what the viewer ignores or skips\n"
    "(unknown keys, lines naming no key, sections and keys written twice, a\n"
    "page of \"file.ind\" that is missing: the search skips it).\n"
    "\n"
    "Exit status: 0 no findings, 1 warnings only, 2 errors or the manual could\n"
    "not be read (said on standard error, naming the file).",
    run};

namespace {

// One output line; error false means the finding is reported as a warning.
struct Finding {
    QString file;
    int line = 0;
    bool error = false;
    QString message;
};

// printable keeps control characters in a name from breaking the one-line-per-finding format.
QString quoted(const QString &text) { return QLatin1Char('\'') + printable(text) + QLatin1Char('\''); }

// What one section looks like on its lines.
struct SectionLines {
    int header = 0;                // the first "[name]" line
    QHash<QString, int> keys;      // lower-cased key -> line of its first occurrence
};

// Keeps a reference to the resource provider, which must outlive the linter; findings are kept in
// the order they are found.
class Linter {
public:
    explicit Linter(const ResourceProvider &files) : m_files(files) {}

    // New files can be queued while the loop runs, because checkAction queues "form_show" targets,
    // so it keeps going until the queue is empty; the index is checked only once all structures
    // are done.
    void lintManual(const QStringList &structureFiles) {
        for (const QString &name : structureFiles) queueStructure(name);
        while (!m_queue.isEmpty()) lintStructure(m_queue.takeFirst());
        lintIndex();
    }

    const QList<Finding> &findings() const { return m_findings; }

private:
    void add(const QString &file, int line, bool error, const QString &message) {
        m_findings.append(Finding{file, line, error, message});
    }

    // The key is lower-cased so that "Struct_A.txt" and "struct_a.txt" are checked once; the first
    // spelling met is the one reported.
    void queueStructure(const QString &name) {
        const QString key = name.toLower();
        if (m_seen.contains(key)) return;
        m_seen.insert(key);
        m_queue.append(name);
    }

    // The file the name names (a member, or a loose file of the manual's tree).
    bool exists(const QString &name) const { return m_files.exists(name); }

    // Works in two passes over the same bytes: scanStructureLines supplies line numbers and
    // duplicate warnings, and StructureFile::parse supplies the values that are checked.
    void lintStructure(const QString &file) {
        const std::optional<QByteArray> bytes = m_files.find(file);
        // Every queued name was checked with exists() first, or was listed among the manual's
        // files, so a miss has already been reported where the name appeared.
        if (!bytes) return;  // the referrer has said so
        const QString text = Cp1251::decode(*bytes);
        const StructureFile ini = StructureFile::parse(*bytes);

        // Lines of each section and key, read as the loader reads them.
        QHash<QString, SectionLines> lines;
        // Shared between calls of the callback: the section the following key lines belong to.
        QString current;
        bool inSection = false;
        scanStructureLines(text, [&](const StructureLine &line) {
            if (line.kind == StructureLine::Section) {
                current = line.name.toString().toLower();
                // An unnamed section turns inSection off, so its key lines are also warned about
                // as lying outside any section.
                inSection = !current.isEmpty();
                if (!inSection) {
                    add(file, line.number, false, QStringLiteral("a section without a name: its lines are ignored"));
                    return;
                }
                SectionLines &section = lines[current];
                // A header of 0 means the section was not seen yet, because line numbers start at
                // 1.
                if (section.header == 0) section.header = line.number;
                else
                    add(file, line.number, false,
                        QStringLiteral("section %1 written again (first at line %2): its keys join the first")
                            .arg(quoted(line.name.toString()))
                            .arg(section.header));
                return;
            }
            if (!inSection) {
                add(file, line.number, false, QStringLiteral("a line outside any section is ignored"));
                return;
            }
            if (line.kind == StructureLine::Other) {
                add(file, line.number, false, QStringLiteral("the line names no key and is ignored"));
                return;
            }
            SectionLines &section = lines[current];
            const QString key = line.name.toString().toLower();
            if (const auto first = section.keys.constFind(key); first != section.keys.constEnd())
                add(file, line.number, false,
                    QStringLiteral("key %1 written again (first at line %2): the first value counts")
                        .arg(quoted(line.name.toString()))
                        .arg(first.value()));
            else
                section.keys.insert(key, line.number);
        });

        const QStringList sections = ini.sectionNames();
        QHash<QString, QString> typeOf;  // lower-cased section -> lower-cased type
        QString formName;
        for (const QString &section : sections) {
            const QString type = ini.value(section, QStringLiteral("type"), {}).toLower();
            typeOf.insert(section.toLower(), type);
            if (type == QLatin1String("form") && formName.isEmpty()) formName = section.toLower();
        }
        // Sections the scan never recorded get an empty entry with header 0; a key with no
        // recorded line falls back to its section's header line.
        const auto lineOf = [&](const QString &section, const QString &key = {}) {
            const SectionLines &found = lines[section.toLower()];
            return key.isEmpty() ? found.header : found.keys.value(key.toLower(), found.header);
        };

        for (const QString &section : sections) {
            const QString type = typeOf.value(section.toLower());
            if (type.isEmpty()) {
                add(file, lineOf(section), true, QStringLiteral("section %1 gives no type").arg(quoted(section)));
                continue;
            }
            if (!isStructureType(type)) {
                add(file, lineOf(section, QStringLiteral("type")), true,
                    QStringLiteral("unknown object type %1").arg(quoted(type)));
                continue;
            }
            // Only objects of these three types may have section names that are not identifiers.
            const bool named = type != QLatin1String("form") && type != QLatin1String("hot_key") &&
                               type != QLatin1String("none");
            if (named && !IsIdentifier(section))
                add(file, lineOf(section), true,
                    QStringLiteral("object name %1 is not an identifier").arg(quoted(section)));
            for (const QString &key : ini.keyNames(section)) {
                const int line = lineOf(section, key);
                const std::optional<KeyRule> rule = keyRule(type, key);
                if (!rule) {
                    add(file, line, false,
                        QStringLiteral("key %1 is no key of type %2 and is ignored").arg(quoted(key), quoted(type)));
                    continue;
                }
                // Only keys that have a rule for this type reach the value checks.
                checkValue(file, line, key, *rule, ini.value(section, key, {}), typeOf);
            }
        }
        // Runs after all sections are checked, since it needs the full map of types.
        checkMasters(file, ini, sections, typeOf, formName, lineOf);
    }

    // Runs a conversion the loader runs on the value; its failure ends the loading.
    template <typename Convert>
    void convert(const QString &file, int line, const QString &key, Convert convertValue) {
        // The converted value is thrown away; only a ConversionError matters, and it becomes an
        // error finding.
        try {
            convertValue();
        } catch (const ConversionError &error) {
            add(file, line, true, QStringLiteral("key %1: %2").arg(quoted(key), printable(error.message())));
        }
    }

    // An empty wanted accepts an object of any type; the error flag sets the severity of both
    // kinds of mismatch.
    void checkObject(const QString &file, int line, const QString &name, const QString &wanted,
                     const QHash<QString, QString> &typeOf, bool error) {
        const auto found = typeOf.constFind(name.toLower());
        if (found == typeOf.constEnd()) {
            add(file, line, error,
                wanted.isEmpty() ? QStringLiteral("no object named %1").arg(quoted(name))
                                 : QStringLiteral("no %1 named %2").arg(wanted, quoted(name)));
        } else if (!wanted.isEmpty() && found.value() != wanted) {
            add(file, line, error, QStringLiteral("%1 is a %2, not a %3").arg(quoted(name), found.value(), wanted));
        }
    }

    void checkFile(const QString &file, int line, const QString &name) {
        if (!exists(name)) add(file, line, true, QStringLiteral("file %1 is missing").arg(quoted(name)));
    }

    // A result of 0 from TextToShortCut is taken to mean the text names no key.
    void checkHotKey(const QString &file, int line, const QString &keyText) {
        if (TextToShortCut(keyText) == 0)
            add(file, line, true, QStringLiteral("hot key %1 names no key").arg(quoted(keyText)));
    }

    // An argument filled when the action runs (a dialog, a template) is not a name to check.
    static bool isLiteralArgument(const QString &argument) {
        // For example "dlg(name)" or anything containing "insert", in any case, is skipped as
        // filled in at run time.
        return !argument.contains(u'(') && !argument.contains(QLatin1String("insert"), Qt::CaseInsensitive);
    }

    void checkAction(const QString &file, int line, const QString &text, const QHash<QString, QString> &typeOf) {
        const TSkCommand commands(text);
        for (const RCommand &command : commands.Commands) {
            // An unknown word is reported and the rest of that command is skipped, so its
            // arguments are not checked as well.
            if (!isKnownActionWord(command.Word)) {
                add(file, line, true, QStringLiteral("unknown action word %1").arg(quoted(command.Word)));
                continue;
            }
            const QString first = command.Args.value(0);
            if (first.isEmpty() || !isLiteralArgument(first)) continue;
            // For words whose first argument names an object, that object must exist and have the
            // expected type.
            if (const std::optional<QString> wanted = actionObjectType(command.Word))
                checkObject(file, line, first, *wanted, typeOf, true);
            if (command.Word == QLatin1String("html_load")) {
                const QString page = command.Args.value(1);
                // The anchor is removed before the lookup: "page.htm#top" is checked as
                // "page.htm".
                if (!page.isEmpty() && isLiteralArgument(page)) checkFile(file, line, page.section(u'#', 0, 0));
            } else if (command.Word == QLatin1String("form_show")) {
                // An existing target is queued, and queueStructure skips it if it was seen before;
                // a missing one is reported as a missing file.
                if (exists(first)) queueStructure(first);
                else checkFile(file, line, first);
            }
        }
    }

    void checkValue(const QString &file, int line, const QString &key, const KeyRule &rule, const QString &value,
                    const QHash<QString, QString> &typeOf) {
        switch (rule.kind) {
        case KeyKind::Text:
            break;
        case KeyKind::Int:
            convert(file, line, key, [&] { TextToInt(value); });
            break;
        case KeyKind::Size:
            convert(file, line, key, [&] {
                // A size may be a percentage: "50%" is checked as "50", and "120" is checked as it
                // is.
                const qsizetype percent = value.indexOf(u'%');
                TextToInt(percent >= 0 ? value.left(percent) : value);
            });
            break;
        case KeyKind::Color:
            convert(file, line, key, [&] { TextToColor(value); });
            break;
        case KeyKind::Font:
            // 'name*size*colour*style', each field read when it is given.
            convert(file, line, key, [&] {
                // For "Sans*9" the size 9 is converted and the empty colour is skipped; the style,
                // which remains in rest, is not converted.
                QString rest = value, name, size, colour;
                SplitFirst(rest, QStringLiteral("*"), name);
                SplitFirst(rest, QStringLiteral("*"), size);
                SplitFirst(rest, QStringLiteral("*"), colour);
                if (!size.isEmpty()) TextToInt(size);
                if (!colour.isEmpty()) TextToColor(colour);
            });
            break;
        case KeyKind::Anchor:
            convert(file, line, key, [&] {
                // Four space-separated fields, each "*" or an integer; a missing field is read as
                // empty text and goes to TextToInt like any other.
                const QStringList fields = value.split(u' ');
                for (int i = 0; i < 4; ++i) {
                    const QString field = fields.value(i);
                    if (field != QLatin1String("*")) TextToInt(field);
                }
            });
            break;
        case KeyKind::Action:
            checkAction(file, line, value, typeOf);
            break;
        case KeyKind::Actions:
            // Empty parts are skipped: "a;;b" checks two actions.
            for (const QString &action : value.split(u';', Qt::SkipEmptyParts)) checkAction(file, line, action, typeOf);
            break;
        case KeyKind::HotKeys:
            for (const QString &hotKey : value.split(u';', Qt::SkipEmptyParts)) checkHotKey(file, line, hotKey);
            break;
        case KeyKind::HotKeyEntry: {
            QString rest = value, keyText;
            // The entry has the form "key*action": the text before the first "*" is the hot key
            // and the rest is the action.
            SplitFirst(rest, QStringLiteral("*"), keyText);
            checkHotKey(file, line, keyText);
            checkAction(file, line, rest, typeOf);
            break;
        }
        case KeyKind::File:
            // An empty value means no file is given, which is not a finding.
            if (value.isEmpty()) break;
            checkFile(file, line, value);
            // An existing .txt file is also checked as a contents tree; lintTree skips trees it
            // has already seen.
            if (exists(value) && QFileInfo(value).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0)
                lintTree(value);
            break;
        case KeyKind::Object:
            if (!value.isEmpty()) checkObject(file, line, value, rule.objectType, typeOf, true);
            break;
        case KeyKind::Objects:
            for (const QString &name : value.split(u';', Qt::SkipEmptyParts))
                checkObject(file, line, name, {}, typeOf, false);
            break;
        case KeyKind::MaxButtons:
            // Star fields 1 and 2 each hold a ";" list of names that must be sp_button objects.
            for (int field = 1; field <= 2; ++field)
                for (const QString &name : StarField(value, field).split(u';', Qt::SkipEmptyParts))
                    checkObject(file, line, name, QStringLiteral("sp_button"), typeOf, false);
            break;
        }
    }

    // Every object but the form and the pop-up menus is built inside its
    // master: the form (or no master), or a container built before it.
    template <typename LineOf>
    void checkMasters(const QString &file, const StructureFile &ini, const QStringList &sections,
                      const QHash<QString, QString> &typeOf, const QString &formName, LineOf lineOf) {
        // Works to a fixed point. It starts with objects that have no master or whose master is
        // the form, then keeps adding waiting objects whose master is built and is a container.
        // Example: with C mastered by B and B by A, where A's master is the form and C is listed
        // before B, the first pass builds B and the second builds C. Objects whose masters form a
        // cycle never become buildable.
        QSet<QString> built;
        QStringList waiting;
        for (const QString &section : sections) {
            const QString type = typeOf.value(section.toLower());
            // The form and pop-up menus are not placed inside a master, so they are left out.
            if (type == QLatin1String("form") || type == QLatin1String("pop_menu")) continue;
            const QString master = ini.value(section, QStringLiteral("master"), {}).toLower();
            if (master.isEmpty() || master == formName) built.insert(section.toLower());
            else waiting.append(section);
        }
        for (bool grew = true; grew;) {
            grew = false;
            // The index moves on only when nothing was taken, because takeAt shifts the later
            // entries down.
            for (qsizetype i = 0; i < waiting.size();) {
                const QString master = ini.value(waiting[i], QStringLiteral("master"), {}).toLower();
                if (built.contains(master) && isContainerType(typeOf.value(master))) {
                    built.insert(waiting.takeAt(i).toLower());
                    grew = true;
                } else {
                    ++i;
                }
            }
        }
        for (const QString &section : std::as_const(waiting)) {
            const QString master = ini.value(section, QStringLiteral("master"), {});
            const QString masterType = typeOf.value(master.toLower());
            QString why;
            // typeOf holds every section, so a name that is not there names no section at all.
            if (!typeOf.contains(master.toLower())) why = QStringLiteral("names no section");
            else if (!isContainerType(masterType))
                why = QStringLiteral("is a %1, which holds no objects").arg(masterType.isEmpty() ? QStringLiteral("section without type") : masterType);
            else why = QStringLiteral("is never built");
            // The finding points at the "master" key, or at the section header when the key's line
            // is unknown.
            add(file, lineOf(section, QStringLiteral("master")), true,
                QStringLiteral("object %1 is never built: its master %2 %3").arg(quoted(section), quoted(master), why));
        }
    }

    // The links of a tree description lead to pages of the manual.
    void lintTree(const QString &file) {
        // Trees are deduplicated case-insensitively, like structure files, because several keys
        // may name the same tree.
        if (m_seenTrees.contains(file.toLower())) return;
        m_seenTrees.insert(file.toLower());
        const std::optional<QByteArray> bytes = m_files.find(file);
        if (!bytes) return;
        const TreeDescription tree = ParseTreeDescriptionBytes(*bytes, TreeLineStyle::Contents);
        for (qsizetype i = 0; i < tree.records.size(); ++i) {
            // Anchors are removed and spaces trimmed before the link is checked as a file name.
            const QString link = tree.records.at(i).link.section(u'#', 0, 0).trimmed();
            // Actions ("$…") and outside addresses are no files of the manual.
            if (link.isEmpty() || link.startsWith(u'$') || link.contains(QLatin1String("://")) ||
                link.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
                continue;
            // The finding is reported at the record's position, counted from 1.
            checkFile(file, int(i) + 1, link);
        }
    }

    // The pages the full-text search reads.
    void lintIndex() {
        // A manual without "file.ind" is not a finding.
        const QString file = QStringLiteral("file.ind");
        const std::optional<QByteArray> bytes = m_files.find(file);
        if (!bytes) return;
        // The line of each listed name, for pointing at it.
        const QStringList textLines = Cp1251::decode(*bytes).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        QSet<QString> told;
        for (const SearchPage &page : ReadIndexFile(*bytes)) {
            // Each missing page is reported once, whatever its case, matching the search, which
            // tells the reader once.
            if (page.file.isEmpty() || exists(page.file) || told.contains(page.file.toLower())) continue;
            told.insert(page.file.toLower());
            int line = 0;
            // The line is the first one that starts with the name, compared with case; if none
            // matches it stays 0.
            for (qsizetype i = 0; i < textLines.size() && line == 0; ++i)
                if (textLines.at(i).startsWith(page.file)) line = int(i) + 1;
            // The search skips it and tells the reader once; every other page is found.
            add(file, line, false, QStringLiteral("page %1 is missing").arg(quoted(page.file)));
        }
    }

    const ResourceProvider &m_files;
    QList<Finding> m_findings;
    // Lower-cased names of structure files queued and of trees checked, so each is linted only
    // once.
    QSet<QString> m_seen, m_seenTrees;
    // Structure files waiting to be checked, in the order they were queued.
    QStringList m_queue;
};

// The structure files of the manual: "struct_*.txt" among the members, or at
// the top of the folder.
QStringList structureFiles(const QString &folder) {
    // An empty folder means the open archive's members are listed. A name containing "/" or "\"
    // lies below the top level and is left out.
    QStringList names;
    const auto wanted = [](const QString &name) {
        return name.startsWith(QLatin1String("struct_"), Qt::CaseInsensitive) &&
               name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) && !name.contains(u'\\') &&
               !name.contains(u'/');
    };
    if (folder.isEmpty()) {
        const TDatPack &pack = DatPack();
        // Entries may be null when no archive is open; the list is then empty.
        if (pack.Entries)
            for (const TData &entry : *pack.Entries) {
                const QString name = Cp1251::decode(entry.Name);
                // Members may repeat a name in another case; the first spelling is kept.
                if (wanted(name) && !names.contains(name, Qt::CaseInsensitive)) names.append(name);
            }
    } else {
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            if (wanted(name)) names.append(name);
    }
    // The case-insensitive sort keeps the order of findings the same for archive and folder alike.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

// In folder mode the folder takes the place of the archive's folder and the archive is closed, so
// defaultArchive() resolves names as loose files. In archive mode the archive must really open.
int run(const QStringList &args) {
    if (args.size() != 1) return failUsage(kLintCommand, QStringLiteral("ARCHIVE or FOLDER is required"));
    const QString path = args.first();
    const QFileInfo info(path);
    QString folder;
    if (info.isDir()) {
        // Loose files: the folder plays the archive's folder.
        folder = info.absoluteFilePath();
        SetExeDirOverride(folder);
        CloseArchive();
    } else {
        // Checked here because openArchiveFor would accept a missing path and fall back to loose
        // files.
        if (!info.exists()) {
            writeErr(QStringLiteral("quirectl lint: %1: no such file or folder").arg(path));
            return 2;
        }
        if (!openArchiveFor(kLintCommand, path)) return 2;
        // openArchiveFor returning true does not prove the archive is readable; isOpen does.
        if (!defaultArchive().isOpen()) {
            writeErr(QStringLiteral("quirectl lint: %1: %2").arg(path, defaultArchive().lastError()));
            return 2;
        }
    }
    Linter linter(defaultArchive());
    linter.lintManual(structureFiles(folder));
    bool errors = false;
    // Findings are collected into one string and written in a single call.
    QString out;
    for (const Finding &finding : linter.findings()) {
        errors = errors || finding.error;
        out += QStringLiteral("%1:%2: %3: %4\n")
                   .arg(printable(finding.file))
                   .arg(finding.line)
                   .arg(finding.error ? QStringLiteral("error") : QStringLiteral("warning"), finding.message);
    }
    writeOut(out);
    // Whichever mode was set up is undone before returning.
    if (!folder.isEmpty()) SetExeDirOverride({});
    else CloseArchive();
    // Any error gives 2 and warnings only give 1; for example, three warnings and one error give
    // 2.
    return errors ? 2 : linter.findings().isEmpty() ? 0 : 1;
}

}  // namespace
