// The search's matching rules, checked through the index and the page walk
// alike, and the two compared on the sample manual and a generated book.

#include "search/SearchFixtures.h"

#include "text/HtmlCharset.h"
#include "text/LegHtmlParser.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <gtest/gtest.h>

namespace {

SearchBuildOptions options(int threads, const std::atomic_bool *stop = nullptr,
                           std::function<void(int, int)> progress = {}) {
    SearchBuildOptions o;
    o.threads = threads;
    o.stop = stop;
    o.progress = std::move(progress);
    return o;
}

// The two forms the index keeps a book's runs in. Any book can be kept in
// either; each must answer as the walk does.
enum class Form { Plain, Coded };

SearchBuildOptions formOptions(Form form, int threads = 0) {
    SearchBuildOptions o = options(threads);
    o.plainUpTo = form == Form::Plain ? std::numeric_limits<qsizetype>::max() : -1;
    return o;
}

// The book built in the form, checked to be in it.
void buildIn(SearchIndex &index, Form form, const QList<SearchPage> &pages, const SearchPageLoader &load,
             int threads = 0) {
    ASSERT_TRUE(index.build(pages, load, formOptions(form, threads)));
    ASSERT_EQ(index.isPlain(), form == Form::Plain);
}

const char *nameOf(Form form) { return form == Form::Plain ? "plain" : "coded"; }

struct RuleCase {
    const char *name;
    const char *html;   // one page, written in Windows-1251
    const char *query;
    bool found;
};

const RuleCase kRuleCases[] = {
    {"cyrillic_folded", "<p>ТОРМОЗНАЯ жидкость</p>", "Тормоз", true},
    {"latin_folded", "<p>Brake FLUID</p>", "brake fluid", true},
    {"inside_a_word", "<p>тормозной</p>", "рмозн", true},
    {"phrase_split_by_bold", "<p>замена <b>масла</b> в двигателе</p>", "замена масла", false},
    {"bold_word_alone", "<p>замена <b>масла</b> в двигателе</p>", "масла", true},
    {"phrase_across_runs", "<td>abc</td><td>def</td>", "cdef", false},
    {"line_break_is_a_space", "<p>regular\r\nexpression</p>", "regular expression", true},
    {"line_break_does_not_glue", "<p>regular\r\nexpression</p>", "regularexpression", false},
    {"lone_lf_is_a_space", "<p>regular\nexpression</p>", "regular expression", true},
    {"spaces_collapsed_in_page", "<p>a    b</p>", "a b", true},
    {"line_break_and_spaces_collapse", "<p>a \r\n  b</p>", "a b", true},
    {"two_spaces_in_query", "<p>a    b</p>", "a  b", false},
    {"tab_kept", "<p>a\tb</p>", "a b", false},
    {"script_not_searched", "<script>var secret = 1;</script><p>x</p>", "secret", false},
    {"comment_not_searched", "<!-- hidden --><p>x</p>", "hidden", false},
    {"attribute_not_searched", "<p title=\"attrword\">x</p>", "attrword", false},
    {"run_with_gt_not_searched", "<p>a > tail</p>", "tail", false},
    {"entity_decoded", "<p>Tom &amp; Jerry</p>", "tom & jerry", true},
    {"numeric_reference_decoded", "<p>&#1058;&#1054;&#1056;</p>", "тор", true},
    {"query_with_line_break", "<p>a b</p>", "a\nb", false},
    {"empty_query", "<p>text</p>", "", false},
    {"miss", "<p>text</p>", "absent", false},
};

void PrintTo(const RuleCase &c, std::ostream *os) { *os << c.name; }

// Queries whose pieces fall on the edges of words: the coded index splits
// runs and queries at spaces, so every way a space, a tab or a run's end can
// meet a query is checked, through both ways the index can answer.
const RuleCase kTokenEdgeCases[] = {
    {"space_before_a_word", "<p>ab cd</p>", " cd", true},
    {"space_before_the_first_word", "<p>ab cd</p>", " ab", false},
    // A run is trimmed, but a space written as a reference stays.
    {"leading_space_of_the_run", "<p>&#32;ab</p>", " ab", true},
    {"space_after_a_word", "<p>ab cd</p>", "ab ", true},
    {"space_after_the_last_word", "<p>ab cd</p>", "cd ", false},
    {"trailing_space_of_the_run", "<p>ab&#32;</p>", "ab ", true},
    {"run_of_one_space", "<p>&#32;</p><p>ab</p>", " ", true},
    {"run_of_a_line_break", "<p>&#13;&#10;</p><p>ab</p>", " ", true},
    {"spaces_around_the_run", "<p>&#32;ab&#32;</p>", " ab ", true},
    {"single_space", "<p>ab cd</p>", " ", true},
    {"single_space_in_a_run_without_one", "<p>abcd</p><p>ef</p>", " ", false},
    {"two_spaces", "<p>ab   cd</p>", "  ", false},
    {"two_spaces_between_words", "<p>ab  cd</p>", "ab  cd", false},
    {"space_word_space", "<p>ab cd ef</p>", " cd ", true},
    {"space_word_space_at_the_end", "<p>ab cd</p>", " cd ", false},
    {"tab_inside_a_word", "<p>ab\tcd ef</p>", "b\tc", true},
    {"tab_then_space", "<p>ab\tcd ef</p>", "\tcd e", true},
    {"tab_is_not_a_space", "<p>ab\tcd</p>", "ab cd", false},
    {"whole_run", "<p>ab cd ef</p>", "ab cd ef", true},
    {"whole_run_and_a_space", "<p>ab cd ef</p>", "ab cd ef ", false},
    {"one_letter", "<p>xyz</p>", "y", true},
    {"suffix_space_prefix", "<p>abc def</p>", "bc de", true},
    {"suffix_space_prefix_of_other_words", "<p>abc xdef abx def</p>", "bc de", false},
    {"three_words", "<p>one two three four</p>", "ne two thr", true},
    {"three_words_middle_not_whole", "<p>one twox three</p>", "ne two thr", false},
    {"four_whole_words", "<p>one two three four</p>", "one two three four", true},
    {"repeated_word", "<p>ab ab ab</p>", "b ab a", true},
    {"run_end_then_next_run", "<td>ab</td><td>cd ef</td>", "ab cd", false},
    {"last_word_then_space_into_next_run", "<p>end of run</p><p>next one</p>", "run next", false},
    {"first_word_of_next_run_after_space", "<p>end of run</p><p>next one</p>", " next", false},
    {"capitals_in_query", "<p>Ab Cd</p>", "B C", true},
    {"carriage_return_in_query", "<p>a b</p>", "a\rb", false},
    {"wide_word", "<p>&#26085;&#26412; text</p>", "\u65e5\u672c", true},
    {"wide_word_then_narrow_word", "<p>&#26085;&#26412; text</p>", "\u672c te", true},
    {"narrow_word_in_a_wide_run", "<p>&#26085;&#26412; text</p>", "ext", true},
    {"narrow_whole_word_in_a_wide_run", "<p>x&#26085; text y&#26412;</p>", "\u65e5 text y", true},
    {"narrow_query_spanning_a_wide_run", "<p>x&#26085; ab cd</p>", "ab cd", true},
    {"wide_suffix_then_space", "<p>a&#26085;b c</p>", "\u65e5b c", true},
    {"wide_query_two_spaces", "<p>&#26085;&#26412; text</p>", "\u672c  text", false},
    {"wide_then_next_run", "<p>&#26085;</p><p>text</p>", "\u65e5 text", false},
    {"wide_word_absent", "<p>&#26085; text</p>", "\u672c", false},
    {"euro_sign_has_a_byte", "<p>price 5&#8364; now</p>", "5\u20ac n", true},
    {"cyrillic_across_a_space", "<p>Замена масла</p>", "на мас", true},
};

// Each case through the walk and every way the index can answer: kept
// plain, and coded with both ways of looking for codewords.
class RuleCases : public testing::TestWithParam<RuleCase> {};

TEST_P(RuleCases, EveryWayOfAnsweringAgreesWithTheWalk) {
    const RuleCase &c = GetParam();
    MemoryBook book;
    book.add("a.htm", "", QString::fromUtf8(c.html));
    const QString query = QString::fromUtf8(c.query);
    const QList<int> expected = c.found ? QList<int>{0} : QList<int>{};
    EXPECT_EQ(findByWalk(book.pages, book.loader(), query), expected) << "walk";

    SearchIndex plain;
    buildIn(plain, Form::Plain, book.pages, book.loader());
    EXPECT_EQ(plain.find(query), expected) << "plain";

    SearchIndex index;
    buildIn(index, Form::Coded, book.pages, book.loader());
    EXPECT_EQ(index.find(query), expected) << "coded";
    const QString folded = FoldSearchQuery(query);
    EXPECT_EQ(index.codedText().findPages(folded, 0), expected) << "one decoding pass";
    EXPECT_EQ(index.codedText().findPages(folded, SIZE_MAX), expected) << "codeword searches";
}

const auto caseName = [](const auto &info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(MatchingRules, RuleCases, testing::ValuesIn(kRuleCases), caseName);
INSTANTIATE_TEST_SUITE_P(TokenEdges, RuleCases, testing::ValuesIn(kTokenEdgeCases), caseName);

TEST(SearchIndex, TitlesAndPageBoundariesAreNotText) {
    MemoryBook book;
    book.add("a.htm", "Заголовок", "<p>конец ab</p>");
    book.add("b.htm", "Другой", "<p>cd начало</p>");
    for (Form form : {Form::Plain, Form::Coded}) {
        SearchIndex index;
        buildIn(index, form, book.pages, book.loader());
        for (const char *query : {"заголовок", "abcd", "ab cd"}) {
            EXPECT_TRUE(index.find(QString::fromUtf8(query)).isEmpty()) << query << ' ' << nameOf(form);
            EXPECT_TRUE(findByWalk(book.pages, book.loader(), QString::fromUtf8(query)).isEmpty()) << query;
        }
        EXPECT_EQ(index.find("ab"), QList<int>{0}) << nameOf(form);
        EXPECT_EQ(index.find("cd"), QList<int>{1}) << nameOf(form);
    }
}

TEST(SearchIndex, CharactersOutsideTheCodePageAreFound) {
    MemoryBook book;
    book.add("ascii.htm", "", "<p>plain text</p>");
    // A UTF-8 page (byte-order mark) with a run the single-byte code page cannot hold.
    book.pages.append(SearchPage{"wide.htm", ""});
    book.files.insert("wide.htm", "\xEF\xBB\xBF<p>\xE6\x97\xA5\xE6\x9C\xAC TEXT \xE2\x82\xAC</p><p>\xD0\xA2\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82</p>");
    SearchIndex plain, coded;
    buildIn(plain, Form::Plain, book.pages, book.loader());
    buildIn(coded, Form::Coded, book.pages, book.loader());
    const struct {
        const char *query;
        QList<int> hits;
    } cases[] = {
        {"\xE6\x97\xA5\xE6\x9C\xAC", {1}},  // only in the wide run
        {"text", {0, 1}},                   // narrow query, found in both kinds of run
        {"текст", {1}},                     // narrow run of the UTF-8 page
        {"\xE2\x82\xAC", {1}},              // the euro sign has a byte in the code page
        {"\xE6\x97\xA5 text", {}},
    };
    for (const auto &c : cases) {
        const QString query = QString::fromUtf8(c.query);
        EXPECT_EQ(plain.find(query), c.hits) << c.query;
        EXPECT_EQ(coded.find(query), c.hits) << c.query;
        EXPECT_EQ(findByWalk(book.pages, book.loader(), query), c.hits) << c.query;
    }
}

TEST(SearchIndex, MissingPagesAreReportedAndSkipped) {
    MemoryBook book;
    book.add("a.htm", "A", "<p>масло</p>");
    book.pages.append(SearchPage{"gone.htm", "Нет"});
    book.add("c.htm", "C", "<p>масло</p>");
    for (Form form : {Form::Plain, Form::Coded}) {
        SearchIndex index;
        buildIn(index, form, book.pages, book.loader());
        EXPECT_EQ(index.missingPages(), QList<int>{1}) << nameOf(form);
        EXPECT_EQ(index.find("масло"), (QList<int>{0, 2})) << nameOf(form);
    }
    QList<int> missing;
    EXPECT_EQ(findByWalk(book.pages, book.loader(), "масло", &missing), (QList<int>{0, 2}));
    EXPECT_EQ(missing, QList<int>{1});
}

TEST(SearchIndex, EmptyListFindsNothing) {
    SearchIndex index;
    EXPECT_TRUE(index.build({}, [](const QString &) { return std::optional<QByteArray>(); }));
    EXPECT_TRUE(index.isBuilt());
    EXPECT_TRUE(index.find("x").isEmpty());
    EXPECT_TRUE(ReadIndexFile({}).isEmpty());
}

TEST(SearchIndex, PageListedTwiceGivesOneResultLine) {
    MemoryBook book;
    book.add("pages\\brake.htm", "Тормоза", "<p>ТОРМОЗНАЯ жидкость</p>");
    book.pages.append(SearchPage{"pages\\brake.htm", "Тормоза"});
    book.pages.append(SearchPage{"PAGES\\Brake.htm", "ТОРМОЗА"});
    book.files.insert("PAGES\\Brake.htm", book.files.value("pages\\brake.htm"));
    book.add("pages\\oil.htm", "Масло", "<p>Тормоз не нужен</p>");
    SearchIndex index;
    ASSERT_TRUE(index.build(book.pages, book.loader()));
    const QList<int> hits = index.find("Тормоз");
    EXPECT_EQ(hits, (QList<int>{0, 1, 2, 3}));
    // The list is taken from its last line up, so the spelling of the last
    // of the equal lines is the one listed.
    EXPECT_EQ(SearchResultLines(book.pages, hits),
              (QStringList{"Масло=pages\\oil.htm", "ТОРМОЗА=PAGES\\Brake.htm"}));
}

TEST(SearchIndex, ResultLinesSortIgnoringCaseByWholeLine) {
    QStringList lines = {"бета=b.htm", "Альфа=z.htm", "альфа=a.htm", "Gamma=g.htm", "alpha=x.htm"};
    SortResultLines(lines);
    EXPECT_EQ(lines, (QStringList{"alpha=x.htm", "Gamma=g.htm", "альфа=a.htm", "Альфа=z.htm", "бета=b.htm"}));
}

TEST(SearchIndex, ReadIndexFileSplitsLinesAndNames) {
    const QList<SearchPage> pages =
        ReadIndexFile(Cp1251::encode(QStringLiteral("a.htm#:#Первая\r\nb.htm#:#x#:#y\rc.htm\n\r\nd.htm#:#")));
    ASSERT_EQ(pages.size(), 4);
    const QStringList expected[] = {{"a.htm", "Первая"}, {"b.htm", "x#:#y"}, {"c.htm", ""}, {"d.htm", ""}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pages[i].file, expected[i][0]) << i;
        EXPECT_EQ(pages[i].title, expected[i][1]) << i;
    }
}

// Every query of the list through both ways.
void expectSameAnswers(const QList<SearchPage> &pages, const SearchPageLoader &load, const QStringList &queries) {
    SearchIndex plain, coded;
    buildIn(plain, Form::Plain, pages, load);
    buildIn(coded, Form::Coded, pages, load);
    int found = 0;
    for (const QString &query : queries) {
        const QList<int> hits = findByWalk(pages, load, query);
        EXPECT_EQ(plain.find(query), hits) << query.toStdString();
        EXPECT_EQ(coded.find(query), hits) << query.toStdString();
        found += !hits.isEmpty();
    }
    // The list must exercise hits, not only misses.
    EXPECT_GT(found, queries.size() / 2);
}

TEST(SearchIndex, SameAnswersAsTheWalkOnTheSampleManual) {
    const MemoryBook book = sampleManualBook();
    const QList<SearchPage> &pages = book.pages;
    ASSERT_GT(pages.size(), 10);
    const SearchPageLoader load = book.loader();
    // Every word of a few pages' text, and some pairs of them, plus misses.
    QStringList queries;
    for (int p = 0; p < 4 && p < pages.size(); ++p) {
        TLegHtmlParser parser;
        parser.OnText = [&](const QString &run) {
            const QStringList words = run.simplified().split(u' ', Qt::SkipEmptyParts);
            for (qsizetype w = 0; w < words.size(); ++w) {
                queries.append(words[w]);
                if (w + 1 < words.size()) queries.append(words[w] + u' ' + words[w + 1]);
            }
        };
        parser.setText(decodePage(*load(pages[p * 5 % pages.size()].file)));
        parser.Parse();
    }
    ASSERT_GT(queries.size(), 40);
    queries += {"zzqx", "снегоходы  снегоход", "Снегоход\r\n"};
    expectSameAnswers(pages, load, queries);
}

TEST(SearchIndex, SameAnswersAsTheWalkOnAGeneratedBook) {
    const MemoryBook book = randomBook(300, 7);
    QStringList queries;
    for (const QString &word : corpusWords()) {
        queries += {word, word.toUpper(), word.left(3), word + " " + corpusWords().first(), word + "  и"};
    }
    queries += {"тормоз & ", "ски", "missing", "ь ж", "&bogus;", "\u00a9"};
    expectSameAnswers(book.pages, book.loader(), queries);
}

// The folded runs of every listed page, as the walk compares them.
QList<QStringList> foldedRuns(const MemoryBook &book) {
    QList<QStringList> runs;
    const SearchPageLoader load = book.loader();
    for (const SearchPage &page : book.pages) {
        QStringList &list = runs.emplace_back();
        TLegHtmlParser parser;
        parser.OnText = [&](const QString &run) { list.append(FoldSearchRun(run)); };
        parser.setText(decodePage(*load(page.file)));
        parser.Parse();
    }
    return runs;
}

// The walk's answer from runs gathered once: an entry is hit when one of its runs holds the query.
QList<int> findInRuns(const QList<QStringList> &runs, const QString &query) {
    const QString folded = FoldSearchQuery(query);
    QList<int> hits;
    for (int i = 0; folded.size() && i < runs.size(); ++i) {
        if (std::any_of(runs[i].cbegin(), runs[i].cend(), [&](const QString &run) { return run.contains(folded); }))
            hits.append(i);
    }
    return hits;
}

// Pieces of the pages' own text from random places, of random lengths, so
// they begin and end inside words, on spaces and at the ends of runs; some
// in capitals, some with a letter changed or a space doubled so they miss.
QStringList randomQueries(const QList<QStringList> &runs, QRandomGenerator &rng, int count) {
    QStringList queries;
    while (queries.size() < count) {
        const QStringList &page = runs.at(rng.bounded(int(runs.size())));
        if (page.isEmpty()) continue;
        const QString &run = page.at(rng.bounded(int(page.size())));
        if (run.isEmpty()) continue;
        const int start = rng.bounded(int(run.size()));
        QString query = run.mid(start, 1 + rng.bounded(std::min<int>(14, int(run.size()) - start)));
        switch (rng.bounded(10)) {
        case 0: query = query.toUpper(); break;
        case 1: query[rng.bounded(int(query.size()))] = u'a'; break;
        case 2: query.replace(u' ', QStringLiteral("  ")); break;
        case 3: query += u' '; break;
        default: break;
        }
        queries.append(query);
    }
    return queries;
}

// The index against the walk's rule, for many queries, and the index's two
// ways of answering against each other.
void expectSameAsRuns(const MemoryBook &book, const QStringList &queries) {
    const QList<QStringList> runs = foldedRuns(book);
    // The gathered runs answer as the walk does.
    for (qsizetype q = 0; q < 10 && q < queries.size(); ++q)
        ASSERT_EQ(findInRuns(runs, queries[q]), findByWalk(book.pages, book.loader(), queries[q]));
    SearchIndex plain, index;
    buildIn(plain, Form::Plain, book.pages, book.loader(), 2);
    buildIn(index, Form::Coded, book.pages, book.loader(), 2);
    int found = 0;
    for (const QString &query : queries) {
        const QList<int> hits = index.find(query);
        EXPECT_EQ(hits, findInRuns(runs, query)) << query.toStdString();
        EXPECT_EQ(plain.find(query), hits) << query.toStdString();
        const QString folded = FoldSearchQuery(query);
        const QList<int> pages = index.codedText().findPages(folded);
        EXPECT_EQ(index.codedText().findPages(folded, 0), pages) << query.toStdString();
        EXPECT_EQ(index.codedText().findPages(folded, 64), pages) << query.toStdString();
        found += !hits.isEmpty();
    }
    EXPECT_GT(found, queries.size() / 2);
    EXPECT_LT(found, queries.size());
}

// Enough distinct words for codewords of one, two and three bytes, so a
// short codeword also turns up as the tail of longer ones: a hundred
// frequent words and a long tail of rare ones, where words hold each other
// ("w12" is in "w123").
TEST(SearchIndex, LongerCodewordsAreNotMistakenForShorterOnes) {
    QRandomGenerator rng(29);
    MemoryBook book;
    for (int p = 0; p < 300; ++p) {
        QString html;
        for (int r = 0; r < 4; ++r) {
            html += "<p>";
            for (int w = 0; w < 30; ++w) {
                if (w) html += u' ';
                html += rng.bounded(2) ? QStringLiteral("f%1").arg(rng.bounded(100))
                                       : QStringLiteral("w%1").arg(rng.bounded(100000));
            }
            html += "</p>";
        }
        book.add(QStringLiteral("p%1.htm").arg(p), "", html);
    }
    QStringList queries = randomQueries(foldedRuns(book), rng, 300);
    for (int i = 0; i < 100; ++i) {
        queries += {QStringLiteral("f%1").arg(rng.bounded(100)), QStringLiteral("w%1").arg(rng.bounded(100000)),
                    QStringLiteral("%1 f%2").arg(rng.bounded(10)).arg(rng.bounded(100))};
    }
    expectSameAsRuns(book, queries);

    SearchIndex index;
    buildIn(index, Form::Coded, book.pages, book.loader());
    EXPECT_GT(index.codedText().dictionary().wordCount(), 16512u);  // three-byte codewords are in use
}

TEST(SearchIndex, RandomPiecesOfTheTextFindWhatTheWalkFinds) {
    const MemoryBook book = randomBook(300, 5);
    QRandomGenerator rng(17);
    expectSameAsRuns(book, randomQueries(foldedRuns(book), rng, 400));
}

// Pages of short runs over a few letters, so words repeat and differ by a
// letter, with runs of spaces, tabs, line breaks, empty words at both ends of
// runs and characters outside the code page.
MemoryBook alphabetBook(int pageCount, QRandomGenerator &rng) {
    static const char *const pieces[] = {"a", "b", "ab", "ba", " ", " ", "  ", "\t", "\r\n", "ж", "Ж", "&#26085;", "&#8364;"};
    constexpr int kPieces = int(std::size(pieces));
    MemoryBook book;
    for (int p = 0; p < pageCount; ++p) {
        QString html;
        for (int r = 1 + rng.bounded(6); r > 0; --r) {
            html += rng.bounded(2) ? "<p>" : "<td>";
            for (int n = rng.bounded(12); n > 0; --n) html += QString::fromUtf8(pieces[rng.bounded(kPieces)]);
            html += "</p>";
        }
        // And now and then a page with no text at all, or with its text
        // only in a script.
        if (rng.bounded(10) == 0) html = rng.bounded(2) ? "<br>" : "<script>ab ba</script>";
        book.add(QStringLiteral("p%1.htm").arg(p), "", html);
    }
    return book;
}

TEST(SearchIndex, RandomQueriesOverAFewLettersFindWhatTheWalkFinds) {
    QRandomGenerator rng(23);
    const MemoryBook book = alphabetBook(300, rng);
    QStringList queries = randomQueries(foldedRuns(book), rng, 300);
    // And strings of the same letters made up, which may be anywhere or nowhere.
    static const char16_t letters[] = u"ab ab \tж\u65e5\u20ac";
    while (queries.size() < 500) {
        QString query;
        for (int n = 1 + rng.bounded(5); n > 0; --n) query += QChar(letters[rng.bounded(int(std::size(letters)) - 1)]);
        queries.append(query);
    }
    expectSameAsRuns(book, queries);
}

TEST(SearchIndex, ThreadCountDoesNotChangeTheText) {
    const MemoryBook book = randomBook(700, 11);
    SearchIndex one, two, four;
    buildIn(one, Form::Coded, book.pages, book.loader(), 1);
    buildIn(two, Form::Coded, book.pages, book.loader(), 2);
    buildIn(four, Form::Coded, book.pages, book.loader(), 4);
    EXPECT_GT(one.codedText().stream().size(), 5000);
    EXPECT_EQ(one.codedText().stream(), two.codedText().stream());
    EXPECT_EQ(one.codedText().stream(), four.codedText().stream());
    EXPECT_EQ(one.textBytes(), two.textBytes());
    for (const QString &word : corpusWords()) EXPECT_EQ(one.find(word), two.find(word)) << word.toStdString();
}

// A book is kept plain when it is read whole in one batch and its pages
// come to no more than plainUpTo bytes; the sample manual is, and plain it
// takes less memory than coded.
TEST(SearchIndex, SmallBooksAreKeptPlain) {
    const MemoryBook small = randomBook(20, 41);
    qsizetype smallBytes = 0;
    for (const QByteArray &page : small.files) smallBytes += page.size();
    const MemoryBook many = randomBook(600, 43);  // more pages than one batch reads
    const struct {
        const MemoryBook *book;
        qsizetype plainUpTo;
        bool plain;
    } cases[] = {
        {&small, smallBytes, true},
        {&small, smallBytes - 1, false},
        {&small, 0, false},
        {&small, -1, false},
        {&many, std::numeric_limits<qsizetype>::max(), false},
    };
    for (const auto &c : cases) {
        SearchBuildOptions o;
        o.plainUpTo = c.plainUpTo;
        SearchIndex index;
        ASSERT_TRUE(index.build(c.book->pages, c.book->loader(), o));
        EXPECT_EQ(index.isPlain(), c.plain) << c.book->pages.size() << " pages, plain up to " << c.plainUpTo;
        EXPECT_EQ(index.find("тормоз"), findByWalk(c.book->pages, c.book->loader(), "тормоз"));
    }

    const MemoryBook manual = sampleManualBook();
    ASSERT_GT(manual.pages.size(), 10);
    SearchIndex sample, coded;
    ASSERT_TRUE(sample.build(manual.pages, manual.loader()));
    EXPECT_TRUE(sample.isPlain());
    buildIn(coded, Form::Coded, manual.pages, manual.loader());
    EXPECT_LT(sample.textBytes(), coded.textBytes());
}

TEST(SearchIndex, StopWhileASmallBookIsRead) {
    const MemoryBook book = randomBook(40, 47);
    std::atomic_bool stop{false};
    int loaded = 0;
    const SearchPageLoader loader = book.loader();
    const SearchPageLoader stopping = [&](const QString &file) {
        if (++loaded == 10) stop = true;
        return loader(file);
    };
    SearchBuildOptions stoppable = formOptions(Form::Plain);
    stoppable.stop = &stop;
    SearchIndex index;
    EXPECT_FALSE(index.build(book.pages, stopping, stoppable));
    EXPECT_FALSE(index.isBuilt());
    EXPECT_TRUE(index.find("тормоз").isEmpty());
    EXPECT_EQ(loaded, 10);

    // Read whole, the small book reports its progress once, at its end.
    QList<int> seen;
    SearchBuildOptions o = formOptions(Form::Plain);
    o.progress = [&](int done, int total) {
        seen.append(done);
        EXPECT_EQ(total, 40);
    };
    ASSERT_TRUE(index.build(book.pages, loader, o));
    EXPECT_TRUE(index.isPlain());
    EXPECT_EQ(seen, QList<int>{40});
}

TEST(SearchIndex, ProgressCountsPagesAndStopEndsTheBuild) {
    const MemoryBook book = randomBook(1200, 3);
    QList<int> seen;
    SearchIndex index;
    ASSERT_TRUE(index.build(book.pages, book.loader(), options(2, nullptr, [&](int done, int total) {
                                        seen.append(done);
                                        EXPECT_EQ(total, 1200);
                                    })));
    ASSERT_GE(seen.size(), 2);
    EXPECT_EQ(seen.last(), 1200);
    EXPECT_TRUE(std::is_sorted(seen.cbegin(), seen.cend()));

    // Stopped from the loader, mid-way through the first batch.
    std::atomic_bool stop{false};
    int loaded = 0;
    const SearchPageLoader loader = book.loader();
    const SearchPageLoader stopping = [&](const QString &file) {
        if (++loaded == 100) stop = true;
        return loader(file);
    };
    EXPECT_FALSE(index.build(book.pages, stopping, options(2, &stop)));
    EXPECT_FALSE(index.isBuilt());
    EXPECT_TRUE(index.find("тормоз").isEmpty());
    EXPECT_EQ(loaded, 100);  // the pages after the stop are not read

    // Stopped between batches, from the progress report.
    stop = false;
    int reports = 0;
    EXPECT_FALSE(index.build(book.pages, loader, options(2, &stop, [&](int, int) {
                                     ++reports;
                                     stop = true;
                                 })));
    EXPECT_EQ(reports, 1);
}

}  // namespace
