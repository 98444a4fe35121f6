// Finding things in the bundled sample manual, end to end: the viewer runs
// on the packed sample with a script that types into the search and
// thesaurus windows, and the state dumps show what the reader would see.
// The sample's "winter_notes.htm" carries a word for every matching rule;
// "file.ind" lists it twice and names one page that is not there.

#include "integration/SampleManualTest.h"

#include "base/Cp1251.h"
#include "search/SearchIndex.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

namespace {

const QString kShow = QStringLiteral("struct_show.txt");
const QString kSearch = QStringLiteral("struct_search.txt");
const QString kTesaurus = QStringLiteral("struct_tesaurus.txt");
const QString kWinter = QStringLiteral("Зимние переходы");
const QString kNotFound = QStringLiteral("Текст не найден");
const QString kEnterText = QStringLiteral("Введите текст");
const QString kFindCaption = QStringLiteral("Искать");  // the search button when no search runs

// Opens the reading page and the search window.
const QString kOpenSearch = QStringLiteral(
    "click struct_main.txt but_read\n"
    "wait idle\n"
    "action struct_show.txt go_find\n"
    "wait idle\n");

class Finding : public SampleManualTest {
protected:
    // The scan of all pages may run beside the window: runs get more time.
    Finding() { timeoutMs = 60000; }


    // A search typed into the window and started with its button. A search
    // of all pages runs beside the window with the button reading "Стоп";
    // the script waits until it reads "Искать" again, when the hits are
    // listed and the missing pages reported.
    static QString search(const QString &query, const QString &scope = QStringLiteral("radio_all")) {
        QString step = QStringLiteral("click struct_search.txt %1\n").arg(scope);
        step += QStringLiteral("key struct_search.txt edit_find Ctrl+A\nkey struct_search.txt edit_find Delete\n");
        if (!query.isEmpty()) step += QStringLiteral("type struct_search.txt edit_find %1\n").arg(query);
        step += QStringLiteral("click struct_search.txt but_find\n");
        if (scope == QLatin1String("radio_all") && !query.isEmpty())
            step += QStringLiteral("wait until struct_search.txt but_find caption %1 timeout 30000\n").arg(kFindCaption);
        return step + QStringLiteral("wait idle\n");
    }
    static QString find(const QString &query) {
        QString step = QStringLiteral("key struct_tesaurus.txt edit_find Ctrl+A\nkey struct_tesaurus.txt edit_find Delete\n");
        if (!query.isEmpty()) step += QStringLiteral("type struct_tesaurus.txt edit_find %1\n").arg(query);
        return step + QStringLiteral("click struct_tesaurus.txt but_find\nwait idle\n");
    }

    static QStringList listed(const QJsonObject &dump) {
        QStringList captions;
        for (const QJsonValue &item : object(dump, kSearch, QStringLiteral("list_rez"))[QStringLiteral("items")].toArray())
            captions.append(item[QStringLiteral("caption")].toString());
        return captions;
    }
    static QString status(const QJsonObject &dump, const QString &file = kSearch) {
        return object(dump, file, QStringLiteral("label_status"))[QStringLiteral("caption")].toString();
    }
    static bool panelShown(const QJsonObject &dump) {
        return object(dump, kSearch, QStringLiteral("panel_results"))[QStringLiteral("visible")].toBool();
    }
    // The page "file.ind" lists under the title.
    static QString pageOfTitle(const QString &title) {
        QFile ind(QStringLiteral(QUIRE_SOURCE_DIR "/sample/manual/file.ind"));
        if (!ind.open(QIODevice::ReadOnly)) return {};
        for (const SearchPage &page : ReadIndexFile(ind.readAll()))
            if (page.title == title) return page.file;
        return {};
    }
    std::string diagnostics(const QJsonObject &dump) const {
        return (result.stderrText + u'|' + messageTexts(dump).join(u'|')).toStdString();
    }
};

TEST_F(Finding, AllPagesFollowTheMatchingRules) {
    struct Case {
        const char *query;
        QStringList hits;  // empty: "Текст не найден" and the panel closed
        const char *why;
    };
    const QList<Case> cases = {
        {"Полынья", {kWinter}, "Cyrillic case folded; the page listed twice is found once"},
        {"накатанной", {kWinter}, "a word alone"},
        {"держитесь накатанной колеи", {}, "a phrase split by a bold word"},
        {"взбитый снежный покров", {kWinter}, "a line break inside a run is a space"},
        {"взбитыйснежный", {}, "the words on both sides of a line break are not glued"},
        {"клюквенный", {}, "script bodies are not searched"},
        {"брусничник", {}, "comments are not searched"},
        {"морошк", {}, "attribute values are not searched"},
        {"Старые маршруты", {}, "titles in file.ind are not searched"},
        {"ТОРМОЗНАЯ ЖИДКОСТЬ", {QStringLiteral("Словарь терминов"), QStringLiteral("Тормозная жидкость")},
         "hits sorted by title"},
    };
    QString script = kOpenSearch;
    for (qsizetype i = 0; i < cases.size(); ++i)
        script += search(QString::fromUtf8(cases[i].query)) + QStringLiteral("dump DUMP%1\n").arg(i + 1);
    const auto dumps = run(script + QStringLiteral("quit\n"), int(cases.size()));
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        const QJsonObject &dump = dumps[i];
        // Without hits the list is only hidden, so its old lines do not count.
        if (!c.hits.isEmpty()) {
            EXPECT_EQ(listed(dump), c.hits) << c.why << " " << diagnostics(dump);
        }
        EXPECT_EQ(status(dump), c.hits.isEmpty() ? kNotFound : QString()) << c.why;
        EXPECT_EQ(panelShown(dump), !c.hits.isEmpty()) << c.why;
        // The button came back (the script waited for it); the scopes with it.
        EXPECT_TRUE(object(dump, kSearch, QStringLiteral("radio_chap"))[QStringLiteral("enabled")].toBool()) << c.why;
    }
    // The page that is not there is reported and skipped, once: the pages
    // are read for the first search only.
    const QStringList messages = messageTexts(dumps.last());
    ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
    EXPECT_TRUE(messages.first().contains(QStringLiteral("old_routes.htm"))) << messages.first().toStdString();
}

TEST_F(Finding, TitlesAndTheCurrentPage) {
    const auto dumps = run(kOpenSearch +
                               search(QStringLiteral("ТОРМОЗ"), QStringLiteral("radio_chap")) + QStringLiteral("dump DUMP1\n") +
                               search(QStringLiteral("морошка"), QStringLiteral("radio_chap")) + QStringLiteral("dump DUMP2\n") +
                               search(QStringLiteral("Полярник"), QStringLiteral("radio_curent")) + QStringLiteral("dump DUMP3\n") +
                               search(QStringLiteral("морошка"), QStringLiteral("radio_curent")) + QStringLiteral("dump DUMP4\n") +
                               search(QString()) + QStringLiteral("dump DUMP5\nquit\n"),
                           5);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    // Tree captions, any case, sorted.
    EXPECT_EQ(listed(dumps[0]), QStringList({QStringLiteral("Стояночный тормоз"), QStringLiteral("Тормозная жидкость"),
                                             QStringLiteral("Тормозная система")}))
        << diagnostics(dumps[0]);
    EXPECT_TRUE(panelShown(dumps[0]));
    EXPECT_EQ(status(dumps[1]), kNotFound);
    EXPECT_FALSE(panelShown(dumps[1]));
    // The current page (the title page) holds the book's name; it is selected
    // there and nothing is listed.
    EXPECT_EQ(status(dumps[2]), QString()) << diagnostics(dumps[2]);
    EXPECT_FALSE(panelShown(dumps[2]));
    EXPECT_EQ(status(dumps[3]), kNotFound);
    EXPECT_FALSE(panelShown(dumps[3]));
    EXPECT_EQ(status(dumps[4]), kEnterText);
    // An empty query changes nothing else: the panel stays as it was.
    EXPECT_EQ(panelShown(dumps[4]), panelShown(dumps[3]));
    EXPECT_EQ(messageTexts(dumps[4]), QStringList()) << diagnostics(dumps[4]);
}

TEST_F(Finding, TheResultsComeBackWhenTheWindowOpensAgain) {
    const auto dumps = run(kOpenSearch + search(QStringLiteral("гусениц")) +
                               QStringLiteral("dump DUMP1\n"
                                              "key struct_search.txt Esc\nwait idle\ndump DUMP2\n"
                                              "action struct_show.txt go_find\nwait idle\ndump DUMP3\n") +
                               search(QStringLiteral("морошка")) +
                               QStringLiteral("key struct_search.txt Esc\nwait idle\n"
                                              "action struct_show.txt go_find\nwait idle\ndump DUMP4\nquit\n"),
                           4);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    const QStringList hits = listed(dumps[0]);
    ASSERT_GT(hits.size(), 5) << diagnostics(dumps[0]);
    QStringList sorted = hits;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(hits, sorted);
    EXPECT_EQ(hits.count(kWinter), 1);

    EXPECT_FALSE(windowOf(dumps[1], kSearch)[QStringLiteral("visible")].toBool()) << "Esc closes the window";
    // Reopened: the same hits, the panel open.
    EXPECT_TRUE(windowOf(dumps[2], kSearch)[QStringLiteral("visible")].toBool());
    EXPECT_EQ(listed(dumps[2]), hits);
    EXPECT_TRUE(panelShown(dumps[2]));
    // After a search without hits the window opens with the panel closed.
    EXPECT_TRUE(windowOf(dumps[3], kSearch)[QStringLiteral("visible")].toBool());
    EXPECT_FALSE(panelShown(dumps[3]));
}

TEST_F(Finding, AChosenHitOpensItsPageAndADoubleClickClosesTheWindow) {
    const auto dumps = run(kOpenSearch + search(QStringLiteral("гусениц")) +
                               QStringLiteral("click struct_search.txt list_rez\nwait idle\ndump DUMP1\n"
                                              "dblclick struct_search.txt list_rez\nwait idle\ndump DUMP2\nquit\n"),
                           2);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    const QStringList hits = listed(dumps[0]);
    const int clicked = object(dumps[0], kSearch, QStringLiteral("list_rez"))[QStringLiteral("selectedIndex")].toInt(-1);
    ASSERT_GE(clicked, 0);
    ASSERT_LT(clicked, hits.size());
    const QString page = pageOfTitle(hits[clicked]);
    ASSERT_FALSE(page.isEmpty()) << hits[clicked].toStdString();
    const QJsonObject view = object(dumps[0], kShow, QStringLiteral("html_see"));
    EXPECT_TRUE(isPage(view[QStringLiteral("currentFile")].toString(), page)) << view[QStringLiteral("currentFile")].toString().toStdString();
    EXPECT_TRUE(isPage(object(dumps[0], kShow, QStringLiteral("tree"))[QStringLiteral("selectedLink")].toString(), page));
    EXPECT_TRUE(windowOf(dumps[0], kSearch)[QStringLiteral("visible")].toBool()) << "a single click keeps the window";
    EXPECT_FALSE(windowOf(dumps[1], kSearch)[QStringLiteral("visible")].toBool());
}

TEST_F(Finding, TheThesaurusFindsTermsInItsGlossaryAndStartsAfreshEachTime) {
    const auto dumps = run(QStringLiteral("click struct_main.txt but_read\nwait idle\n"
                                          "action struct_show.txt go_tesaurus\nwait idle\ndump DUMP1\n") +
                               find(QStringLiteral("аварийной остановки")) + QStringLiteral("dump DUMP2\n") +
                               find(QStringLiteral("морошка")) + QStringLiteral("dump DUMP3\n") +
                               find(QString()) + QStringLiteral("dump DUMP4\n"
                                                                "key struct_tesaurus.txt Esc\nwait idle\ndump DUMP5\n"
                                                                "action struct_show.txt go_tesaurus\nwait idle\ndump DUMP6\n"
                                                                "key struct_tesaurus.txt Esc\nwait idle\nquit\n"),
                           6);
    ASSERT_EQ(result.exitCode, 0) << result.stderrText.toStdString();
    const QJsonObject window = windowOf(dumps[0], kTesaurus);
    EXPECT_EQ(window[QStringLiteral("caption")].toString(), QStringLiteral("Тезаурус"));
    EXPECT_TRUE(window[QStringLiteral("modal")].toBool());
    const QJsonObject page = object(dumps[0], kTesaurus, QStringLiteral("html_see"));
    EXPECT_TRUE(isPage(page[QStringLiteral("currentFile")].toString(), QStringLiteral("pages\\glossary.htm")));
    EXPECT_EQ(page[QStringLiteral("position")].toInt(-1), 0);

    // The last term lies below the fold: finding it scrolls the page to it.
    EXPECT_EQ(status(dumps[1], kTesaurus), QString()) << diagnostics(dumps[1]);
    const int found = object(dumps[1], kTesaurus, QStringLiteral("html_see"))[QStringLiteral("position")].toInt();
    EXPECT_GT(found, 0);
    // A miss and an empty field say so and leave the page where it was.
    EXPECT_EQ(status(dumps[2], kTesaurus), kNotFound);
    EXPECT_EQ(object(dumps[2], kTesaurus, QStringLiteral("html_see"))[QStringLiteral("position")].toInt(), found);
    EXPECT_EQ(status(dumps[3], kTesaurus), kEnterText);
    EXPECT_EQ(object(dumps[3], kTesaurus, QStringLiteral("html_see"))[QStringLiteral("position")].toInt(), found);

    // Closed: window and interpreter gone. Reopened: from the top again.
    EXPECT_TRUE(windowOf(dumps[4], kTesaurus).isEmpty());
    EXPECT_TRUE(interpreterOf(dumps[4], kTesaurus).isEmpty());
    EXPECT_EQ(object(dumps[5], kTesaurus, QStringLiteral("html_see"))[QStringLiteral("position")].toInt(-1), 0);
    EXPECT_EQ(status(dumps[5], kTesaurus), QString());
    EXPECT_EQ(messageTexts(dumps[5]), QStringList()) << diagnostics(dumps[5]);
}

}  // namespace
