// The "html_grid" object: a table file shown as one HTML table, built once
// after every key of its section; its keys in any order, the table centred,
// and the file's failures told.

#include "support/LoaderFixture.h"
#include "views/HtmlViewer.h"
#include "views/SkHtmlGrid.h"

#include <QTextDocument>

namespace {

class HtmlGridTest : public LoaderFixture {
protected:
    void SetUp() override {
        start({});
        dir.write(QStringLiteral("tables/service.txt"),
                  Cp1251::encode(u"2#2\r\nУзел\r\nСрок\r\nГусеница\r\n500 км\r\n"));
    }
    TskHtmlGrid *grid(TSkStract *stract, const char *name = "grid") {
        return qobject_cast<TskHtmlGrid *>(stract->Objects.find(QString::fromLatin1(name)));
    }
};

TEST_F(HtmlGridTest, TheKeysInAnyOrderBuildOneTableAfterTheLastKey) {
    // "row" after "load" pads with cells of one space; the colours and
    // widths read later still reach the page, which is built once at the end.
    TSkStract *stract = load("[main]\ntype=form\n"
                             "[grid]\ntype=html_grid\nload=tables\\service.txt\nrow=3\n"
                             "width_one_row=100\nwidth_row=50\ncolor_even=#EEEEEE\ncolor_noteven=white\n"
                             "size_bordur=2\ncolor_line=0\n");
    ASSERT_TRUE(loaded);
    TskHtmlGrid *view = grid(stract);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->AutoRefresh);
    EXPECT_EQ(view->Grid.Lines,
              (QStringList{"<table width=\"200\" height=\"100%\" border=\"0\" cellpadding=\"5\" cellspacing=\"2\">",
                           "<tr>",
                           "<td Width=\"100\" bgcolor=\"white\">Узел</td>",
                           "<td Width=\"50\" bgcolor=\"#EEEEEE\">Срок</td>",
                           "<td Width=\"50\" bgcolor=\"white\"> </td>",
                           "</tr>",
                           "<tr>",
                           "<td bgcolor=\"white\">Гусеница</td>",
                           "<td bgcolor=\"#EEEEEE\">500 км</td>",
                           "<td bgcolor=\"white\"> </td>",
                           "</tr>",
                           "</table>"}));
    const QString shown = view->Viewer->document()->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Гусеница"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("500 км")));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(HtmlGridTest, ACentredTableSitsInAFullSizeTable) {
    TSkStract *stract = load("[main]\ntype=form\n[grid]\ntype=html_grid\ncenter=1\nload=tables\\service.txt\n");
    TskHtmlGrid *view = grid(stract);
    ASSERT_NE(view, nullptr);
    const QString html = view->Viewer->document()->toHtml();
    EXPECT_TRUE(view->Viewer->document()->toPlainText().contains(QStringLiteral("Срок")));
    // The outer table holds the grid's table: two tables in the document.
    EXPECT_EQ(html.count(QStringLiteral("<table")), 2) << html.toStdString();
}

TEST_F(HtmlGridTest, ABrokenOrMissingTableFileIsToldAndLeavesTheTableAsItWas) {
    dir.write(QStringLiteral("tables/bad.txt"), QByteArray("two#2\r\na\r\nb\r\nc\r\nd\r\n"));
    const struct {
        const char *what;
        const char *file;
        const char *message;  // what the message begins with
    } cases[] = {
        {"a first line that is no number", "tables\\bad.txt", "'two' is not a valid integer value"},
        {"a file that is not there", "tables\\none.txt", "Не найден файл"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        const QByteArray text = QByteArray("[main]\ntype=form\n[grid]\ntype=html_grid\nline=1\nrow=1\nload=") +
                                c.file + "\n";
        TSkStract *stract = load(text.constData());
        TskHtmlGrid *view = grid(stract);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Grid.RowCount(), 1);
        EXPECT_EQ(view->Grid.ColCount(), 1);
        ASSERT_FALSE(ui.messages.isEmpty());
        EXPECT_TRUE(ui.messages.join(QLatin1Char('|')).contains(QString::fromUtf8(c.message)))
            << ui.messages.join(QLatin1Char('|')).toStdString();
    }
}

}  // namespace
