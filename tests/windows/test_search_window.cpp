// The search window on a small manual: the three scopes, the empty query,
// no hits, stopping a search over all pages, results shown again on
// reopening, the window growing and shrinking with its results panel, and a
// chosen result opened with the query selected and the tree following.

#include "archive/ArchiveWriter.h"
#include "base/Cp1251.h"
#include "controls/SkInputs.h"
#include "controls/SkLabel.h"
#include "controls/SkPanels.h"
#include "interpreter/SkStract.h"
#include "support/AuthorText.h"
#include "support/ProcessState.h"
#include "support/RecordingUi.h"
#include "support/SearchFixture.h"
#include "support/TempDir.h"
#include "views/HtmlViewer.h"
#include "views/SkHtml.h"
#include "views/SkTree.h"
#include "windows/MainWindow.h"
#include "windows/SearchWindow.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A bare main form; the pages and the tree all live in the show structure below.
const char *const kMain = R"([main]
type=form
)";

// The tree loads tree.txt, and link_tree ties the HTML view to it, so the tree can follow a page
// opened from a search result.
const char *const kShow = R"([main]
type=form
[tree]
type=tree
align=left
width=150
load=tree.txt
[html_see]
type=html
align=client
link_tree=tree
)";


// "Тормоза" is listed twice; markup splits "Замена масла"; a source line
// break lies inside "regular expression"; "секрет" lives only in a script.
const char *const kIndex =
    "pages\\a.htm#:#Тормоза\r\npages\\b.htm#:#Двигатель\r\npages\\a.htm#:#Тормоза\r\npages\\c.htm#:#Прочее\r\n";
// Page A's body holds "Тормозная" and then "ТОРМОЗНАЯ" in one paragraph, so the current-page scope
// has two occurrences to step through in order.
const char *const kPageA =
    "<html><head><title>Тормоза</title></head><body><p>Тормозная система: ТОРМОЗНАЯ жидкость</p>"
    "<p>regular\r\nexpression</p><script>секрет</script></body></html>";
// The lone "Тормоз" paragraph is why a search for "тормоз" over all pages also lists Двигатель,
// even though its title says nothing about brakes.
const char *const kPageB = "<html><body><p>Замена <b>масла</b> в двигателе</p><p>Тормоз</p></body></html>";
// Its body shares no word with any query, so this page must never appear among the results.
const char *const kPageC = "<html><body><p>Ничего особенного</p></body></html>";
// The tab on the third line nests a second Тормоза item under Двигатель; after a result is opened,
// SelectedLink is compared against these links.
const char *const kTree = "Тормоза;pages\\a.htm;\r\nДвигатель;pages\\b.htm;\r\n\tТормоза;pages\\a.htm;\r\n";

// Each test starts from a freshly written archive opened in a new main window; a test that needs
// other pages resets the window and calls open again.
class SearchWindowTest : public ::testing::Test {
protected:
    // The archive's folder is the program's folder, as in an installed copy:
    // pages and the tree resolve against it.
    void SetUp() override {
        // The process state is set up for the temporary folder before any window exists.
        state.emplace(dir.path());
        open({});
    }
    void TearDown() override {
        // The window goes first, while the process state it was created under still exists.
        window.reset();
        state.reset();
    }

    // extra: further members (a large book for stopping).
    void open(const QList<ArchiveWriter::Member> &extra, const QByteArray &index = cp1251(kIndex)) {
        // Every archive carries the three structures, the index, the tree and the three small
        // pages; the search structure comes from the shared fixture.
        QList<ArchiveWriter::Member> members = {
            {"struct_main.txt", structure(kMain)},   {"struct_show.txt", structure(kShow)},
            {"struct_search.txt", QByteArray(kMinimalSearchStructure)}, {"file.ind", index},
            {"tree.txt", cp1251(kTree)},             {"pages\\a.htm", cp1251(kPageA)},
            {"pages\\b.htm", cp1251(kPageB)},        {"pages\\c.htm", cp1251(kPageC)},
        };
        // Extra members follow the base ones, and the index is passed separately, so a test can
        // list pages the base index does not know.
        members += extra;
        const QString archive = dir.write(QStringLiteral("interface.dat"), ArchiveWriter::build(members));
        // Opening the archive also creates the search window and its interpreter; a failed assert
        // ends open early, before a helper can use a null sk or search.
        window = std::make_unique<TfrmMain>(archive);
        ASSERT_NE(window->SearchForm, nullptr);
        search = window->SearchForm;
        sk = window->SearchStract;
        ASSERT_NE(sk, nullptr);
    }

    template <class T>
    T *searchObject(const char *name, const char *type) {
        // The component is looked up by name and structure type; qobject_cast gives null if the
        // component is not of type T.
        return qobject_cast<T *>(sk->GetComponent(QString::fromLatin1(name), QString::fromLatin1(type)));
    }
    TSkEditBox *edit() { return searchObject<TSkEditBox>("edit_find", "edit_box"); }
    // The button is fetched as a plain control, since only its caption and click are used.
    QAbstractButton *button() { return qobject_cast<QAbstractButton *>(sk->GetControl(QStringLiteral("but_find"))); }
    TSkLabel *status() { return sk->Get<TSkLabel>(QStringLiteral("label_status")); }
    TSkListBox *list() { return searchObject<TSkListBox>("list_rez", "list_box"); }
    TParentPanel *panel() { return sk->Get<TParentPanel>(QStringLiteral("panel_results")); }
    TSkProgressBar *bar() { return searchObject<TSkProgressBar>("progress", "progress_bar"); }
    // The view and the tree belong to the show interpreter, not to the search window's one.
    TSkHtml *view() {
        return qobject_cast<TSkHtml *>(window->ShowStract->GetComponent(QStringLiteral("html_see"), QStringLiteral("html")));
    }
    TSkTree *tree() {
        return qobject_cast<TSkTree *>(window->ShowStract->GetComponent(QStringLiteral("tree"), QStringLiteral("tree")));
    }
    void chooseScope(const char *name) { searchObject<TSkRadioButton>(name, "r_button")->setChecked(true); }
    QStringList listed() {
        QStringList items;
        for (int i = 0; i < list()->count(); ++i) items << list()->item(i)->text();
        return items;
    }
    // True only when all three scope buttons are enabled; a running search over all pages disables
    // them.
    bool scopesEnabled() {
        bool all = true;
        for (const char *name : {"radio_all", "radio_chap", "radio_curent"})
            all = all && searchObject<QWidget>(name, "r_button")->isEnabled();
        return all;
    }

    // Runs "find_slovo" through the window's interpreter, as the button does,
    // and waits for a search over all pages to end.
    void find(const QString &query) {
        edit()->setText(query);
        // This is read before the search starts, because only the all-pages scope is waited for.
        const bool waits = searchObject<TSkRadioButton>("radio_all", "r_button")->isChecked();
        QEventLoop loop;
        // The loop runs only while Searching is still set, so a search that has already ended does
        // not leave find waiting for the timer.
        QObject::connect(search, &TfrmSearch::searchFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);  // a hung search fails below, not forever
        sk->RunActionText(QStringLiteral("find_slovo"));
        if (waits && window->Searching) loop.exec();
        // Checked for every scope, so a search still running when the timer fires fails here.
        ASSERT_FALSE(window->Searching) << "the search did not end";
    }

    TempDir dir;
    RecordingUi ui;
    std::optional<ScopedProcessState> state;
    std::unique_ptr<TfrmMain> window;
    TfrmSearch *search = nullptr;
    TSkStract *sk = nullptr;
};

}  // namespace

// For each case, the status, the panel and the list must agree with SearchResults: results are
// "title=page" lines, and the list shows only the titles.
TEST_F(SearchWindowTest, EachScopeListsItsHitsSortedOrSaysNothingWasFound) {
    struct Case {
        const char *scope;
        const char *query;
        QStringList results;  // SearchResults; empty: "Текст не найден"
    };
    const QString a = QStringLiteral("pages\\a.htm"), b = QStringLiteral("pages\\b.htm");
    const Case cases[] = {
        // Case folded for Cyrillic, no word boundaries, a page listed twice found once.
        {"radio_all", "тормоз", {QStringLiteral("Двигатель=") + b, QStringLiteral("Тормоза=") + a}},
        {"radio_all", "ТОРМОЗНАЯ ЖИДКОСТЬ", {QStringLiteral("Тормоза=") + a}},
        // A line break in the source is a space.
        {"radio_all", "regular expression", {QStringLiteral("Тормоза=") + a}},
        {"radio_all", "regularexpression", {}},
        // Markup splits the phrase; scripts and titles are not searched.
        {"radio_all", "Замена масла", {}},
        {"radio_all", "секрет", {}},
        {"radio_all", "прочее", {}},
        // Titles: every matching item, duplicates kept, sorted.
        {"radio_chap", "тормоз", {QStringLiteral("Тормоза=") + a, QStringLiteral("Тормоза=") + a}},
        {"radio_chap", "ДВИГ", {QStringLiteral("Двигатель=") + b}},
        {"radio_chap", "жидкость", {}},
    };
    // go_find opens the window once, and the cases then run back to back in it, so each search
    // must leave the window ready for the next.
    window->ShowAction({QStringLiteral("go_find")});
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.scope) + " " + c.query);
        chooseScope(c.scope);
        find(QString::fromUtf8(c.query));
        EXPECT_EQ(window->SearchResults, c.results);
        QStringList titles;
        // section keeps the text before the first '=', so "Тормоза=pages\a.htm" is listed as
        // "Тормоза".
        for (const QString &line : c.results) titles << line.section(QLatin1Char('='), 0, 0);
        if (c.results.isEmpty()) {
            EXPECT_EQ(status()->text(), QStringLiteral("Текст не найден"));
            EXPECT_TRUE(panel()->isHidden());
        } else {
            EXPECT_EQ(status()->text(), QString());
            EXPECT_FALSE(panel()->isHidden());
            EXPECT_EQ(listed(), titles);
        }
        // After every search, whether it finds something or not, the button reads Искать again and
        // all scopes are enabled.
        EXPECT_EQ(button()->text(), QStringLiteral("Искать"));
        EXPECT_TRUE(scopesEnabled());
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(SearchWindowTest, CurrentPageScopeSelectsTheTextOrSaysItIsNotThere) {
    // Page A is loaded straight into the view, so the current page is known.
    ASSERT_TRUE(view()->LoadFile(QStringLiteral("pages\\a.htm")));
    window->ShowAction({QStringLiteral("go_find")});
    chooseScope("radio_curent");
    struct Case {
        const char *query;
        const char *selected;  // nullptr: not found
    };
    const Case cases[] = {
        {"жидкость", "жидкость"},
        {"ТОРМОЗНАЯ", "Тормозная"},  // the first occurrence after the caret...
        {"ТОРМОЗНАЯ", "ТОРМОЗНАЯ"},  // ...then the next
        {"масла", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        // Saved before the search, so a miss can be shown to leave the earlier selection as it
        // was.
        const QString before = view()->Viewer->textCursor().selectedText();
        find(QString::fromUtf8(c.query));
        // This scope only selects text in the view; it never opens the results panel or fills
        // SearchResults.
        EXPECT_TRUE(panel()->isHidden());
        EXPECT_TRUE(window->SearchResults.isEmpty());
        if (c.selected) {
            EXPECT_EQ(status()->text(), QString());
            EXPECT_EQ(view()->Viewer->textCursor().selectedText(), QString::fromUtf8(c.selected));
        } else {
            EXPECT_EQ(status()->text(), QStringLiteral("Текст не найден"));
            EXPECT_EQ(view()->Viewer->textCursor().selectedText(), before);
        }
    }
}

TEST_F(SearchWindowTest, AnEmptyQueryAsksForTextAndKeepsTheEarlierResults) {
    window->ShowAction({QStringLiteral("go_find")});
    // A first search fills the results, so the empty query has something to keep.
    find(QStringLiteral("тормоз"));
    const QStringList earlier = window->SearchResults;
    ASSERT_EQ(earlier.size(), 2);
    // Every scope, the current page included, answers an empty query in the same way.
    for (const char *scope : {"radio_all", "radio_chap", "radio_curent"}) {
        SCOPED_TRACE(scope);
        chooseScope(scope);
        find(QString());
        EXPECT_EQ(status()->text(), QStringLiteral("Введите текст"));
        EXPECT_EQ(window->SearchResults, earlier);
        EXPECT_FALSE(panel()->isHidden());
    }
}

TEST_F(SearchWindowTest, OtherWordsAreShownWhole) {
    // A word the search interpreter does not know goes to the UI as one message, with its
    // arguments and the // tail kept.
    sk->RunActionText(QStringLiteral("no_such_word*1*2//find_slovo"));
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("no_such_word*1*2//find_slovo")});
}

TEST_F(SearchWindowTest, TheWindowShrinksAndGrowsByTheResultsPanel) {
    // Read before go_find, while the results panel still counts in the window's height.
    const int fullHeight = search->height();
    window->ShowAction({QStringLiteral("go_find")});  // no results yet: the panel closes
    ASSERT_TRUE(search->isVisible());
    EXPECT_TRUE(panel()->isHidden());
    ASSERT_GT(window->PanelHeight, 0);
    // Closing the panel takes exactly PanelHeight off the window and fixes its size.
    EXPECT_EQ(search->height(), fullHeight - window->PanelHeight);
    EXPECT_FALSE(search->Sizeable);

    struct Step {
        const char *query;
        bool panelOpen;
    };
    // The steps open the panel, keep it open, close it and reopen it, so each change is met once.
    const Step steps[] = {{"тормоз", true}, {"двигател", true}, {"нет такого", false}, {"тормоз", true}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.query);
        find(QString::fromUtf8(step.query));
        EXPECT_EQ(!panel()->isHidden(), step.panelOpen);
        EXPECT_EQ(search->height(), step.panelOpen ? fullHeight : fullHeight - window->PanelHeight);
        EXPECT_EQ(search->Sizeable, step.panelOpen);
    }
}

TEST_F(SearchWindowTest, ReopeningShowsTheLastResultsOrAClosedPanel) {
    window->ShowAction({QStringLiteral("go_find")});
    find(QStringLiteral("тормоз"));
    // The window is closed with results on record, to check what reopening restores.
    search->close();
    list()->clear();  // what shows after reopening must come from the results
    window->ShowAction({QStringLiteral("go_find")});
    EXPECT_TRUE(search->isVisible());
    EXPECT_FALSE(panel()->isHidden());
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Двигатель"), QStringLiteral("Тормоза")}));

    // A search with no hits replaces the remembered results, so the next reopening shows the panel
    // closed.
    find(QStringLiteral("нет такого"));
    search->close();
    window->ShowAction({QStringLiteral("go_find")});
    EXPECT_TRUE(search->isVisible());
    EXPECT_TRUE(panel()->isHidden());
}

TEST_F(SearchWindowTest, AChosenResultOpensWithTheQuerySelectedAndADoubleClickCloses) {
    window->ShowAction({QStringLiteral("go_find")});
    // The query is in capitals, to show that the selection comes out in the page's own case.
    find(QStringLiteral("ТОРМОЗ"));
    ASSERT_EQ(listed(), (QStringList{QStringLiteral("Двигатель"), QStringLiteral("Тормоза")}));

    struct Case {
        int row;
        const char *page;
        const char *selected;
    };
    // Row 1 is Тормоза because the list is sorted; each case checks the file shown, the selection
    // and the tree's link.
    const Case cases[] = {{1, "pages\\a.htm", "Тормоз"}, {0, "pages\\b.htm", "Тормоз"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        // The signal is emitted directly, as the list would on a click, so no real mouse event is
        // needed.
        emit list()->clicked(list()->model()->index(c.row, 0));
        EXPECT_TRUE(view()->Viewer->currentFile().toLower().endsWith(QString::fromLatin1(c.page)));
        EXPECT_EQ(view()->Viewer->textCursor().selectedText(), QString::fromUtf8(c.selected));
        // The tree follows the opened page through link_tree.
        EXPECT_EQ(tree()->SelectedLink(), QString::fromLatin1(c.page));
    }
    // A row that is no result does nothing.
    search->OpenResult(5);
    search->OpenResult(-1);
    // Neither row out of range changed the page, which is still b.htm from the last case.
    EXPECT_TRUE(view()->Viewer->currentFile().toLower().endsWith(QStringLiteral("pages\\b.htm")));

    ASSERT_TRUE(search->isVisible());
    // A double click closes the window.
    emit list()->doubleClicked();
    EXPECT_FALSE(search->isVisible());
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(SearchWindowTest, AMissingPageIsReportedOnceAndTheOthersAreSearched) {
    window.reset();
    // gone.htm is listed twice but never written to the archive; b.htm contains "Тормоз".
    open({}, cp1251("pages\\gone.htm#:#Пропавшая\r\npages\\b.htm#:#Двигатель\r\npages\\gone.htm#:#Пропавшая\r\n"));
    window->ShowAction({QStringLiteral("go_find")});
    find(QStringLiteral("тормоз"));
    EXPECT_EQ(window->SearchResults, QStringList{QStringLiteral("Двигатель=pages\\b.htm")});
    // The missing page is reported once although the index lists it twice.
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Не найден файл \r\npages\\gone.htm")});

    // The next search asks the same index: no page is read or reported again.
    const SearchIndex *built = search->index();
    ASSERT_NE(built, nullptr);
    // A different query reuses the index: the same pointer, and still a single message.
    find(QStringLiteral("двигател"));
    EXPECT_EQ(search->index(), built);
    EXPECT_EQ(window->SearchResults, QStringList{QStringLiteral("Двигатель=pages\\b.htm")});
    EXPECT_EQ(ui.messages.size(), 1);
}

TEST_F(SearchWindowTest, StopEndsTheExtractionAndTheNextSearchStillFinds) {
    // A book large enough that extracting it takes a while.
    const int pages = 3000;
    QByteArray index = cp1251(kIndex);
    QList<ArchiveWriter::Member> extra;
    QByteArray body;
    for (int i = 0; i < 200; ++i) body += "<p>filler text <b>of</b> a generated page, line " + QByteArray::number(i) + "</p>\r\n";
    for (int i = 0; i < pages; ++i) {
        const QByteArray name = "gen\\p" + QByteArray::number(i) + ".htm";
        extra.append({name, "<html><body>" + body + "</body></html>"});
        index += name + "#:#Page " + QByteArray::number(i) + "\r\n";
    }
    window.reset();
    open(extra, index);
    window->ShowAction({QStringLiteral("go_find")});

    // Stop as the reader would, with the button, once the bar shows progress.
    bool stoppedWhileBusy = false;
    // Polls every 2 ms from the event loop that find runs, so the click lands while the worker is
    // busy.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Waits for a non-zero bar and a running search, so the click cannot come before the
        // extraction has started.
        if (bar()->value() <= 0 || !window->Searching) return;
        poll.stop();
        EXPECT_EQ(button()->text(), QStringLiteral("Стоп"));
        EXPECT_FALSE(scopesEnabled());
        button()->click();
        stoppedWhileBusy = true;
        // The button and the scopes come back at once, before the worker ends.
        EXPECT_EQ(button()->text(), QStringLiteral("Искать"));
        EXPECT_TRUE(scopesEnabled());
    });
    poll.start(2);
    find(QStringLiteral("тормоз"));
    ASSERT_TRUE(stoppedWhileBusy);
    // For this archive the maximum is pages + 4, and the bar drops back to 0 once the search is
    // stopped.
    EXPECT_EQ(bar()->maximum(), pages + 4);
    EXPECT_EQ(bar()->value(), 0);
    // Stopped during the extraction: nothing was searched yet.
    EXPECT_EQ(search->index(), nullptr);
    // A stopped search shows the not-found text rather than any partial results.
    EXPECT_EQ(status()->text(), QStringLiteral("Текст не найден"));

    // The same query after a stop builds the index anew and finds the two small pages.
    find(QStringLiteral("тормоз"));
    ASSERT_NE(search->index(), nullptr);
    EXPECT_TRUE(search->index()->isBuilt());
    EXPECT_EQ(window->SearchResults.size(), 2);
    find(QStringLiteral("line 199"));
    // Every generated page matches and no small page does, so the count equals the number of
    // pages.
    EXPECT_EQ(window->SearchResults.size(), pages);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(SearchWindowTest, ClosingTheProgramDuringASearchWaitsForIt) {
    QByteArray index = cp1251(kIndex);
    QList<ArchiveWriter::Member> extra;
    // The pages hold 1000 × 300 filler paragraphs, so the search is still running when close is
    // called.
    for (int i = 0; i < 1000; ++i) {
        const QByteArray name = "gen\\p" + QByteArray::number(i) + ".htm";
        extra.append({name, QByteArray("<p>filler</p>").repeated(300)});
        index += name + "#:#Page\r\n";
    }
    window.reset();
    open(extra, index);
    window->ShowAction({QStringLiteral("go_find")});
    edit()->setText(QStringLiteral("filler"));
    // The search is started without find, because find would wait for it to end.
    sk->RunActionText(QStringLiteral("find_slovo"));
    ASSERT_TRUE(window->Searching);
    window->close();  // closes the archive: the worker must be gone before that
    // After close, the main window has dropped both its search window and its interpreter.
    EXPECT_EQ(window->SearchForm, nullptr);
    EXPECT_EQ(window->SearchStract, nullptr);
}

// The main window hands its archive to the search: the pages searched are
// its own even while the process's default archive is another manual.
TEST_F(SearchWindowTest, AllPagesAreSearchedInTheMainWindowsArchiveWhateverTheDefault) {
    // Another archive whose only page contains "тормоз"; a hit from it would be listed as Другое.
    Archive other;
    ASSERT_TRUE(other.open(dir.write(QStringLiteral("other.dat"),
                                     ArchiveWriter::build({
                                         {"file.ind", cp1251("pages\\x.htm#:#Другое\r\n")},
                                         {"pages\\x.htm", cp1251("<html><body><p>тормоз</p></body></html>")},
                                     }))));
    // It is the process default only for this one search.
    setDefaultArchive(&other);
    chooseScope("radio_all");
    find(QStringLiteral("тормоз"));
    setDefaultArchive(nullptr);  // before the other archive goes
    // Only the main window's pages are listed, and x.htm raises no missing-file message.
    EXPECT_EQ(window->SearchResults,
              (QStringList{QStringLiteral("Двигатель=pages\\b.htm"), QStringLiteral("Тормоза=pages\\a.htm")}));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();
}
