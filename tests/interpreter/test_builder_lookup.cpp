// Building each type word, the wiring of user events, lookups by name, and
// the handlers that keep a page laid out.

#include "support/LoaderFixture.h"

#include "controls/Placeholder.h"
#include "controls/SkButtons.h"
#include "controls/SkLabel.h"
#include "controls/SkPanels.h"
#include "controls/SkSplitter.h"
#include "interpreter/SkPopMenu.h"
#include "toolkit/Theme.h"

namespace {

using Builder = LoaderFixture;

// One row per type word: the word used as a section's type, the class name the built widget
// reports, whether it takes the "default" theme style, and whether MakeObject accepts it as the
// parent of a new object.
struct TypeCase {
    const char *type;
    const char *className;
    bool defaultStyle;
    bool container;
};

// One object of each type word is built inside a 400 by 300 panel, then each widget's class, name,
// parent, geometry, recorded word, style and type list are checked.
TEST_F(Builder, EveryTypeWordBuildsItsClassWithNameParentAndGeometry) {
    const QList<TypeCase> cases = {
        {"button", "TSkButton", true, false},         {"sp_button", "TSkSpeedButton", true, false},
        {"panel", "TSkPanel", true, true},            {"parent_panel", "TParentPanel", false, true},
        {"split", "TSkSplitter", true, false},        {"label", "TSkLabel", true, false},
        {"scroll_box", "TSkScrollBox", true, true},   {"html", "TSkHtml", false, false},
        {"tree", "TSkTree", true, false},             {"tree_ex", "TSkTreeEx", false, false},
        {"list_box", "TSkListBox", true, false},      {"edit_box", "TSkEditBox", false, false},
        {"check_box", "TSkCheckBox", false, false},   {"r_button", "TSkRadioButton", false, false},
        {"progress_bar", "TSkProgressBar", false, false}, {"combo_box", "TSkComboBox", false, false},
        {"spin_edit", "TSkSpinEdit", false, false},   {"track_bar", "TSkTrackBar", true, false},
        // Not built yet: they stand in with their own type word.
        {"flash", "TSkPlaceholder", false, true},     {"media", "TSkPlaceholder", false, false},
        {"image", "TSkPlaceholder", false, false},    {"gif", "TSkPlaceholder", false, false},
        {"list_img", "TSkPlaceholder", false, false}, {"pic", "TSkPlaceholder", false, false},
        {"grid", "TSkGrid", false, false},     {"html_grid", "TskHtmlGrid", false, false},
        {"diagram", "TskDiagram", false, false},
    };
    // Each case adds a section "o_<word>" with the type in capitals, e.g. "type=BUTTON", so the
    // checks below also show that type words match regardless of case and come back from typeOf in
    // lower case.
    QByteArray text = "[main]\ntype=form\n[holder]\ntype=panel\nwidth=400\nheight=300\n";
    for (const TypeCase &c : cases)
        text += "[o_" + QByteArray(c.type) + "]\ntype=" + QByteArray(c.type).toUpper() +
                "\nmaster=holder\nleft=5\ntop=6\nwidth=70\nheight=20\n";
    TSkStract *s = load(text.constData());
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").toStdString();
    QObject *holder = s->GetControl(QStringLiteral("holder"));
    for (const TypeCase &c : cases) {
        const QString name = QStringLiteral("o_") + QString::fromLatin1(c.type);
        auto *widget = qobject_cast<QWidget *>(s->GetControl(name));
        ASSERT_NE(widget, nullptr) << c.type;
        EXPECT_STREQ(widget->metaObject()->className(), c.className) << c.type;
        EXPECT_EQ(widget->objectName(), name);
        EXPECT_EQ(widget->parent(), holder) << c.type;
        // A splitter is aligned to the left unless a key says otherwise.
        if (qstrcmp(c.type, "split") != 0) {
            EXPECT_EQ(widget->geometry(), QRect(5, 6, 70, 20)) << c.type;
        }
        EXPECT_EQ(TSkStract::typeOf(widget), QString::fromLatin1(c.type));
        EXPECT_EQ(themeObject(widget) == QLatin1String("default"), c.defaultStyle) << c.type;
        EXPECT_TRUE(s->Objects.ofType(QString::fromLatin1(c.type)).contains(widget)) << c.type;
        // Placeholders all report the class TSkPlaceholder, so only typeWord tells a "flash" from
        // a "gif".
        if (auto *placeholder = qobject_cast<TSkPlaceholder *>(widget)) {
            EXPECT_EQ(placeholder->typeWord(), QString::fromLatin1(c.type));
        }
        // Only containers hand themselves back for their children.
        s->ReportErrors = false;
        // Asks for a child "probe" of the same type under the widget: of the rows above, only
        // panel, parent_panel, scroll_box and flash give a non-null result.
        EXPECT_EQ(s->MakeObject(widget, QStringLiteral("probe"), QString::fromLatin1(c.type)) != nullptr, c.container)
            << c.type;
        s->ReportErrors = true;
    }
}

TEST_F(Builder, LookupsIgnoreCaseAndReportWhatTheyMiss) {
    TSkStract *s = load(
        "[main]\ntype=form\n[html_see]\ntype=html\n[sb]\ntype=sp_button\n[b]\ntype=button\n[pm]\ntype=pop_menu\n");
    // The html section comes second in the file, after the form, so Objects holds it at index 1.
    EXPECT_EQ(s->GetControl(QStringLiteral("HTML_SEE")), s->Objects.at(1));
    EXPECT_NE(s->Get<TSkSpeedButton>(QStringLiteral("SB")), nullptr);
    EXPECT_NE(s->Get<TSkButton>(QStringLiteral("b")), nullptr);
    EXPECT_NE(s->Get<TSkPopMenu>(QStringLiteral("Pm")), nullptr);
    EXPECT_TRUE(ui.errors.isEmpty());

    // A failing lookup and the exact error it must record: the file name, a CRLF, then the method
    // that failed and the name it missed.
    struct Miss {
        std::function<QObject *()> lookup;
        QString error;
    };
    // A name that exists under another class fails like an unknown one and is reported as
    // GetComponent: "sb" is a speed button, not a TSkButton, and "b" is neither panel nor label;
    // only GetControl reports under its own name.
    const QList<Miss> misses = {
        {[&] { return s->Get<TSkButton>(QStringLiteral("sb")); }, QStringLiteral("s.txt\r\nGetComponent. Не найден контрол: sb")},
        {[&] { return s->Get<TSkPanel>(QStringLiteral("b")); }, QStringLiteral("s.txt\r\nGetComponent. Не найден контрол: b")},
        {[&] { return s->GetComponent(QStringLiteral("b"), QStringLiteral("label")); },
         QStringLiteral("s.txt\r\nGetComponent. Не найден контрол: b")},
        {[&] { return s->GetControl(QStringLiteral("nothing")); },
         QStringLiteral("s.txt\r\nGetControl. Не найден контрол: nothing")},
    };
    for (const Miss &m : misses) {
        ui.errors.clear();
        EXPECT_EQ(m.lookup(), nullptr) << m.error.toStdString();
        EXPECT_EQ(ui.errors, QStringList{m.error});
    }
}

// A speed button is found when its action word equals the word and, if a rest is given, its rest
// equals that rest, both regardless of case; an empty rest matches any rest, and "other" is never
// found as it is a plain button.
TEST_F(Builder, FindSpButtonByActionMatchesWordAndRest) {
    TSkStract *s = load(
        "[main]\ntype=form\n[plain]\ntype=sp_button\naction=go_find\n"
        "[back]\ntype=sp_button\naction=HTML_BACK*html_see\n[other]\ntype=button\naction=html_fwd\n");
    struct Case {
        const char *word, *rest, *found;
    };
    for (const Case c : {Case{"html_back", "", "back"}, Case{"html_back", "HTML_SEE", "back"},
                         Case{"html_back", "x", nullptr}, Case{"go_find", "", "plain"},
                         Case{"go_find", "x", nullptr}, Case{"html_fwd", "", nullptr}}) {
        TSkSpeedButton *button = FindSpButtonByAction(*s, QString::fromLatin1(c.word), QString::fromLatin1(c.rest));
        EXPECT_EQ(button ? button->objectName() : QString(), QString::fromLatin1(c.found ? c.found : ""))
            << c.word << " / " << c.rest;
    }
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(Builder, ClicksRunTheControlsActionTexts) {
    // Each control kind's action hides one label: the button t1, the speed button t2, the menu
    // item t3 and the panel, on a double click, t4.
    TSkStract *s = load(
        "[main]\ntype=form\n[pm]\ntype=pop_menu\ncaption=One\naction=visible*t3*0\n"
        "[t1]\ntype=label\n[t2]\ntype=label\n[t3]\ntype=label\n[t4]\ntype=label\n"
        "[b]\ntype=button\naction=visible*t1*0\n[sb]\ntype=sp_button\naction=visible*t2*0\n"
        "[p]\ntype=panel\naction=visible*t4*0\n");
    ASSERT_TRUE(loaded);
    s->Get<TSkButton>(QStringLiteral("b"))->click();
    s->Get<TSkSpeedButton>(QStringLiteral("sb"))->click();
    TSkPopMenu *menu = s->Get<TSkPopMenu>(QStringLiteral("pm"));
    ASSERT_NE(menu, nullptr);
    ASSERT_GE(menu->ItemCount(), 1);
    emit menu->itemChosen(menu->ItemAt(0));
    emit s->Get<TSkPanel>(QStringLiteral("p"))->doubleClicked();
    for (const char *name : {"t1", "t2", "t3", "t4"})
        EXPECT_TRUE(qobject_cast<QWidget *>(s->GetControl(QString::fromLatin1(name)))->isHidden()) << name;
}

// Both files load onto the fixture's one form, each on its own page, and Activate turns the form
// to the page of the interpreter it is called on.
TEST_F(Builder, ActivateHandsTheFormToTheInterpreterAndItsPage) {
    TSkStract *first = load(QStringLiteral("a.txt"), "[main]\ntype=form\n[only_a]\ntype=label\n");
    TSkStract *second = load(QStringLiteral("b.txt"), "[main]\ntype=form\n[only_b]\ntype=label\n");
    first->Activate();
    EXPECT_EQ(form->currentPage(), first->PageIndex);
    second->Activate();
    EXPECT_EQ(form->currentPage(), second->PageIndex);
    // The form hands the action to the last activated interpreter: "only_b" exists in b.txt alone,
    // so only that interpreter could hide it.
    form->OnAction(RHelpAction{QStringLiteral("visible*only_b*0")});
    EXPECT_TRUE(qobject_cast<QWidget *>(second->GetControl(QStringLiteral("only_b")))->isHidden());
    EXPECT_TRUE(ui.errors.isEmpty()) << ui.errors.join(" | ").toStdString();
}

TEST_F(Builder, MaximizedStateSwapsItsSpeedButtons) {
    // The form's but_max key names the button shown when maximized and the one shown otherwise;
    // the second but_max line is not expected to take effect.
    TSkStract *s = load(
        "[main]\ntype=form\nbut_max=restore*maxi\nbut_max=ignored*ignored\n"
        "[restore]\ntype=sp_button\n[maxi]\ntype=sp_button\n");
    // An unknown name appended to MaxShowButtons must be passed over without a message, and
    // ReportErrors must read true again afterwards.
    form->MaxShowButtons += QStringLiteral("missing;");
    for (const bool maximized : {true, false}) {
        s->UpdateMaxButtons(maximized);
        EXPECT_EQ(s->Get<TSkSpeedButton>(QStringLiteral("restore"))->isHidden(), !maximized);
        EXPECT_EQ(s->Get<TSkSpeedButton>(QStringLiteral("maxi"))->isHidden(), maximized);
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").toStdString();
    EXPECT_TRUE(s->ReportErrors);
}

TEST_F(Builder, PercentSizesFollowTheParentButNotAParentBelowOneHundredPixels) {
    TSkStract *s = load(
        "[main]\ntype=form\n[wide]\ntype=panel\nwidth=400\nheight=200\n[narrow]\ntype=panel\nwidth=50\nheight=50\n"
        "[in_wide]\ntype=parent_panel\nmaster=wide\n[in_narrow]\ntype=parent_panel\nmaster=narrow\n");
    TParentPanel *inWide = s->Get<TParentPanel>(QStringLiteral("in_wide"));
    TParentPanel *inNarrow = s->Get<TParentPanel>(QStringLiteral("in_narrow"));
    ASSERT_TRUE(inWide && inNarrow);
    inWide->resize(100, 150);
    inWide->WidthPercent = 10;
    inWide->HeightPercent = 0;  // sized in pixels: stays so
    inNarrow->resize(40, 40);
    inNarrow->WidthPercent = 30;
    inNarrow->HeightPercent = 20;
    // Worked numbers: in_wide is 100 pixels wide in a 400-pixel parent, so its width becomes 25
    // percent, and a height percent of 0 means pixels and stays 0; in_narrow's parent is 50
    // pixels, below 100, so 30 and 20 are kept though 40 of 50 would give 80.
    s->StorePercentSizes();
    EXPECT_EQ(inWide->WidthPercent, 25);
    EXPECT_EQ(inWide->HeightPercent, 0);
    EXPECT_EQ(inNarrow->WidthPercent, 30);
    EXPECT_EQ(inNarrow->HeightPercent, 20);
    form->resumeFramePaint();
}

}  // namespace
