/*
 * Searches an opened archive the way the search window does. One scope builds a SearchIndex over
 * the pages listed in file.ind and prints SearchResultLines for the query. The other reads the
 * contents tree that struct_show.txt names and prints every tree line whose caption holds the
 * query. Files are loaded through loadReported, so a missing one is told through the current
 * UiServices. The archive is closed after either search, whatever that search's result.
 */
#include "CliSupport.h"

#include "archive/Archive.h"
#include "base/UiServices.h"
#include "language/StructureFile.h"
#include "search/SearchIndex.h"
#include "search/SearchTexts.h"
#include "text/TreeDescription.h"

namespace {
int run(const QStringList &args);
}  // namespace

const CliCommand kSearchCommand = {
    "search", "list the pages or contents-tree titles that hold a text",
    "Usage: quirectl search ARCHIVE QUERY [--scope all|titles]\n"
    "\n"
    "Opens ARCHIVE as the program opens its archive and searches it as the\n"
    "search window does, writing the lines the window would list, one per\n"
    "line, as \"title=page\", sorted by title without regard to case.\n"
    "\n"
    "--scope all (the default) searches the text of every page listed in\n"
    "\"file.ind\": a page is listed when one text run between two tags holds\n"
    "QUERY, letters compared without regard to case and runs of spaces and\n"
    "line breaks in the page taken as one space. Scripts, comments, attribute\n"
    "values and titles are not searched.\n"
    "--scope titles searches the captions of the contents tree that\n"
    "\"struct_show.txt\" names in its \"tree\" section (key \"load\"); every\n"
    "matching line of the tree is listed, as \"caption=link\".\n"
    "\n"
    "Nothing found: no lines, exit status 0. A page that cannot be found is\n"
    "reported on standard error as the program reports it and skipped. An\n"
    "empty QUERY, or a missing \"file.ind\" or tree, gives exit status 1.",
    run};

namespace {

// A file of the archive, or nothing, said as the program says it.
std::optional<QByteArray> loadReported(const QString &name) {
    // The same function loads the fixed files here and, passed to index.build below, each page the
    // index reads.
    std::optional<QByteArray> bytes = FindPackData(name);
    if (!bytes) uiServices().showMessage(MissingFileMessage(name));
    return bytes;
}

// Returns the exit status: 1 only when file.ind itself is missing; pages reported missing while
// building still end in 0.
int searchPages(const QString &query) {
    const std::optional<QByteArray> list = loadReported(QStringLiteral("file.ind"));
    if (!list) return 1;
    const QList<SearchPage> pages = ReadIndexFile(*list);
    SearchIndex index;
    index.build(pages, loadReported);
    // Each line goes through printable before it is written.
    for (const QString &line : SearchResultLines(pages, index.find(query))) writeOut(printable(line) + u'\n');
    return 0;
}

// Exit status 1 when struct_show.txt is missing, names no tree, or names a tree that is missing.
int searchTitles(const QString &query) {
    const std::optional<QByteArray> show = loadReported(QStringLiteral("struct_show.txt"));
    if (!show) return 1;
    // The empty default makes a missing [tree] section and a missing load key end in the same
    // error.
    const QString treeFile = StructureFile::parse(*show).value(QStringLiteral("tree"), QStringLiteral("load"), {});
    if (treeFile.isEmpty()) {
        writeErr(QStringLiteral("quirectl search: struct_show.txt names no contents tree ([tree] load=)"));
        return 1;
    }
    const std::optional<QByteArray> bytes = loadReported(treeFile);
    if (!bytes) return 1;
    const TreeDescription tree = ParseTreeDescriptionBytes(*bytes, TreeLineStyle::Contents);
    // Every line of the description counts, also one that attaches to an
    // earlier node: the node's caption with that line's link.
    const QString wanted = query.toLower();
    // Both sides are lowered and compared with contains: query 'Intro' matches caption
    // 'Introduction to Pages'.
    QStringList lines;
    for (const TreeDescriptionRecord &record : tree.records) {
        const QString &caption = tree.nodes.at(record.node).caption;
        if (caption.toLower().contains(wanted)) lines.append(caption + u'=' + record.link);
    }
    SortResultLines(lines);
    for (const QString &line : lines) writeOut(printable(line) + u'\n');
    return 0;
}

int run(const QStringList &args) {
    QStringList positional;
    QString scope = QStringLiteral("all");
    for (qsizetype i = 0; i < args.size(); ++i) {
        // Both '--scope VALUE' and '--scope=VALUE' are accepted; a later one overrides an earlier
        // one, and every other argument, unknown options included, counts as positional.
        if (args[i] == QLatin1String("--scope")) {
            if (++i >= args.size()) return failUsage(kSearchCommand, QStringLiteral("--scope needs all or titles"));
            scope = args[i];
        } else if (args[i].startsWith(QLatin1String("--scope="))) {
            // mid(8) drops the eight characters of '--scope='.
            scope = args[i].mid(8);
        } else {
            positional.append(args[i]);
        }
    }
    // An unknown option changes the positional count and ends here with the usage message.
    if (positional.size() != 2) return failUsage(kSearchCommand, QStringLiteral("ARCHIVE and QUERY are required"));
    if (scope != QLatin1String("all") && scope != QLatin1String("titles"))
        return failUsage(kSearchCommand, QStringLiteral("unknown scope '%1'").arg(scope));
    // The window refuses an empty query with this status text.
    if (positional[1].isEmpty()) {
        writeErr(kEnterText);
        return 1;
    }

    // The archive is opened only after all arguments are checked, so a usage error never touches
    // it.
    if (!openArchiveFor(kSearchCommand, positional[0])) return 1;
    // By now scope is either 'titles' or 'all'.
    const int status = scope == QLatin1String("titles") ? searchTitles(positional[1]) : searchPages(positional[1]);
    CloseArchive();
    return status;
}

}  // namespace
