// The page history: index 0 is the page shown, 20 entries at most, no entry
// for the same page at the same place, remembered positions, and the moves
// back, forward and to an entry with their bounds; the title label follows.

#include "views/HtmlFixture.h"
#include "views/PageHistory.h"

#include "controls/SkLabel.h"

namespace {

// The second field gets the file in upper case. For example, page("a", 40) gives {"a", "A", 40}.
PageHistoryEntry page(const QString &file, int position = 0) { return {file, file.toUpper(), position}; }

// Index 0 comes first, so the list runs from the page shown back to the oldest.
QStringList filesOf(const PageHistory &history) {
    QStringList files;
    for (int i = 0; i < history.count(); ++i) files << history.at(i).file;
    return files;
}

TEST(PageHistory, KeepsTheNewestTwentyWithTheShownPageFirst) {
    PageHistory history;
    // Twenty-five records against a limit of twenty: p1 to p5 are dropped, leaving p25 at 0 and p6
    // at 19.
    for (int i = 1; i <= 25; ++i) history.record(page(QStringLiteral("p%1").arg(i)), 0);
    ASSERT_EQ(history.count(), PageHistory::kLimit);
    EXPECT_EQ(history.at(0).file, QStringLiteral("p25"));
    EXPECT_EQ(history.at(19).file, QStringLiteral("p6"));
    EXPECT_EQ(history.index(), 0);
}

TEST(PageHistory, RecordingRules) {
    struct Case {
        const char *what;
        // The first record passes -1 because no page was shown before it.
        QList<std::pair<PageHistoryEntry, int>> records;  // entry shown, position the old page was left at
        int moveTo;                                       // -1: no move before the last record
        QStringList expected;
    };
    // "B" after "b" adds nothing, so the file comparison ignores letter case. In the last case a,
    // b, c gives c, b, a; moving to 1 shows b, and recording d drops c.
    const QList<Case> cases = {
        {"same file, same place: nothing new", {{page("a"), -1}, {page("b"), 0}, {page("B"), 0}}, -1, {"b", "a"}},
        {"same file, another place: a new entry", {{page("a"), -1}, {page("a", 40), 0}}, -1, {"a", "a"}},
        {"a new page while an older one shows drops the newer ones",
         {{page("a"), -1}, {page("b"), 0}, {page("c"), 0}, {page("d"), 0}}, 1, {"d", "b", "a"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PageHistory history;
        for (int i = 0; i < c.records.size(); ++i) {
            // The move comes just before the last record, so the record starts from an older
            // entry.
            if (i == c.records.size() - 1 && c.moveTo >= 0) history.setIndex(c.moveTo);
            history.record(c.records[i].first, c.records[i].second);
        }
        EXPECT_EQ(filesOf(history), c.expected);
        EXPECT_EQ(history.index(), 0);
    }
}

TEST(PageHistory, LeavingAPageKeepsWhereTheReaderWas) {
    PageHistory history;
    history.record(page("a"), -1);
    // The position passed with b is stored in a's entry, the page being left, which is now at
    // index 1.
    history.record(page("b"), 120);
    EXPECT_EQ(history.at(1).position, 120);
}

TEST(PageHistory, MovesOutsideTheEntriesOrToTheCurrentOneAreRefused) {
    PageHistory history;
    for (const char *file : {"a", "b", "c"}) history.record(page(file), 0);
    // With c, b, a recorded, index 1 is b. Its own index and anything below 0 or at or past the
    // count give null.
    history.setIndex(1);
    for (int index : {-1, 1, 3, 100}) EXPECT_EQ(history.entryFor(index), nullptr) << index;
    ASSERT_NE(history.entryFor(2), nullptr);
    EXPECT_EQ(history.entryFor(2)->file, QStringLiteral("a"));
}

class HtmlHistoryTest : public HtmlFixture {};

TEST_F(HtmlHistoryTest, ViewHistoryBackForwardAndTheTitleLabel) {
    auto *label = new TSkLabel(form.get());
    view->TitleLabel = label;
    // HistoryFile gives the full name in the program folder, which is why the expectations go
    // through full().
    for (const char *file : {"index.htm", "pages\\a.htm", "pages\\b.htm"}) ASSERT_TRUE(view->LoadFile(file));
    ASSERT_EQ(view->HistoryCount(), 3);
    EXPECT_EQ(view->HistoryFile(0), full("pages\\b.htm"));
    EXPECT_EQ(view->HistoryTitle(1), QString::fromUtf8("Страница А"));
    EXPECT_EQ(label->text(), QString::fromUtf8("Страница Б"));

    struct Step {
        int index;
        int expectedIndex;
        const char *file;
        const char *title;
    };
    // Index 3 equals the count and -1 is negative, so both leave the view on entry 2.
    const Step steps[] = {
        {2, 2, "index.htm", "Главная"},
        {3, 2, "index.htm", "Главная"},  // past the oldest: nothing
        {-1, 2, "index.htm", "Главная"},
        {1, 1, "pages\\a.htm", "Страница А"},
        {0, 0, "pages\\b.htm", "Страница Б"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.index);
        view->setHistoryIndex(step.index);
        EXPECT_EQ(view->HistoryIndex(), step.expectedIndex);
        EXPECT_EQ(view->CurrentFile(), full(QString::fromLatin1(step.file)));
        EXPECT_EQ(label->text(), QString::fromUtf8(step.title));
    }
    // A new page from an older entry forgets the newer ones.
    view->setHistoryIndex(2);
    // From index.htm at 2, the newer a and b are dropped, leaving c and index.htm.
    ASSERT_TRUE(view->LoadFile("pages\\c.htm"));
    EXPECT_EQ(view->HistoryCount(), 2);
    EXPECT_EQ(view->HistoryFile(1), full("index.htm"));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").toStdString();
}

TEST_F(HtmlHistoryTest, ReloadAtTheSamePlaceAddsNothingAndPositionsComeBack) {
    ASSERT_TRUE(view->LoadFile("pages\\b.htm"));
    ASSERT_TRUE(view->LoadFile("pages\\b.htm"));
    EXPECT_EQ(view->HistoryCount(), 1);

    // 150 is stored when c is loaded, so c starts at 0 and going back to b restores 150.
    view->SetPosition(150);
    ASSERT_EQ(view->Viewer->position(), 150);
    ASSERT_TRUE(view->LoadFile("pages\\c.htm"));
    EXPECT_EQ(view->Viewer->position(), 0);
    view->setHistoryIndex(1);
    EXPECT_EQ(view->CurrentFile(), full("pages\\b.htm"));
    EXPECT_EQ(view->Viewer->position(), 150);
}

TEST_F(HtmlHistoryTest, TwentyPagesAtMost) {
    // Twenty-four loads that alternate pages, each one differing from the page shown, so each
    // would add an entry without the cap at twenty.
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(view->LoadFile("pages\\b.htm"));
        ASSERT_TRUE(view->LoadFile("pages\\c.htm"));
    }
    EXPECT_EQ(view->HistoryCount(), 20);
}

}  // namespace
