// The coded text on its own: the byte code at the edges of its lengths, the
// filter on codeword tails, the word table as it grows, and runs given to
// the builder coming back whole, whichever worker took which page.

#include "search/WordCodedBuilder.h"
#include "search/WordCodedCode.h"
#include "search/WordCodedTable.h"
#include "search/WordCodedTails.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace {

TEST(WordCode, RanksAtTheEdgesOfEachLengthComeBack) {
    const struct {
        quint32 rank;
        int bytes;
    } cases[] = {{0, 1},         {127, 1},        {128, 2},        {16511, 2},      {16512, 3},
                 {2113663, 3},   {2113664, 4},    {270549119, 4},  {270549120, 5}, {UINT32_MAX, 5}};
    for (const auto &c : cases) {
        uchar code[WordCode::kMaxBytes + 1] = {};
        ASSERT_EQ(WordCode::encode(c.rank, code), c.bytes) << c.rank;
        // Only the last byte ends the codeword.
        for (int i = 0; i < c.bytes; ++i) EXPECT_EQ(WordCode::endsCodeword(code[i]), i == c.bytes - 1) << c.rank;
        const uchar *p = code;
        EXPECT_EQ(WordCode::decode(p), c.rank);
        EXPECT_EQ(p, code + c.bytes);
    }
}

// Streams of codewords of every length where the looked-for ones also turn up
// as the tails of longer ones: the filter must stop at every end of a
// looked-for codeword, from any starting place, with few tails (sixteen
// bytes at a time) and with many (a byte at a time).
TEST(CodewordTails, StopsWhereverALookedForCodewordEnds) {
    QRandomGenerator rng(31);
    for (int round = 0; round < 40; ++round) {
        const int lookedFor = round % 2 ? 3 : int(CodewordTails::kMostTails) + 8;
        std::vector<quint32> ranks;
        std::vector<QByteArray> codes;
        for (int i = 0; i < lookedFor; ++i) {
            const quint32 bases[] = {0, 128, 16512, 2113664};
            const quint32 base = bases[rng.bounded(4)];
            ranks.push_back(base + rng.bounded(base ? 300u : 128u));
            codes.push_back(WordCode::codeword(ranks.back()));
        }
        // Other codewords, some ending as a looked-for one does.
        QByteArray stream;
        std::set<qsizetype> ends;
        for (int n = 0; n < 400; ++n) {
            quint32 rank;
            switch (rng.bounded(4)) {
            case 0: rank = ranks[rng.bounded(int(ranks.size()))]; break;
            case 1: rank = ranks[rng.bounded(int(ranks.size()))] + 16384u * (1 + rng.bounded(3)); break;
            case 2: rank = ranks[rng.bounded(int(ranks.size()))] + 128u * (1 + rng.bounded(3)); break;
            default: rank = rng.bounded(3000000u); break;
            }
            stream += WordCode::codeword(rank);
            if (std::find(ranks.cbegin(), ranks.cend(), rank) != ranks.cend()) ends.insert(stream.size() - 1);
        }
        const CodewordTails tails(codes);
        const auto *begin = reinterpret_cast<const uchar *>(stream.constData());
        const uchar *const end = begin + stream.size();
        const qsizetype start = rng.bounded(20);
        std::set<qsizetype> stops;
        for (const uchar *p = begin + start; (p = tails.next(begin, p, end)) != end; ++p) stops.insert(p - begin);
        for (qsizetype at : ends) {
            if (at >= start) {
                EXPECT_TRUE(stops.count(at)) << "round " << round << ", end at " << at;
            }
        }
        // Any other stop ends with the last three bytes of a looked-for
        // codeword of three bytes or more.
        for (qsizetype at : stops) {
            if (ends.count(at)) continue;
            const QByteArray last3 = at >= 2 ? stream.mid(at - 2, 3) : QByteArray();
            EXPECT_TRUE(std::any_of(codes.cbegin(), codes.cend(),
                                    [&](const QByteArray &code) { return code.size() >= 3 && code.endsWith(last3); }))
                << "round " << round << ", stop at " << at;
        }
    }
}

TEST(WordTable, WordsKeepTheirIdsThroughGrowthAndNeverMerge) {
    // Words that differ only by a trailing zero byte, at the lengths where a
    // word stops fitting in its slot, and many words to make the table grow.
    QList<QByteArray> words = {"", QByteArray(1, '\0'), "ab", QByteArray("ab\0", 3), "abcdefgh", "abcdefghijk",
                               QByteArray("abcdefghijk\0", 12), "abcdefghijkl", "abcdefghijklmnopqrstuvwxyz",
                               "abcdefghijklmnopqrstuvwxyZ"};
    for (int i = 0; i < 5000; ++i) words.append(QByteArray::number(i * 7919));
    WordTable table;
    for (int round = 0; round < 2; ++round) {
        for (qsizetype i = 0; i < words.size(); ++i) {
            // Read through the path that may look past the word's end too.
            const QByteArray padded = words[i] + QByteArray(12, 'x');
            const QByteArrayView view(padded.constData(), words[i].size());
            WordTable::Key key;
            WordTable::setKey(key, view, round == 1);
            ASSERT_EQ(table.add(key), quint32(i));
        }
    }
    ASSERT_EQ(table.size(), quint32(words.size()));
    for (qsizetype i = 0; i < words.size(); ++i) EXPECT_EQ(table.word(quint32(i)), words[i]);
}

PageRuns pageRuns(const QStringList &narrow, const QStringList &wide) {
    PageRuns runs;
    for (const QString &run : narrow) {
        runs.narrow += kRunBreak;
        EXPECT_TRUE(EncodeNarrow(run, runs.narrow)) << run.toStdString();
    }
    for (const QString &run : wide) runs.wide += QChar(kRunBreak) + run;
    return runs;
}

TEST(WordCodedBuilder, RunsComeBackWholeAndTheCodeDoesNotDependOnTheWorkers) {
    // NUL has no byte in the code page, so such a run is kept wide.
    const QString kWideWithNul = QString::fromUtf8("€") + QChar(u'\0') + u'x';
    const QList<PageRuns> pages = {
        pageRuns({"ab cd", " ab ", "", "x\ty  ", "ёлка ab"}, {}),
        pageRuns({}, {QString::fromUtf8("日本 ab"), QString::fromUtf8(" 日 ёлка ")}),
        pageRuns({}, {}),
        pageRuns({"ab ab ab ab"}, {kWideWithNul}),
    };
    QByteArray first;
    // One worker in page order; two workers taking the pages crosswise;
    // finished on one thread, or on two however few the words.
    for (const QList<int> &workerOf : {QList<int>{0, 0, 0, 0}, QList<int>{1, 0, 0, 1}}) {
        for (const int finishers : {1, 2}) {
            WordCodedBuilder builder(2, int(pages.size()));
            for (int page : {3, 1, 0, 2}) builder.addPage(workerOf[page], page, pages[page]);
            const WordCodedText text = builder.finish(finishers, 1);
            ASSERT_EQ(text.pageCount(), pages.size());
            EXPECT_EQ(text.runsOfPage(0), (QStringList{"ab cd", " ab ", "", "x\ty  ", "ёлка ab"}));
            EXPECT_EQ(text.runsOfPage(1), (QStringList{QString::fromUtf8("日本 ab"), QString::fromUtf8(" 日 ёлка ")}));
            EXPECT_TRUE(text.runsOfPage(2).isEmpty());
            EXPECT_EQ(text.runsOfPage(3), (QStringList{"ab ab ab ab", kWideWithNul}));
            // "ab", the most frequent word, has the shortest codeword; "ёлка"
            // from a single-byte run and from a wide run is one word.
            EXPECT_EQ(text.codewordOf(u"ab"), QByteArray("\x81"));
            EXPECT_EQ(text.dictionary().find(QString::fromUtf8("ёлка"), WordDictionary::Match::Equals).size(), 1u);
            if (first.isEmpty()) first = text.stream();
            EXPECT_EQ(text.stream(), first);
            EXPECT_GE(text.memoryBytes(), text.stream().size());
        }
    }
}

}  // namespace
