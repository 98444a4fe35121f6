// The thesaurus window's find command on a small glossary: repeated finds
// walk the occurrences and wrap to the top, a miss keeps the selection, an
// empty field asks for text, the field gets the keyboard back, and words the
// thesaurus does not know are shown as they stand.

#include "controls/SkInputs.h"
#include "controls/SkLabel.h"
#include "support/LoaderFixture.h"
#include "views/HtmlViewer.h"
#include "views/SkHtml.h"
#include "windows/ThesaurusWindow.h"

#include <QTextCursor>

namespace {

// The edit box runs find_tez as its action, the label starts with a caption so a test can see it
// cleared, and the view loads glossary.htm from the test folder.
const char *kDescription =
    "[tesaurus]\n"
    "type=form\n"
    "width=400\n"
    "height=300\n"
    "[edit_find]\n"
    "type=edit_box\n"
    "width=200\n"
    "height=24\n"
    "action=find_tez\n"
    "[label_status]\n"
    "type=label\n"
    "top=30\n"
    "width=200\n"
    "height=20\n"
    "caption=старое\n"
    "[html_see]\n"
    "type=html\n"
    "top=60\n"
    "width=380\n"
    "height=200\n"
    "load=glossary.htm\n";

// "Гусеница" three times; "Склиз" once, in the middle.
const char *kGlossary =
    "<html><body><dl>"
    "<dt>Гусеница</dt><dd>лента с грунтозацепами.</dd>"
    "<dt>Склиз</dt><dd>полоз, по которому скользит гусеница.</dd>"
    "<dt>Натяжение</dt><dd>прогиб гусеницы под нагрузкой.</dd>"
    "</dl></body></html>";

// A selection as its start and text; start is -1 when nothing is selected, so two cursors without
// a selection compare equal wherever they are.
struct Selection {
    int start = -1;
    QString text;
    bool operator==(const Selection &) const = default;
};

class Thesaurus : public LoaderFixture {
protected:
    void SetUp() override {
        LoaderFixture::SetUp();
        form = std::make_unique<TfrmTesaurus>();
        window = static_cast<TfrmTesaurus *>(form.get());
        // The glossary is written before the structure is loaded, and the last assert checks that
        // the view really holds it.
        dir.write(QStringLiteral("glossary.htm"), Cp1251::encode(QString::fromUtf8(kGlossary)));
        stract = load(QStringLiteral("struct_tesaurus.txt"), kDescription);
        ASSERT_TRUE(loaded);
        // The window gets its structure before Activate runs.
        window->Stract = stract;
        stract->Activate();
        edit = qobject_cast<TSkEditBox *>(stract->GetControl(QStringLiteral("edit_find")));
        status = stract->Get<TSkLabel>(QStringLiteral("label_status"));
        view = qobject_cast<TSkHtml *>(stract->GetControl(QStringLiteral("html_see")));
        ASSERT_TRUE(edit && status && view);
        ASSERT_TRUE(view->Viewer->toPlainText().contains(QStringLiteral("Склиз")));
    }

    void find(const QString &query, const QString &action = QStringLiteral("find_tez")) {
        edit->setText(query);
        // The command is called directly with the action word, not through the edit box.
        ThesaurusCommand(*stract, RHelpAction{action});
    }
    Selection selection() const {
        const QTextCursor cursor = view->Viewer->textCursor();
        return {cursor.hasSelection() ? cursor.selectionStart() : -1, cursor.selectedText()};
    }

    TfrmTesaurus *window = nullptr;
    TSkStract *stract = nullptr;
    TSkEditBox *edit = nullptr;
    TSkLabel *status = nullptr;
    TSkHtml *view = nullptr;
};

TEST_F(Thesaurus, RepeatedFindsWalkTheOccurrencesAndWrapToTheTop) {
    // The view finds without regard to case, so the heading counts too.
    QList<int> starts;
    // Four finds over three occurrences: the fourth must land back on the first.
    for (int i = 0; i < 4; ++i) {
        find(QStringLiteral("гусениц"));
        const Selection now = selection();
        // Lowered because the first hit is the capitalised heading.
        EXPECT_EQ(now.text.toLower(), QStringLiteral("гусениц")) << i;
        EXPECT_EQ(status->text(), QString()) << i;
        starts.append(now.start);
    }
    EXPECT_LT(starts[0], starts[1]);
    EXPECT_LT(starts[1], starts[2]);
    EXPECT_EQ(starts[3], starts[0]) << "after the last occurrence the find starts from the top";
}

TEST_F(Thesaurus, EmptyFieldAndMissesKeepTheSelectionAndSaySo) {
    struct Case {
        const char *query;
        const char *status;
    };
    const Case cases[] = {
        {"", "Введите текст"},
        {"морошка", "Текст не найден"},
        // The field is taken as typed: a doubled space is not on the page.
        {"по  которому", "Текст не найден"},
    };
    for (const Case &c : cases) {
        // Each case first selects Склиз, so the miss that follows must leave that selection in
        // place.
        find(QStringLiteral("Склиз"));
        const Selection before = selection();
        ASSERT_EQ(before.text, QStringLiteral("Склиз"));
        find(QString::fromUtf8(c.query));
        EXPECT_EQ(status->text(), QString::fromUtf8(c.status)) << c.query;
        EXPECT_EQ(selection(), before) << c.query;
        // The next successful find clears the message again.
        find(QStringLiteral("полоз"));
        EXPECT_EQ(status->text(), QString()) << c.query;
        EXPECT_EQ(selection().text, QStringLiteral("полоз")) << c.query;
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'|').toStdString();
}

TEST_F(Thesaurus, ArgumentsAreIgnoredAndOtherWordsAreShownWhole) {
    // Text after * is ignored, and find_tez still finds the field's text.
    find(QStringLiteral("Натяжение"), QStringLiteral("find_tez*anything"));
    EXPECT_EQ(selection().text, QStringLiteral("Натяжение"));

    // A marker caption shows that the unknown word leaves the label untouched.
    status->setText(QStringLiteral("прежнее"));
    find(QStringLiteral("Склиз"), QStringLiteral("Go_Elsewhere*1//find_tez"));
    EXPECT_EQ(ui.messages, QStringList({QStringLiteral("Go_Elsewhere*1//find_tez")}));
    EXPECT_EQ(status->text(), QStringLiteral("прежнее")) << "an unknown word does not find";
    EXPECT_EQ(selection().text, QStringLiteral("Натяжение"));
}

TEST_F(Thesaurus, TheFindFieldHasTheKeyboardOnShowAndAfterEveryFind) {
    window->show();
    EXPECT_EQ(window->focusWidget(), edit) << "on show";
    for (const char *query : {"Склиз", "", "морошка"}) {
        // Focus is moved to the view before each find, so the find itself must hand it back to the
        // field.
        view->Viewer->setFocus();
        ASSERT_NE(window->focusWidget(), edit);
        find(QString::fromUtf8(query));
        EXPECT_EQ(window->focusWidget(), edit) << query;
    }
}

}  // namespace
