// The memory the index build holds for one large page: a small multiple of
// the page, whatever its shape, and the words still all there. The tallies
// are the build's own accounting of what it keeps, so nothing here depends
// on the process's memory as the system reports it.

#include "search/RunExtraction.h"
#include "search/SearchIndex.h"
#include "search/WordCodedBuilder.h"

#include "SearchFixtures.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

constexpr qsizetype kPageBytes = 3 << 20;

// Runs of a large page, by shape; each run is text between two tags.
struct RunShape {
    const char *name;
    QStringList (*runs)();
};

void PrintTo(const RunShape &shape, std::ostream *os) { *os << shape.name; }

QStringList repeatedUntilFull(const std::function<QString(int)> &piece) {
    QStringList runs;
    qsizetype bytes = 0;
    for (int i = 0; bytes < kPageBytes; ++i) {
        runs.append(piece(i));
        bytes += runs.back().size() + 1;
    }
    return runs;
}

const RunShape kShapes[] = {
    {"Prose",
     [] {
         QRandomGenerator rng(5);
         const QStringList &words = corpusWords();
         return repeatedUntilFull([&](int) {
             QStringList sentence;
             for (int w = 0; w < 60; ++w) sentence.append(words.at(rng.bounded(int(words.size()))).toLower());
             return sentence.join(u' ');
         });
     }},
    // The most words a byte can give: a word and a space each two bytes.
    {"OneLetterWords", [] { return QStringList{QStringLiteral("a ").repeated(kPageBytes / 2)}; }},
    // The most run ends: every letter a run of its own.
    {"OneLetterRuns", [] { return repeatedUntilFull([](int i) { return QString(QChar(u'a' + i % 26)); }); }},
    // One word as long as the page.
    {"OneLongWord", [] { return QStringList{QString(kPageBytes, u'x')}; }},
    // Words the code page cannot hold.
    {"WideWords", [] { return repeatedUntilFull([](int i) { return QString::fromUtf8(i % 2 ? "日本 語" : "中 文 ab"); }); }},
};

PageRuns runsOf(const QStringList &runs) {
    PageRuns page;
    for (const QString &run : runs) {
        const qsizetype mark = page.narrow.size();
        page.narrow.append(kRunBreak);
        if (!EncodeNarrow(run, page.narrow)) {
            page.narrow.resize(mark);
            page.wide += QChar(kRunBreak) + run;
        }
    }
    return page;
}

class LargePageShapes : public testing::TestWithParam<RunShape> {};

TEST_P(LargePageShapes, CoderHoldsTheIdsAndWordsOfThePageAndNoMore) {
    const QStringList runs = GetParam().runs();
    const PageRuns page = runsOf(runs);
    const qsizetype pageBytes = page.narrow.size() + page.wide.size() * 2;
    qsizetype ids = 0;  // a word per space plus one, and an end, per run
    for (const QString &run : runs) ids += run.count(u' ') + 2;

    WordCodedBuilder builder(1, 1);
    builder.addPage(0, 0, page);
    // Four bytes an id, reserved once; the page's words themselves and the
    // table's slots; the block of words split ahead of their lookup.
    const qsizetype bound = 4 * std::max(ids, WordCodedBuilder::kChunkIds) + 2 * pageBytes +
                            qsizetype(2 * WordCodedBuilder::kKeyBlock * sizeof(WordTable::Key));
    EXPECT_LE(builder.heldBytes(), bound) << "page of " << pageBytes << " bytes, " << ids << " ids";

    // Split in blocks, the page still comes back word for word.
    const WordCodedText text = builder.finish(1);
    const QStringList back = text.runsOfPage(0);
    ASSERT_EQ(back.size(), runs.size());
    QStringList expected;  // narrow runs first, then wide ones, as runsOfPage gives them
    for (const bool wide : {false, true})
        for (const QString &run : runs) {
            QByteArray scratch;
            if (EncodeNarrow(run, scratch) != wide) expected.append(run);
        }
    EXPECT_EQ(back, expected);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LargePageShapes, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<RunShape> &info) { return std::string(info.param.name); });

// One page of prose as a manual would have it, in the code page or outside it.
QByteArray largeHtmlPage(bool utf8) {
    QRandomGenerator rng(9);
    const QStringList &words = corpusWords();
    QString html = utf8 ? QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\r\n")
                        : QStringLiteral("<html><body>\r\n");
    while (html.size() < kPageBytes) {
        html += u"<p>";
        for (int w = 0; w < 50; ++w) html += words.at(rng.bounded(int(words.size()))) + u' ';
        html += utf8 ? QString::fromUtf8("日本 <b>lastword</b></p>\r\n") : QStringLiteral("<b>lastword</b></p>\r\n");
    }
    html += u"<p>zzfinal</p></body></html>";
    return utf8 ? html.toUtf8() : Cp1251::encode(html);
}

TEST(SearchIndexMemory, OneLargePageHoldsAtMostFourTimesItsSize) {
    for (const bool utf8 : {false, true}) {
        for (const int threads : {1, 2}) {
            MemoryBook book;
            book.pages.append({QStringLiteral("big.htm"), QStringLiteral("Big")});
            book.files.insert(QStringLiteral("big.htm"), largeHtmlPage(utf8));
            const qsizetype pageBytes = book.files.value(QStringLiteral("big.htm")).size();
            SearchIndex index;
            SearchBuildOptions options;
            options.threads = threads;
            ASSERT_TRUE(index.build(book.pages, book.loader(), options));
            SCOPED_TRACE(testing::Message() << (utf8 ? "UTF-8" : "Windows-1251") << ", " << threads << " threads");
            EXPECT_FALSE(index.isPlain());
            EXPECT_GE(index.peakHeldBytes(), pageBytes);  // the page itself was read whole
            EXPECT_LE(index.peakHeldBytes(), 4 * pageBytes);
            EXPECT_EQ(index.find(QStringLiteral("zzfinal")), QList<int>{0});
            EXPECT_EQ(index.find(QStringLiteral("lastword</b>")), QList<int>{});
        }
    }
}

}  // namespace
