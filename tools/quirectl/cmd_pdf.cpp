#include "CliSupport.h"

#include "archive/Archive.h"
#include "base/PathUtils.h"
#include "base/UiServices.h"
#include "paper/PageNumber.h"
#include "paper/PagedDocument.h"
#include "paper/PdfOutline.h"
#include "text/PageDocument.h"
#include "text/TreeDescription.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cstdio>
#include <optional>
#include <variant>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace {
int run(const QStringList &args);
}  // namespace

const CliCommand kPdfCommand = {
    "pdf", "print pages or a contents tree into one PDF with bookmarks",
    "Usage: quirectl pdf ARCHIVE -o FILE [--page NAME]... [--tree TREE_FILE [--from CAPTION]]\n"
    "\n"
    "Opens ARCHIVE as the program opens its archive and prints pages of the\n"
    "manual into the PDF file FILE, laid out as the print preview lays them\n"
    "out (A4 portrait, the margins of a PDF printer, print scale 100 %), with\n"
    "the page-number header on every page, numbered through the whole file.\n"
    "\n"
    "--page NAME prints the page NAME (a member of the archive, or a loose file\n"
    "beside it, as the program finds pages); give it once per page, in the\n"
    "order wanted. Each page gets a bookmark titled with its <title>, or its\n"
    "name when it has none.\n"
    "--tree TREE_FILE prints the pages a contents-tree description links, in\n"
    "tree order, with bookmarks that follow the tree and carry its captions.\n"
    "TREE_FILE is read as the program's tree reads it (from the archive or\n"
    "beside it) or, when the manual has no such file, from disk. A node without\n"
    "a link gets a bookmark to the first page printed after it.\n"
    "--from CAPTION prints only the chapter whose node is captioned CAPTION\n"
    "exactly (the first such node in tree order) and what lies below it.\n"
    "\n"
    "Each page is printed once, where it first comes; an \"#anchor\" in a name\n"
    "is ignored. --page and --tree do not go together. The file is written\n"
    "whole or not at all: a temporary file beside FILE takes its name only when\n"
    "complete. Progress goes to standard error when it is a terminal.\n"
    "A missing or broken archive, a page not in the manual (with the tree's\n"
    "file and line), a missing tree, a caption not in the tree or a FILE that\n"
    "cannot be written is told on standard error, exit status 1; what the\n"
    "page view would tell the reader while reading a page (a missing style\n"
    "sheet) is told too, and the page printed as the view shows it.",
    run, true};

namespace {

const QString kName = QStringLiteral("quirectl pdf");

void fail(const QString &what) { writeErr(kName + QStringLiteral(": ") + what); }

QString quoted(const QString &name) { return u'\'' + printable(name) + u'\''; }

// What is printed: the manual's pages, each once, and the outline over them.
struct PrintJob {
    struct Page {
        QString name;   // as given or linked, without "#anchor"
        QString place;  // where it was named ("tree.txt:12"), for messages
    };
    struct Entry {
        QString title;  // empty: the page's own title, or else its name
        int depth = 0;
        int page = -1;  // into pages; -1: the first page printed after it
    };
    QList<Page> pages;
    QList<Entry> entries;
    QString title;  // the document's

    int addPage(const QString &name, const QString &place) {
        // The archive compares names without regard to case and separator.
        const QString key = QString(name).replace(u'/', u'\\').toLower();
        const auto known = m_pageOf.constFind(key);
        if (known != m_pageOf.cend()) return *known;
        pages.append({name, place});
        m_pageOf.insert(key, int(pages.size() - 1));
        return int(pages.size() - 1);
    }

private:
    QHash<QString, int> m_pageOf;
};

QString pageName(const QString &link) { return link.section(u'#', 0, 0); }

PrintJob jobOfPages(const QStringList &names) {
    PrintJob job;
    for (const QString &name : names) job.entries.append({{}, 0, job.addPage(pageName(name), {})});
    return job;
}

// The tree description from the manual, or else from disk.
std::optional<QByteArray> readTree(const QString &name) {
    if (std::optional<QByteArray> bytes = FindPackData(name)) return bytes;
    if (!QFileInfo::exists(name)) {
        fail(QStringLiteral("no tree %1 in the manual or on disk").arg(quoted(name)));
        return std::nullopt;
    }
    QFile file(name);
    if (!openInputFile(kPdfCommand, file)) return std::nullopt;
    return file.readAll();
}

std::optional<PrintJob> jobOfTree(const QString &treeFile, const std::optional<QString> &from) {
    const std::optional<QByteArray> bytes = readTree(treeFile);
    if (!bytes) return std::nullopt;
    const TreeDescription tree = ParseTreeDescriptionBytes(*bytes, TreeLineStyle::Contents);
    // The link of each node is that of the line that made it; every line is
    // one record, so a record's index gives its line.
    QList<QString> links(tree.nodes.size());
    QList<int> lines(tree.nodes.size(), 0);
    for (int r = 0; r < tree.records.size(); ++r) {
        const TreeDescriptionRecord &record = tree.records.at(r);
        if (!record.made) continue;
        links[record.node] = record.link;
        lines[record.node] = r + 1;
    }

    // Nodes come in tree order, so a chapter is its node and the run of
    // deeper nodes after it.
    int first = 0, end = int(tree.nodes.size());
    if (from) {
        first = -1;
        for (int i = 0; i < tree.nodes.size() && first < 0; ++i)
            if (tree.nodes.at(i).caption == *from) first = i;
        if (first < 0) {
            fail(QStringLiteral("%1: no node captioned %2").arg(printable(treeFile), quoted(*from)));
            return std::nullopt;
        }
        end = first + 1;
        while (end < tree.nodes.size() && tree.nodes.at(end).depth > tree.nodes.at(first).depth) ++end;
    }

    PrintJob job;
    bool linksAPage = false;
    for (int i = first; i < end; ++i) {
        const TreeDescriptionNode &node = tree.nodes.at(i);
        const QString name = pageName(links.at(i));
        const QString place = QStringLiteral("%1:%2").arg(printable(treeFile)).arg(lines.at(i));
        const int page = name.isEmpty() ? -1 : job.addPage(name, place);
        linksAPage = linksAPage || page >= 0;
        job.entries.append({node.caption, node.depth - tree.nodes.at(first).depth, page});
    }
    if (!linksAPage) {
        fail(from ? QStringLiteral("%1: the chapter %2 links no page").arg(printable(treeFile), quoted(*from))
                  : QStringLiteral("%1 links no page").arg(printable(treeFile)));
        return std::nullopt;
    }
    job.title = tree.nodes.at(first).caption;
    return job;
}

// What the page view would tell the reader while a page is read, told on
// standard error as one line that names the page.
class PageMessages : public UiServices {
public:
    QString page;
    void showMessage(const QString &text) override {
        // The box's line breaks become spaces.
        const QString line = QString(text).replace(QStringLiteral(" \r\n"), QStringLiteral(" ")).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        writeErr(QStringLiteral("%1: %2: %3").arg(kName, printable(page), printable(line)));
    }
    QString openFileDialog(const QString &) override { return {}; }
};

// Messages dropped: the archive's own reports while it opens, which the
// command tells in one line of its own.
class DroppedMessages : public UiServices {
public:
    void showMessage(const QString &) override {}
    QString openFileDialog(const QString &) override { return {}; }
};

// The services in force for a scope.
class ScopedUi {
public:
    explicit ScopedUi(UiServices *services) : m_previous(setUiServices(services)) {}
    ~ScopedUi() { setUiServices(m_previous); }
    ScopedUi(const ScopedUi &) = delete;
    ScopedUi &operator=(const ScopedUi &) = delete;

private:
    UiServices *m_previous;
};

bool openManual(const QString &archive) {
    const QFileInfo info(archive);
    if (!info.exists()) {
        fail(QStringLiteral("no archive %1").arg(quoted(archive)));
        return false;
    }
    if (!info.isFile()) {
        fail(QStringLiteral("%1 is not a regular file").arg(quoted(archive)));
        return false;
    }
    // The manual's pages and loose files lie beside its archive, as beside
    // the program in an installed copy: the archive's folder takes the
    // program folder's part, so names resolve as in the viewer.
    SetExeDirOverride(info.absolutePath());
    DroppedMessages dropped;
    const bool opened = [&] {
        const ScopedUi quiet(&dropped);
        return OpenArchive(info.absoluteFilePath());
    }();
    if (!opened) {
        const QString why = defaultArchive().lastError().section(QStringLiteral(": "), -1);
        fail(QStringLiteral("cannot open the archive %1: %2").arg(quoted(archive), why));
    }
    return opened;
}

// FILE can be written: an early answer, before the pages are laid out.
bool canWrite(const QString &file) {
    const QFileInfo info(file);
    const QFileInfo folder(info.absolutePath());
    QString why;
    if (info.isDir())
        why = QStringLiteral("it is a folder");
    else if (!folder.isDir())
        why = QStringLiteral("no folder %1").arg(quoted(info.absolutePath()));
    else if (!folder.isWritable())
        why = QStringLiteral("the folder is not writable");
    if (why.isEmpty()) return true;
    fail(QStringLiteral("cannot write %1: %2").arg(quoted(file), why));
    return false;
}

// The page size the preview lays out on when printing to a PDF: A4
// portrait with a PDF printer's margins.
QPageLayout paperLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Point);
}

class Progress {
public:
#ifdef Q_OS_UNIX
    Progress() : m_shown(isatty(STDERR_FILENO)) {}
#endif
    void page(int number, int count, const QString &name) {
        if (!m_shown) return;
        // One line, rewritten for each page.
        std::fputs(QStringLiteral("\r%1: page %2 of %3: %4\x1b[K").arg(kName).arg(number).arg(count).arg(printable(name)).toUtf8().constData(), stderr);
        std::fflush(stderr);
    }
    ~Progress() {
        if (m_shown) std::fputs("\r\x1b[K", stderr);
    }

private:
    bool m_shown = false;
};

// Lays the job's pages out into a PDF in memory; the outline entries get
// the PDF pages they open. Nothing when a page cannot be had.
std::optional<QByteArray> printPages(const PrintJob &job, QList<PdfOutlineItem> &outline) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(paperLayout());
    // Pages are recorded in 96-dpi units and replayed one to one.
    writer.setResolution(96);
    writer.setCreator(QStringLiteral("quirectl"));
    const QSizeF pageSize = paperLayout().paintRect(QPageLayout::Inch).size() * 96;

    PageMessages messages;
    const ScopedUi told(&messages);
    QPainter painter;
    QList<int> firstPdfPage;
    QStringList titles;
    int printed = 0;
    Progress progress;
    for (int i = 0; i < job.pages.size(); ++i) {
        const PrintJob::Page &page = job.pages.at(i);
        progress.page(i + 1, int(job.pages.size()), page.name);
        messages.page = page.name;
        PageDocument document(defaultArchive());
        if (document.loadPage(page.name)) {
            fail((page.place.isEmpty() ? QString() : page.place + QStringLiteral(": ")) +
                 QStringLiteral("no page %1 in the manual").arg(quoted(page.name)));
            return std::nullopt;
        }
        titles.append(document.title().isEmpty() ? page.name : document.title());
        const PagedDocument paged(document, pageSize, 1.0);
        const int first = printed;
        const TPagePrinted header = [first](QPainter &canvas, int number, int width, int, bool &) {
            DrawPageNumber(canvas, first + number, width, 1.0);
        };
        firstPdfPage.append(first);
        for (int p = 0; p < paged.pageCount(); ++p) {
            if (printed == 0) writer.setTitle(job.title.isEmpty() ? titles.first() : job.title);
            if (printed == 0 ? !painter.begin(&writer) : !writer.newPage()) {
                fail(QStringLiteral("the PDF cannot be made"));
                return std::nullopt;
            }
            bool stop = false;
            painter.drawPicture(0, 0, paged.recordPage(p, header, stop));
            ++printed;
        }
    }
    painter.end();

    // An entry without a page of its own opens the first page printed after
    // it, or the last page when none follows.
    int next = printed - 1;
    QList<PdfOutlineItem> items(job.entries.size());
    for (qsizetype i = job.entries.size() - 1; i >= 0; --i) {
        const PrintJob::Entry &entry = job.entries.at(i);
        if (entry.page >= 0) next = firstPdfPage.at(entry.page);
        items[i] = {entry.title.isEmpty() && entry.page >= 0 ? titles.at(entry.page) : entry.title, next, entry.depth};
    }
    outline = items;
    return buffer.data();
}

// Writes the file whole: the temporary file beside it takes its name only
// when every byte is in. A signal that would end the program waits until
// the name is taken.
bool writeWhole(const QString &file, const QByteArray &bytes) {
#ifdef Q_OS_UNIX
    sigset_t ending, before;
    sigemptyset(&ending);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, signal);
    sigprocmask(SIG_BLOCK, &ending, &before);
#endif
    QSaveFile out(file);
    const bool written = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
    if (!written) fail(QStringLiteral("cannot write %1: %2").arg(quoted(file), out.errorString()));
#ifdef Q_OS_UNIX
    sigprocmask(SIG_SETMASK, &before, nullptr);
#endif
    return written;
}

struct Options {
    QString archive, output, tree;
    QStringList pages;
    std::optional<QString> from;
};

// The options, or the problem for the usage message.
std::variant<Options, QString> parse(const QStringList &args) {
    Options options;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args.at(++i);
        };
        if (arg == QLatin1String("-o") || arg == QLatin1String("--output") || arg == QLatin1String("--page") ||
            arg == QLatin1String("--tree") || arg == QLatin1String("--from")) {
            const std::optional<QString> given = value();
            if (!given) return QStringLiteral("%1 needs a value").arg(arg);
            if (arg == QLatin1String("--page"))
                options.pages.append(*given);
            else if (arg == QLatin1String("--tree"))
                options.tree = *given;
            else if (arg == QLatin1String("--from"))
                options.from = *given;
            else
                options.output = *given;
        } else if (arg.startsWith(QLatin1String("-")) && arg.size() > 1) {
            return QStringLiteral("unknown option '%1'").arg(arg);
        } else {
            positional.append(arg);
        }
    }
    if (positional.size() != 1) return QStringLiteral("one ARCHIVE is required");
    options.archive = positional.first();
    if (options.output.isEmpty()) return QStringLiteral("-o FILE is required");
    if (options.pages.isEmpty() == options.tree.isEmpty()) return QStringLiteral("give --page NAME or --tree TREE_FILE");
    if (options.from && options.tree.isEmpty()) return QStringLiteral("--from needs --tree");
    return options;
}

int run(const QStringList &args) {
    const std::variant<Options, QString> parsed = parse(args);
    if (const QString *problem = std::get_if<QString>(&parsed)) return failUsage(kPdfCommand, *problem);
    const Options &options = std::get<Options>(parsed);

    if (!canWrite(options.output) || !openManual(options.archive)) return 1;
    std::optional<PrintJob> job = options.tree.isEmpty() ? jobOfPages(options.pages) : jobOfTree(options.tree, options.from);
    // Every page is looked for before any is laid out.
    for (const PrintJob::Page &page : job ? job->pages : QList<PrintJob::Page>())
        if (!defaultArchive().exists(page.name)) {
            fail((page.place.isEmpty() ? QString() : page.place + QStringLiteral(": ")) +
                 QStringLiteral("no page %1 in the manual %2").arg(quoted(page.name), quoted(options.archive)));
            job.reset();
            break;
        }
    QList<PdfOutlineItem> outline;
    const std::optional<QByteArray> pdf = job ? printPages(*job, outline) : std::nullopt;
    CloseArchive();
    if (!pdf) return 1;

    QString why;
    const std::optional<QByteArray> update = PdfOutlineUpdate(*pdf, outline, &why);
    if (!update) {
        fail(QStringLiteral("cannot add the bookmarks: %1").arg(why));
        return 1;
    }
    return writeWhole(options.output, *pdf + *update) ? 0 : 1;
}

}  // namespace
