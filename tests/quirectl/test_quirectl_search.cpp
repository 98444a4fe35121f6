// quirectl search: the lines the search window would list, for a small
// packed book and for the sample manual.

#include "base/Cp1251.h"
#include "quirectl/QuirectlRun.h"
#include "search/SearchFixtures.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>


#include <gtest/gtest.h>

namespace {

// A small book packed into an archive once for all cases.
class QuirectlSearch : public testing::Test {
protected:
    // Builds the book once for the whole suite. dir and archive are static, shared by every test,
    // and freed in TearDownTestSuite.
    static void SetUpTestSuite() {
        dir = new TempDir;
        // Writes under book/ as CP1251. Disk names use '/', while file.ind and tree.txt refer to
        // the same pages with '\'.
        const auto put = [](const QString &name, const QString &text) {
            dir->write("book/" + name, Cp1251::encode(text));
        };
        // Each line is page#:#title. brake.htm is listed twice, yet the Тормоз case expects one
        // line. gone.htm has no file, for MissingPageIsReportedAndSkipped.
        put("file.ind",
            "pages\\brake.htm#:#Тормоза\r\n"
            "pages\\oil.htm#:#Масло\r\n"
            "pages\\brake.htm#:#Тормоза\r\n"
            "pages\\gone.htm#:#Пропавшая\r\n"
            "pages\\bold.htm#:#Жирный\r\n");
        // The only "масло" in the book is inside this script, so the scope-all case for it expects
        // no hits.
        put("pages/brake.htm", "<p>ТОРМОЗНАЯ жидкость</p><script>var масло;</script>");
        // The CRLF between "и" and "фильтра" is matched by the space in the query "масла и
        // фильтра". Here "тормоз" sits only in an attribute, and the Тормоз case lists brake.htm
        // alone.
        put("pages/oil.htm", "<p>Замена масла и\r\nфильтра</p><p title=\"тормоз\">x</p>");
        put("pages/bold.htm", "<p>замена <b>масла</b></p>");
        // The tree object loads tree.txt. In the titles scope, "масл" lists only its captions
        // "Замена масла" and "Масло и топливо", both linking oil.htm, and not the file.ind title
        // "Масло".
        put("struct_show.txt", "[html_see]\r\ntype=html\r\n\r\n[tree]\r\ntype=tree\r\nload=tree.txt\r\n");
        put("tree.txt",
            "Уход за снегоходом;pages\\oil.htm;\r\n"
            "\tЗамена масла;pages\\oil.htm;\r\n"
            "\tТормоза;pages\\brake.htm;\r\n"
            "Масло и топливо;pages\\oil.htm;\r\n");
        archive = dir->path() + "book.dat";
        const CliRun pack = quirectl({"pack", dir->path() + "book", "-o", archive});
        ASSERT_EQ(pack.exitCode, 0) << pack.err.toStdString();
    }
    static void TearDownTestSuite() { delete dir; }

    static inline TempDir *dir = nullptr;
    static inline QString archive;
};

TEST_F(QuirectlSearch, ListsWhatTheWindowWould) {
    const struct {
        const char *what;
        // The query and any options; the scope comes either as two words or as "--scope=titles".
        QStringList args;  // after the archive
        // Lines take the form Title=page, sorted by title, so "Жирный" comes before "Масло".
        QString out;
        int exitCode;
    } cases[] = {
        {"folded, listed twice, once", {"Тормоз"}, "Тормоза=pages\\brake.htm\n", 0},
        {"line break is a space; bold splits", {"масла и фильтра"}, "Масло=pages\\oil.htm\n", 0},
        {"sorted by title", {"замена"}, "Жирный=pages\\bold.htm\nМасло=pages\\oil.htm\n", 0},
        {"script and attribute not searched", {"масло", "--scope", "all"}, "", 0},
        {"no hits", {"absent"}, "", 0},
        {"titles, duplicates kept, sorted", {"масл", "--scope", "titles"},
         "Замена масла=pages\\oil.htm\nМасло и топливо=pages\\oil.htm\n", 0},
        {"titles, no hits", {"absent", "--scope=titles"}, "", 0},
        {"empty query", {""}, "", 1},
        {"unknown scope", {"x", "--scope", "chapter"}, "", 2},
    };
    for (const auto &c : cases) {
        // Each case is a fresh run; the case text is streamed with each failure in place of a
        // trace.
        const CliRun run = quirectl(QStringList{"search", archive} + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.err.toStdString();
        EXPECT_EQ(run.out.toStdString(), c.out.toStdString()) << c.what;
    }
}

TEST_F(QuirectlSearch, MissingPageIsReportedAndSkipped) {
    const CliRun run = quirectl({"search", archive, "замена"});
    EXPECT_EQ(run.exitCode, 0);
    // gone.htm is reported once on standard error, the run still ends with status 0, and the two
    // pages that hold "замена" are listed.
    EXPECT_EQ(run.err.count("Не найден файл"), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("pages\\gone.htm")) << run.err.toStdString();
    EXPECT_EQ(run.out.count('\n'), 2);
}

TEST_F(QuirectlSearch, EmptyQueryShowsTheWindowsStatusText) {
    // An empty query prints the search window's prompt on standard error; its status, 1, is
    // checked in the table.
    EXPECT_EQ(quirectl({"search", archive, ""}).err.trimmed(), "Введите текст");
}

// A "file.ind" line that names a file outside the manual's folder (a climb,
// a rooted name, a link inside that leads out) is not searched: a search
// must not tell whether the reader's private files hold a text.
TEST(QuirectlSearchConfined, LinesNamingFilesOutsideTheManualAreNotSearched) {
    TempDir dir;
    const QString secret = dir.write("private/secret.htm", Cp1251::encode(QString::fromUtf8("<p>тайна</p>")));
    dir.write("private/other.htm", Cp1251::encode(QString::fromUtf8("<p>тайна</p>")));
    ASSERT_TRUE(QDir().mkpath(dir.path() + "shelf"));
    // shelf/linked.htm is a link to a private page, placed beside the archive where a loose page
    // would be found.
    ASSERT_TRUE(QFile::link(dir.path() + "private/other.htm", dir.path() + "shelf/linked.htm"));
    dir.write("book/pages/ok.htm", Cp1251::encode(QString::fromUtf8("<p>тайна</p>")));
    // Four lines: a climb out of the book, the secret page's full path, the link, and the book's
    // own page.
    dir.write("book/file.ind", Cp1251::encode(QString::fromUtf8("..\\private\\secret.htm#:#Подъём\r\n") + secret +
                                              QString::fromUtf8("#:#Полный путь\r\nlinked.htm#:#Ссылка\r\n"
                                                                "pages\\ok.htm#:#Своя\r\n")));
    const QString archive = dir.path() + "shelf/book.dat";
    ASSERT_EQ(quirectl({"pack", dir.path() + "book", "-o", archive}).exitCode, 0);

    const CliRun run = quirectl({"search", archive, "тайна"}, dir.path() + "shelf");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Only the book's own page is listed. Each of the three other lines is reported as a missing
    // file, the same as an absent page.
    EXPECT_EQ(run.text(), QString::fromUtf8("Своя=pages\\ok.htm\n"));
    EXPECT_EQ(run.err.count("Не найден файл"), 3) << run.err.toStdString();
}

// The sample manual packed, against the page walk over its loose files.
TEST(QuirectlSearchSample, SameLinesAsThePageWalk) {
    TempDir dir;
    const QString folder = QStringLiteral(QUIRE_SOURCE_DIR "/sample/manual/");
    const QString archive = dir.path() + "sample.dat";
    ASSERT_EQ(quirectl({"pack", folder, "-o", archive}).exitCode, 0);
    // The same manual held as loose files in memory and searched by walking its pages gives the
    // expected lines.
    const MemoryBook book = sampleManualBook();
    const QList<SearchPage> &pages = book.pages;
    ASSERT_GT(pages.size(), 10);
    const SearchPageLoader load = book.loader();
    int withHits = 0;
    for (const char *query : {"снегоход", "Двигател", "масло", "тормоз", "zzqx"}) {
        const QStringList expected = SearchResultLines(pages, findByWalk(pages, load, QString::fromUtf8(query)));
        withHits += !expected.isEmpty();
        const CliRun run = quirectl({"search", archive, QString::fromUtf8(query)});
        EXPECT_EQ(run.exitCode, 0) << query;
        // SkipEmptyParts drops the empty part after the last line break; the order must match too.
        EXPECT_EQ(run.text().split('\n', Qt::SkipEmptyParts), expected) << query;
    }
    // At least three queries must have hits, so matching empty lists alone cannot pass.
    EXPECT_GE(withHits, 3);
}

}  // namespace
