// quirectl pdf: pages of a small packed book, or its contents tree or one
// chapter of it, printed into one PDF read back with poppler and qpdf (text,
// page count, page-number header, outline); what it refuses, as a table;
// the sample manual's tree.

#include "archive/ArchiveWriter.h"
#include "base/Cp1251.h"
#include "quirectl/QuirectlRun.h"
#include "support/PdfTools.h"
#include "support/TempDir.h"
#include "support/TestPictures.h"
#include "text/TreeDescription.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using pdf::OutlineEntry;

QByteArray cp1251(const char *utf8) { return Cp1251::encode(QString::fromUtf8(utf8)); }

// A page of "w001" … words in paragraphs of ten: several A4 pages, with
// no word that could be taken for a page number.
QByteArray longPage() {
    QByteArray page = "<html><head><title>Long</title></head><body>";
    for (int i = 1; i <= 1500; i += 10) {
        page += "<p>";
        for (int w = i; w < i + 10; ++w) page += 'w' + QByteArray::number(w).rightJustified(4, '0') + ' ';
        page += "</p>";
    }
    return page + "</body></html>";
}

class QuirectlPdf : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new TempDir;
        const QByteArray archive = ArchiveWriter::build({
            {"index.htm", cp1251("<html><head><title>Главная</title></head><body><p>alpha start</p></body></html>")},
            {"pages\\a.htm", cp1251("<html><head><title>Страница А</title></head><body><p>Текст страницы А</p>"
                                    "<img src=\"..\\img\\p.png\"></body></html>")},
            {"pages\\b.htm", "<p>bravo page</p>"},
            {"pages\\long.htm", longPage()},
            {"img\\p.png", pngOf(7, 5)},
            {"pages\\styled.htm", "<html><head><link rel=stylesheet href=missing.css></head><body><p>styled</p></body></html>"},
            {"tree.txt", cp1251("Книга;index.htm;\r\n"
                                "\tГлава 1;pages\\a.htm;\r\n"
                                "\t\tДлинная;pages\\long.htm;\r\n"
                                "\t\tЯкорь;PAGES\\A.htm#x;\r\n"
                                "\tГлава 2;;\r\n"
                                "\t\tБэ;pages\\b.htm;\r\n"
                                "\tГлава 3;;\r\n")},
            {"bad.txt", cp1251("Книга;index.htm;\r\n\tЕсть;pages\\a.htm;\r\n\tНет;pages\\gone.htm;\r\n")},
            {"empty.txt", cp1251("Заголовок;;\r\n\tПодзаголовок;;\r\n")},
        });
        ASSERT_FALSE(archive.isEmpty());
        book = dir->write("book/book.dat", archive);
        // A loose page beside the archive, found as the viewer finds it.
        dir->write("book/loose.htm", cp1251("<title>Рядом</title><p>loose page</p>"));
        // A tree on disk only.
        diskTree = dir->write("drafts/draft.txt", cp1251("Черновик;pages\\b.htm;\r\n"));

        // The long page alone, to know how many pages it makes.
        const CliRun run = quirectl({"pdf", book, "-o", dir->path() + "long.pdf", "--page", "pages\\long.htm"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        longPages = pdf::pageCount(dir->path() + "long.pdf");
    }
    static void TearDownTestSuite() { delete dir; }

    void SetUp() override { ASSERT_GE(longPages, 3) << "the long page must break over pages"; }

    QString out(const char *name = "out.pdf") const { return work.path() + QLatin1String(name); }
    QStringList filesOfWork() const { return QDir(work.path()).entryList(QDir::Files | QDir::Hidden); }

    // Runs "quirectl pdf BOOK -o out.pdf ARGS" and checks what every good run
    // gives: exit 0, nothing on standard error, a sound file with a
    // page-number header on every page, nothing else left beside it.
    void print(const QStringList &args) {
        const CliRun run = quirectl(QStringList{"pdf", book, "-o", out()} + args);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.err, QString());
        ASSERT_TRUE(pdf::structureIsSound(out()));
        EXPECT_EQ(pdf::outlineFaults(out()), QStringList());
        const int pages = pdf::pageCount(out());
        for (int page = 1; page <= pages; ++page)
            EXPECT_TRUE(pdf::words(out(), page).contains(QString::number(page))) << "no header number on page " << page;
        EXPECT_EQ(filesOfWork(), QStringList{"out.pdf"});
    }

    static inline TempDir *dir = nullptr;
    static inline QString book, diskTree;
    static inline int longPages = 0;
    TempDir work;
};

TEST_F(QuirectlPdf, ATreeIsPrintedInTreeOrderWithItsOutline) {
    print({"--tree", "tree.txt"});
    const int L = longPages;
    // index, a, the long page, b: each once, in the order the tree first links them.
    ASSERT_EQ(pdf::pageCount(out()), 3 + L);
    EXPECT_EQ(pdf::outline(out()), (QList<OutlineEntry>{
                                       {0, QString::fromUtf8("Книга"), 1},
                                       {1, QString::fromUtf8("Глава 1"), 2},
                                       {2, QString::fromUtf8("Длинная"), 3},
                                       {2, QString::fromUtf8("Якорь"), 2},      // the page of Глава 1, again
                                       {1, QString::fromUtf8("Глава 2"), 3 + L},  // no link: the next page printed
                                       {2, QString::fromUtf8("Бэ"), 3 + L},
                                       {1, QString::fromUtf8("Глава 3"), 3 + L},  // nothing after it: the last page
                                   }));
    EXPECT_TRUE(pdf::words(out(), 1).contains("alpha"));
    EXPECT_TRUE(pdf::words(out(), 2).contains(QString::fromUtf8("страницы")));
    EXPECT_TRUE(pdf::words(out(), 3).contains("w0001"));
    EXPECT_TRUE(pdf::words(out(), 2 + L).contains("w1500"));
    EXPECT_TRUE(pdf::words(out(), 3 + L).contains("bravo"));
    // The long page breaks where it breaks alone.
    for (int page = 1; page <= L; ++page) {
        QStringList alone = pdf::words(dir->path() + "long.pdf", page);
        QStringList here = pdf::words(out(), 2 + page);
        alone.removeOne(QString::number(page));
        here.removeOne(QString::number(2 + page));
        EXPECT_EQ(here, alone) << page;
    }
    // The document is titled after the tree's top; the picture comes from the archive.
    const auto info = pdf::runTool("pdfinfo", {out()});
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->contains(QString::fromUtf8("Title:           Книга\n"))) << info->toStdString();
    EXPECT_EQ(pdf::pictureSizes(out()).value(0), QSize(7, 5));
}

// What the page view tells the reader while it reads a page is told on
// standard error, one line naming the page, and the page is printed.
TEST_F(QuirectlPdf, WhatThePageViewWouldTellIsToldAndThePagePrinted) {
    const CliRun run = quirectl({"pdf", book, "-o", out(), "--page", "pages\\styled.htm"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.startsWith(QString::fromUtf8("quirectl pdf: pages\\styled.htm: Не найден файл "))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8("Не найден файл ") + dir->path() + "book/pages\\missing.css\n"))
        << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(pdf::words(out(), 1).contains("styled"));
}

TEST_F(QuirectlPdf, FromPrintsOneChapter) {
    const struct {
        const char *caption;
        int pages;
        QList<OutlineEntry> outline;
    } cases[] = {
        {"Глава 1", 1 + longPages,
         {{0, QString::fromUtf8("Глава 1"), 1}, {1, QString::fromUtf8("Длинная"), 2}, {1, QString::fromUtf8("Якорь"), 1}}},
        {"Глава 2", 1, {{0, QString::fromUtf8("Глава 2"), 1}, {1, QString::fromUtf8("Бэ"), 1}}},
        {"Бэ", 1, {{0, QString::fromUtf8("Бэ"), 1}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        print({"--tree", "tree.txt", "--from", QString::fromUtf8(c.caption)});
        EXPECT_EQ(pdf::pageCount(out()), c.pages);
        EXPECT_EQ(pdf::outline(out()), c.outline);
    }
}

TEST_F(QuirectlPdf, PagesArePrintedInTheOrderGivenTitledByTheirTitles) {
    print({"--page", "pages\\b.htm", "--page", "pages\\a.htm#x", "--page", "loose.htm", "--page", "img\\p.png",
           "--page", "pages/A.htm"});
    EXPECT_EQ(pdf::pageCount(out()), 4);
    EXPECT_EQ(pdf::outline(out()), (QList<OutlineEntry>{
                                       {0, "pages\\b.htm", 1},  // no <title>: its name
                                       {0, QString::fromUtf8("Страница А"), 2},
                                       {0, QString::fromUtf8("Рядом"), 3},
                                       {0, "img\\p.png", 4},
                                       {0, QString::fromUtf8("Страница А"), 2},  // printed once
                                   }));
    EXPECT_TRUE(pdf::words(out(), 3).contains("loose"));
}

TEST_F(QuirectlPdf, ATreeNotInTheManualIsReadFromDisk) {
    print({"--tree", diskTree});
    EXPECT_EQ(pdf::outline(out()), (QList<OutlineEntry>{{0, QString::fromUtf8("Черновик"), 1}}));
}

TEST_F(QuirectlPdf, RefusalsSayWhyAndLeaveNoFile) {
    const QString broken = dir->write("broken.dat", QByteArray("XYZ") + ArchiveWriter::header(15).mid(3));
    QFile::remove(out());
    const QString folderOut = work.path() + "folder.pdf";
    ASSERT_TRUE(QDir().mkpath(folderOut));
    const struct {
        const char *what;
        QStringList args;
        int exitCode;
        QStringList said;  // each on standard error
    } cases[] = {
        {"no archive", {"pdf", dir->path() + "none.dat", "-o", out(), "--page", "index.htm"}, 1, {"no archive", "none.dat"}},
        {"a broken archive", {"pdf", broken, "-o", out(), "--page", "index.htm"}, 1,
         {"cannot open the archive", "broken.dat", "signature"}},
        {"a page not in the manual", {"pdf", book, "-o", out(), "--page", "index.htm", "--page", "pages\\none.htm"}, 1,
         {"no page 'pages\\none.htm'", "book.dat"}},
        {"a tree linking a page not in the manual", {"pdf", book, "-o", out(), "--tree", "bad.txt"}, 1,
         {"bad.txt:3: no page 'pages\\gone.htm'"}},
        {"no tree", {"pdf", book, "-o", out(), "--tree", "none.txt"}, 1, {"no tree 'none.txt'"}},
        {"a caption not in the tree", {"pdf", book, "-o", out(), "--tree", "tree.txt", "--from", "Глава"}, 1,
         {"tree.txt: no node captioned 'Глава'"}},
        {"a tree that links no page", {"pdf", book, "-o", out(), "--tree", "empty.txt"}, 1, {"empty.txt links no page"}},
        {"a folder to write", {"pdf", book, "-o", work.path() + "missing/out.pdf", "--page", "index.htm"}, 1,
         {"cannot write", "missing/out.pdf"}},
        {"a folder as the file", {"pdf", book, "-o", folderOut, "--page", "index.htm"}, 1, {"cannot write", "folder.pdf"}},
        {"no output", {"pdf", book, "--page", "index.htm"}, 2, {"-o FILE is required", "Usage:"}},
        {"pages and a tree", {"pdf", book, "-o", out(), "--page", "index.htm", "--tree", "tree.txt"}, 2, {"Usage:"}},
        {"--from alone", {"pdf", book, "-o", out(), "--page", "index.htm", "--from", "x"}, 2, {"--from needs --tree"}},
        {"an unknown option", {"pdf", book, "-o", out(), "--pages", "index.htm"}, 2, {"unknown option '--pages'"}},
        {"a value missing", {"pdf", book, "-o", out(), "--page"}, 2, {"--page needs a value"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun run = quirectl(QStringList(c.args));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        for (const QString &said : c.said) EXPECT_TRUE(run.err.contains(said)) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("quirectl pdf: ")) << run.err.toStdString();
        // One line, when it is no usage message.
        if (c.exitCode == 1) {
            EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
        }
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(filesOfWork(), QStringList()) << c.what;
    }
}

TEST_F(QuirectlPdf, AFailedRunLeavesAnEarlierFileAsItWas) {
    QFile earlier(out());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    EXPECT_EQ(quirectl({"pdf", book, "-o", out(), "--page", "pages\\none.htm"}).exitCode, 1);
    EXPECT_EQ(work.read("out.pdf"), QByteArray("earlier"));
    EXPECT_EQ(filesOfWork(), QStringList{"out.pdf"});
}

// Runs quirectl with the environment given; standard error as text.
CliRun quirectlIn(const QProcessEnvironment &environment, const QString &program, const QStringList &args) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    CliRun run;
    if (!process.waitForFinished(60000)) return run;
    if (process.exitStatus() == QProcess::NormalExit) run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// With no display it draws offscreen by itself; progress goes to a terminal
// only (here one that "script" opens), never into a pipe.
TEST_F(QuirectlPdf, NeedsNoDisplayAndShowsProgressOnATerminalOnly) {
    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) bare.remove(QLatin1String(name));
    const QStringList args{"pdf", book, "-o", out(), "--tree", "tree.txt"};
    const CliRun piped = quirectlIn(bare, QStringLiteral(QUIRECTL_PATH), args);
    ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_EQ(piped.err, QString());
    EXPECT_EQ(pdf::pageCount(out()), 3 + longPages);

    QStringList quotedArgs;
    for (const QString &arg : QStringList{QStringLiteral(QUIRECTL_PATH)} + args)
        quotedArgs << "'" + QString(arg).replace("'", "'\\''") + "'";
    const CliRun terminal = quirectlIn(bare, "script", {"-qec", quotedArgs.join(' '), "/dev/null"});
    ASSERT_EQ(terminal.exitCode, 0) << terminal.text().toStdString();
    EXPECT_TRUE(terminal.text().contains("page 4 of 4: pages\\b.htm")) << terminal.text().toStdString();
}

TEST(QuirectlPdfHelp, PrintsTheUsage) {
    const CliRun run = quirectl({"pdf", "--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.text().startsWith("Usage: quirectl pdf ARCHIVE -o FILE")) << run.text().toStdString();
}

// The sample manual's contents tree: one bookmark per line of the tree, with
// its caption and level, the nodes that link one page opening one PDF page.
TEST(QuirectlPdfSample, TheContentsTreeBecomesTheOutline) {
    TempDir dir;
    const QString folder = QStringLiteral(QUIRE_SOURCE_DIR "/sample/manual/");
    const QString archive = dir.path() + "sample.dat";
    ASSERT_EQ(quirectl({"pack", folder, "-o", archive}).exitCode, 0);
    QFile treeFile(folder + "tree.txt");
    ASSERT_TRUE(treeFile.open(QIODevice::ReadOnly));
    const TreeDescription tree = ParseTreeDescriptionBytes(treeFile.readAll(), TreeLineStyle::Contents);
    ASSERT_GT(tree.nodes.size(), 20);

    const QString file = dir.path() + "sample.pdf";
    const CliRun run = quirectl({"pdf", archive, "-o", file, "--tree", "tree.txt"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    const QList<OutlineEntry> outline = pdf::outline(file);
    ASSERT_EQ(outline.size(), tree.nodes.size());
    QHash<QString, int> pageOfLink;
    for (qsizetype i = 0; i < outline.size(); ++i) {
        EXPECT_EQ(outline[i].title, tree.nodes[i].caption);
        EXPECT_EQ(outline[i].depth, tree.nodes[i].depth);
    }
    for (const TreeDescriptionRecord &record : tree.records) {
        const QString page = record.link.section('#', 0, 0).toLower();
        if (!record.made || page.isEmpty()) continue;
        const int at = outline[record.node].page;
        EXPECT_EQ(pageOfLink.value(page, at), at) << page.toStdString();
        pageOfLink.insert(page, at);
    }
    EXPECT_GE(pdf::pageCount(file), pageOfLink.size());
    EXPECT_TRUE(pdf::words(file, 1).contains(QString::fromUtf8("«Полярник-М»")));
    EXPECT_TRUE(pdf::structureIsSound(file));
}

}  // namespace
