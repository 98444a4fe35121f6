// The byte-level run extraction against the parser-based reference: the same
// PageRuns, byte for byte, on tricky fragments, on every page of the sample
// manual and on random and mangled pages; and the pages it must leave to
// the reference.

#include "search/SearchFixtures.h"

#include "base/Cp1251.h"
#include "search/RunExtraction.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace std::string_view_literals;

namespace {

// The fast walk must take the page and agree with the reference.
void expectSameRuns(const QByteArray &page, const char *what) {
    // ASSERT inside a void helper returns only from this helper. If the fast walk declines a page,
    // this comparison is skipped and the caller's loop goes on.
    PageRuns fast, reference;
    ASSERT_TRUE(ExtractPageRunsFast(page, fast)) << what;
    ExtractPageRunsReference(page, reference);
    EXPECT_EQ(fast.narrow, reference.narrow) << what;
    EXPECT_EQ(fast.wide, reference.wide) << what;
}

// The length is passed explicitly, so embedded NUL bytes in the view are kept rather than ending
// the array.
QByteArray bytesOf(std::string_view text) { return QByteArray(text.data(), qsizetype(text.size())); }

// A named page for the fast walk. Its runs may also be pinned to exact expected text.
struct FragmentCase {
    const char *name;
    std::string_view page;  // UTF-8, written to the page in Windows-1251
    // The runs the reference finds, narrow part as UTF-8; nullptr: not pinned.
    const char *narrow = nullptr;
    // The default of "" means a pinned case also requires no wide runs unless it names some.
    const char *wide = "";
};

// The pinned narrow parts show the reference's form: each run preceded by a line break, folded to
// lower case, with spaces and line breaks collapsed. A run containing ">" is dropped, and text
// after a stray "<" is lost. Attribute values never become text.
const FragmentCase kFragments[] = {
    {"cyrillic_and_latin_capitals", "<p>ТОРМОЗНАЯ Жидкость BRAKE</p>", "\nтормозная жидкость brake"},
    {"odd_capitals", "<p>ЁЛКА Їжак Ґанок ЄВРО Іней Ўзбек ЂЃЉЊЌЋЏ Јота Ѕ</p>",
     "\nёлка їжак ґанок євро іней ўзбек ђѓљњќћџ јота ѕ"},
    {"spaces_and_line_breaks_collapse", "<p>a    b \r\n  c\rd\ne\r\r\nf\n\rg</p>", "\na b c d e f g"},
    {"tabs_and_controls_kept", "<p>\ta\t\tb \t c\x01\x1f d\t</p>", "\na\t\tb \t c\x01\x1f d"},
    {"run_ending_in_cr", "<p>abc\r</p><p>\r\rdef\r\r</p>", "\nabc\ndef"},
    {"page_without_final_break", "first <b>second", "\nfirst\nsecond"},
    {"page_ending_in_lone_cr", "text\r", "\ntext"},
    {"line_breaks_only", "\r\n\r\n<p>\n</p>\r", ""},
    {"lone_lf_after_tags", "<b>\nx</b>\n<i>\ny</i>\n", "\nx\ny"},
    {"gt_rejects_the_run", "<p>a > b</p><p>ok</p>", "\nok"},
    {"gt_alone", ">", ""},
    {"stray_lt", "<p>a < b</p>tail", "\na"},
    {"lt_at_the_end", "<p>x<", "\nx"},
    {"lt_space_at_the_end", "<p>x< ", "\nx"},
    {"unclosed_tag_at_the_end", "<p>x <a href=\"y", "\nx"},
    {"unclosed_quote_at_the_end", "<p>x <a href=\"y>z</a>", "\nx"},
    {"unquoted_value_at_the_end", "x<a href=y", "\nx"},
    {"attribute_values_are_not_text", "<a href=\"x>y\" title='q' alt=z>link</a><img alt=\"Картинка\">", "\nlink"},
    {"empty_attribute_name_ends_the_tag", "<p =\"x\">t<p =y>u", nullptr},
    {"lt_inside_a_tag", "<a<b =x>y</a><p x=\"<\">z", nullptr},
    {"lt_inside_a_tag_ending_at_equals", "<a<b =text more<p>", nullptr},
    {"empty_and_blank_tags", "<>x< >y<\r\n>z", nullptr},
    {"declarations", "<!DOCTYPE html>a< !-- not a comment -->b<!x", nullptr},
    {"comments", "<!---->a<!-- c -- d -->b<!-- e --- >f<!--->g -->h<!-- i --  >j", nullptr},
    {"comment_unclosed", "<p>a</p><!-- never closed <p>b</p>", "\na"},
    {"comment_dashes_at_the_end", "a<!-- x --", "\na"},
    {"comment_gt_missing", "a<!-- x -- y", "\na"},
    {"script_with_end_tag_in_a_string", "<script>var s = \"</scr\" + \"ipt>\"; if (a<b) x();</script><p>after</p>",
     "\nafter"},
    {"script_ends_at_first_end_tag", "<script>document.write('</SCRIPT>'); seen</script>more", nullptr},
    {"script_comment", "<script><!-- var x = '<p>'; //--></script><p>after</p>", nullptr},
    {"script_comment_unclosed", "<script>\r\n<!-- var x; </script>lost", ""},
    {"script_unclosed", "<p>a</p><script>var a; <p>lost</p>", "\na"},
    {"script_end_tag_cut", "<script>x</script", ""},
    {"script_tag_with_lt_inside", "<script <x>text</script>after", nullptr},
    {"script_spaced_and_upper_case", "< SCRIPT language=js>body</Script>after<script>x</script >rest", nullptr},
    {"script_empty_then_blank", "<script></script>\r\n  <script>  ", nullptr},
    {"title_is_a_run", "<html><head><title>Заголовок</title></head><body>Текст</body></html>",
     "\nзаголовок\nтекст"},
    {"named_references", "<p>Tom &amp; Jerry&nbsp;&laquo;Х&raquo; &plusmn;5 &copy; &lt;b&gt; &quot;</p>", nullptr},
    {"references_outside_the_code_page", "<p>caf&eacute;</p><p>&#8364; ok</p><p>&#x1F600;</p><p>&#304;X</p>", nullptr},
    {"reference_folding_into_the_code_page", "<p>&#8490;elvin &#1025;&#x401;</p>", "\nkelvin ёё"},
    {"references_not_decoded",
     "<p>&bogus; & ; &; &#; &#x; &#0; &#xD800; &#1114112; &#99999999999; &amp &AMP; a&b;c &&amp;</p>", nullptr},
    {"numeric_reference_forms", "<p>&#65;&#X42;&#$43;&#x44;&#00000000069;</p>", "\nabcde"},
    {"references_to_white_space", "<p>&#32;lead x&#13;&#10;y &#9;t &nbsp; z &#32;&#32;</p>", nullptr},
    {"reference_making_a_lone_space", "<p>&#32;</p><p>&#10;</p>", "\n \n "},
    {"reference_names_across_line_breaks", "<p>&nb\r\nsp; &#1\r0;</p>", nullptr},
    {"reference_in_an_attribute_only", "<a title=\"&eacute;\">x</a>", "\nx"},
    {"meta_in_a_comment_does_not_count", "<!-- <meta charset=\"utf-8\"> --><p>ЖУК</p>", "\nжук"},
    {"meta_naming_the_code_page", "<meta charset=\"windows-1251\"><p>ЖУК</p>", "\nжук"},
    {"meta_naming_cp1251", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=CP1251\"><p>ЖУК</p>",
     "\nжук"},
};

void PrintTo(const FragmentCase &c, std::ostream *os) { *os << c.name; }

class Fragments : public testing::TestWithParam<FragmentCase> {};

TEST_P(Fragments, FastWalkGivesTheReferenceRuns) {
    const FragmentCase &c = GetParam();
    // The UTF-8 fragment is turned into Windows-1251 bytes, the form the extractors read.
    const QByteArray page = Cp1251::encode(QString::fromUtf8(c.page.data(), qsizetype(c.page.size())));
    expectSameRuns(page, c.name);
    // Only pinned cases check the reference's exact output. The rest only require the fast walk to
    // match it.
    if (c.narrow) {
        PageRuns reference;
        ExtractPageRunsReference(page, reference);
        // The expected text is encoded the same way, so the comparison is byte for byte.
        EXPECT_EQ(reference.narrow, Cp1251::encode(QString::fromUtf8(c.narrow)));
        EXPECT_EQ(reference.wide, QString::fromUtf8(c.wide));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Fragments, testing::ValuesIn(kFragments),
                         [](const auto &info) { return std::string(info.param.name); });

// Pages whose bytes cannot be written as UTF-8 text above.
struct RawCase {
    const char *name;
    std::string_view page;
};

// The "sv" literals keep their embedded NUL bytes, which a plain C string would end at.
const RawCase kRawPages[] = {
    {"nul_inside_a_run", "<p>a\0b</p><p>c</p>"sv},
    {"nul_at_the_ends_is_trimmed", "<p>\0a\0</p>"sv},
    {"nul_alone", "\0"sv},
    {"nul_in_markup", "<p\0 x=\0>a</p\0>"sv},
    {"byte_0x98_without_a_character", "<p>a\x98"
                                      "b \x98</p>"sv},
    {"references_next_to_nul", "<p>&amp;\0&nbsp;</p>"sv},
    {"high_bytes_in_markup", "<\xC0 \xC1=\xC2>\xC3\xC4<!\xC5><!--\xC6--\xC7-->x"sv},
};

class RawPages : public testing::TestWithParam<RawCase> {};

// These raw bytes go in unconverted.
TEST_P(RawPages, FastWalkGivesTheReferenceRuns) { expectSameRuns(bytesOf(GetParam().page), GetParam().name); }

INSTANTIATE_TEST_SUITE_P(Cases, RawPages, testing::ValuesIn(kRawPages),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RunExtraction, EveryByteInRunsOfEveryLength) {
    // Each byte alone, and every byte in one long run whose 16-byte pieces
    // start at each offset: the table fold and the vector fold both meet it.
    for (int b = 0; b < 256; ++b) {
        // Every byte value is tried on its own, between two letters in one paragraph.
        QByteArray page = "<p>x";
        page += char(b);
        page += "y</p>";
        expectSameRuns(page, qPrintable(QStringLiteral("byte %1").arg(b)));
    }
    QByteArray all;
    // The long run holds bytes 1 to 255 except '<' and '>', which would end the run or reject it.
    for (int b = 1; b < 256; ++b)
        if (b != '<' && b != '>') all += char(b);
    // A prefix of 0 to 16 'Q's shifts the long run through every alignment against a 16-byte
    // piece.
    for (int offset = 0; offset < 17; ++offset)
        expectSameRuns("<p>" + QByteArray(offset, 'Q') + all + "</p>", qPrintable(QString::number(offset)));
}

TEST(RunExtraction, SpacesCollapseAcrossVectorPieces) {
    // A double space, a line break or an upper-case odd letter at every
    // place relative to a 16-byte piece.
    const QByteArray gaps[] = {"  ", "\r\n", " \r\n ", "\n\n\n", "\xA8", " \xAF ", "&nbsp;", "\t "};
    for (const QByteArray &gap : gaps) {
        for (int at = 0; at < 40; ++at) {
            // Each text is 40 bytes plus the gap. As at goes from 0 to 39, the gap moves through
            // every position across the piece boundaries.
            const QByteArray text = QByteArray(at, '\xC6') + gap + QByteArray(40 - at, 'W');
            // The label shows the gap in hex because several gaps are made of line breaks.
            expectSameRuns("<p>" + text + "</p>", qPrintable(QStringLiteral("%1 at %2").arg(QString::fromLatin1(gap.toHex())).arg(at)));
        }
    }
}

TEST(RunExtraction, OtherCharsetsAreLeftToTheReference) {
    // The pages declare other charsets: a UTF-8 byte order mark, UTF-8 and koi8-r meta tags, an
    // unknown charset, and a UTF-16 little-endian mark. The last is built with an explicit length
    // of 8 because of its NUL bytes.
    const QByteArray pages[] = {
        "\xEF\xBB\xBF<p>\xD0\x96\xD0\xA3\xD0\x9A</p>",
        "<meta charset=\"utf-8\"><p>\xD0\x96\xD0\xA3\xD0\x9A</p>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\"><p>\xE6\xF5\xEB</p>",
        "<meta charset=\"x-no-such-charset\"><p>\xC6\xD3\xCA</p>",
        QByteArray("\xFF\xFE<\0p\0>\0", 8),
    };
    for (const QByteArray &page : pages) {
        PageRuns fast, viaEntry, reference;
        // The fast walk must decline each page and leave both parts of the runs empty.
        EXPECT_FALSE(ExtractPageRunsFast(page, fast)) << page.toHex().constData();
        EXPECT_TRUE(fast.narrow.isEmpty() && fast.wide.isEmpty());
        // ExtractPageRuns must then give the reference's result for these pages.
        ExtractPageRuns(page, viaEntry);
        ExtractPageRunsReference(page, reference);
        EXPECT_EQ(viaEntry.narrow, reference.narrow);
        EXPECT_EQ(viaEntry.wide, reference.wide);
    }
    // The UTF-8 page's word reaches the runs decoded, not as code page bytes.
    PageRuns runs;
    // For the UTF-8 meta page, the word must arrive as the code page form of "жук", not as its raw
    // UTF-8 bytes.
    ExtractPageRuns(pages[1], runs);
    EXPECT_EQ(runs.narrow, Cp1251::encode(u"\nжук"));
}

TEST(RunExtraction, EmptyPage) {
    // Stale content is put in first, to show the fast walk clears the runs it is given.
    PageRuns runs;
    runs.narrow = "stale";
    EXPECT_TRUE(ExtractPageRunsFast(QByteArray(), runs));
    EXPECT_TRUE(runs.narrow.isEmpty());
    EXPECT_TRUE(runs.wide.isEmpty());
}

// The pages come from the sample manual's file.ind. Requiring at least 40 comparisons makes an
// unreadable index or folder fail the test, instead of it passing with nothing compared.
TEST(RunExtraction, EveryPageOfTheSampleManual) {
    const MemoryBook book = sampleManualBook();
    int compared = 0;
    for (const SearchPage &page : book.pages) {
        const auto file = book.files.constFind(page.file);
        if (file == book.files.cend()) continue;  // the sample lists one page that is not there
        expectSameRuns(*file, qPrintable(page.file));
        ++compared;
    }
    EXPECT_GE(compared, 40);
}

TEST(RunExtraction, RandomAndMangledPages) {
    // Generated pages, then the same pages with markup characters, line
    // breaks and odd bytes dropped in or cut out at random places.
    QRandomGenerator rng(20261212);
    // Subtracting one from sizeof drops only the terminating NUL. The embedded NUL stays among the
    // bytes that can be inserted.
    static const char kNoise[] = "<<>>&&;;#x--!\"'= \r\n\t\0\x98\xA8\xC0\xFF/script";
    for (int i = 0; i < 300; ++i) {
        QByteArray page = Cp1251::encode(randomPage(rng));
        expectSameRuns(page, qPrintable(QStringLiteral("page %1").arg(i)));
        const int edits = 1 + rng.bounded(12);
        // Stopping on an empty page keeps the position draw over a non-empty range.
        for (int e = 0; e < edits && !page.isEmpty(); ++e) {
            const qsizetype at = rng.bounded(int(page.size()));
            // About one edit in three removes 1 to 8 bytes. The others insert a single noise byte.
            if (rng.bounded(3) == 0) page.remove(at, 1 + rng.bounded(8));
            else page.insert(at, kNoise[rng.bounded(int(sizeof kNoise - 1))]);
        }
        expectSameRuns(page, qPrintable(QStringLiteral("mangled page %1").arg(i)));
    }
}

}  // namespace
