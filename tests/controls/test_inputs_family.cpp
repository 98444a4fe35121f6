// The input controls built from a structure file: their keys, what a click,
// a double click or Enter runs, "combo_load", the lookups and the state dump.

#include "controls/SkInputs.h"
#include "interpreter/ControlFamily.h"
#include "support/LoaderFixture.h"
#include "toolkit/Theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QMouseEvent>

namespace {

// The structure file used by every test: a form plus sections that each build one input control. A
// few are wrong on purpose: "nolink" links to an unknown name, which gives the one message at load
// time; "loose" links to a box that is not numeric; "chk_bad" lists an unknown control in
// enable_control.
const char *kInputs = R"([main]
type=form
width=500
height=400

[plain]
type=edit_box
left=10
top=10
width=80
height=22
action=test*enter*pressed
hint=Type here

[lower]
type=edit_box
only_number=1

[upper]
type=edit_box
only_number=true
min_link=lower

[loose]
type=edit_box
min_link=plain

[nolink]
type=edit_box
only_number=1
min_link=nosuch

[combo]
type=combo_box
action=test*combo*insert
load=lists\combo.txt
count_line=3
read_only=1
skin=ComboBlue

[combo2]
type=combo_box
action=TEST*appended

[chk]
type=check_box
action=test*chk
hint=Switch
check=1
enable_control=Lower;upper

[chk_named]
type=check_box
caption=Show pictures

[chk_bad]
type=check_box
action=test*bad
enable_control=nosuch;lower

[radio]
type=r_button
action=test*radio
hint=One

[radio_caption]
type=r_button
caption=Second
check=1

[spin]
type=spin_edit
min=1
max=10
hint=Count

[track]
type=track_bar
action=media_pos*player
skin=TrackDark*x.skin
hint=Position

[track_plain]
type=track_bar
skin=*

[progress]
type=progress_bar
hint=Busy

[list]
type=list_box
left=10
top=100
width=200
height=120
action=test*list
load=lists\list.txt
multiselect=1
skin=ListGrey
)";

class InputFamilyTest : public LoaderFixture {
protected:
    void SetUp() override {
        LoaderFixture::SetUp();
        // The list files are written before load(), because combo and list fill themselves from
        // them while the structure is built; the form is then shown so item rectangles and mouse
        // positions are real.
        dir.write(QStringLiteral("lists/combo.txt"), "First;v1\r\nSecond;v2\r\n");
        dir.write(QStringLiteral("lists/combo2.txt"), "Other;o1\r\n;skipped\r\nNo value\r\n");
        dir.write(QStringLiteral("lists/list.txt"), "Page one#;#p1.htm\r\nNo value\r\nPage three#;#p3.htm\r\n");
        sk = load(kInputs);
        ASSERT_TRUE(loaded);
        form->resize(500, 400);
        form->show();
    }
    template <typename T>
    T *control(const char *name) {
        // ReportErrors is turned off around the lookup so that fetching a control in a test adds
        // no report, and the earlier setting is put back afterwards.
        const bool saved = sk->ReportErrors;
        sk->ReportErrors = false;
        T *result = qobject_cast<T *>(sk->GetControl(QString::fromLatin1(name)));
        sk->ReportErrors = saved;
        return result;
    }
    // Tests clear both lists just before the step they check, so messages from loading or earlier
    // steps do not count.
    void clearMessages() {
        ui.messages.clear();
        ui.errors.clear();
    }
    // A matched press and release; the release matters, because the minimum check runs on key
    // release.
    static void press(QWidget *widget, int key, const QString &text) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(widget, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(widget, &up);
    }
    // The double click goes to the viewport, where the item view receives its mouse events, at a
    // point in viewport coordinates.
    static void doubleClick(TSkListBox *box, const QPoint &at) {
        QMouseEvent event(QEvent::MouseButtonDblClick, at, box->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box->viewport(), &event);
    }
    // Asks each control family's dump in turn and stops at the first one that returns true;
    // families with no dump are skipped, and an object that no family claims gives an empty JSON
    // object.
    static QJsonObject dumpOf(const QObject *object) {
        QJsonObject json;
        for (const ControlFamily &family : controlFamilies())
            if (family.dump && family.dump(object, json)) break;
        return json;
    }

    TSkStract *sk = nullptr;
};

TEST_F(InputFamilyTest, BuiltAsTheirOwnControlsWithTheirKeys) {
    // Loading reports exactly once: the unknown min_link target of "nolink".
    EXPECT_EQ(ui.messages, (QStringList{QStringLiteral("s.txt\r\nGetComponent. Не найден контрол: nosuch")}));

    auto *plain = control<TSkEditBox>("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Action, QStringLiteral("test*enter*pressed"));
    EXPECT_EQ(plain->toolTip(), QStringLiteral("Type here"));
    EXPECT_TRUE(plain->text().isEmpty());
    EXPECT_FALSE(plain->OnlyNumber);

    auto *lower = control<TSkEditBox>("lower");
    auto *upper = control<TSkEditBox>("upper");
    ASSERT_TRUE(lower && upper);
    EXPECT_TRUE(lower->OnlyNumber && upper->OnlyNumber);
    EXPECT_EQ(upper->MinLink, lower);
    EXPECT_EQ(control<TSkEditBox>("loose")->MinLink, nullptr);   // plain takes any text
    EXPECT_EQ(control<TSkEditBox>("nolink")->MinLink, nullptr);  // reported above

    auto *combo = control<TSkComboBox>("combo");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->SelectedValue(), QStringLiteral("v1"));
    EXPECT_EQ(combo->maxVisibleItems(), 3);
    EXPECT_TRUE(combo->ReadOnly);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(themeObject(combo), QStringLiteral("ComboBlue"));
    // combo2 has no read_only key, so it stays editable.
    EXPECT_TRUE(control<TSkComboBox>("combo2")->isEditable());

    auto *chk = control<TSkCheckBox>("chk");
    ASSERT_NE(chk, nullptr);
    EXPECT_EQ(chk->text(), QStringLiteral("chk"));  // the name, without a caption key
    EXPECT_TRUE(chk->isChecked());
    EXPECT_EQ(chk->toolTip(), QStringLiteral("Switch"));
    EXPECT_EQ(chk->EnableControls, (QStringList{"lower", "upper"}));
    EXPECT_EQ(control<TSkCheckBox>("chk_named")->text(), QStringLiteral("Show pictures"));
    EXPECT_FALSE(control<TSkCheckBox>("chk_named")->isChecked());

    auto *radio = control<TSkRadioButton>("radio");
    ASSERT_NE(radio, nullptr);
    EXPECT_TRUE(radio->text().isEmpty());
    EXPECT_EQ(radio->Action, QStringLiteral("test*radio"));
    EXPECT_EQ(radio->toolTip(), QStringLiteral("One"));
    EXPECT_EQ(control<TSkRadioButton>("radio_caption")->text(), QStringLiteral("Second"));
    EXPECT_TRUE(control<TSkRadioButton>("radio_caption")->isChecked());

    auto *spin = control<TSkSpinEdit>("spin");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->MinValue, 1);
    EXPECT_EQ(spin->MaxValue, 10);
    // The spin value starts at the minimum of 1, not at 0.
    EXPECT_EQ(spin->value(), 1);
    EXPECT_EQ(spin->toolTip(), QStringLiteral("Count"));

    auto *track = control<TSkTrackBar>("track");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->Action, QStringLiteral("media_pos*player"));
    EXPECT_EQ(themeObject(track), QStringLiteral("TrackDark"));
    EXPECT_EQ(track->toolTip(), QStringLiteral("Position"));
    // A skin of "*" leaves the theme object as "default".
    EXPECT_EQ(themeObject(control<TSkTrackBar>("track_plain")), QStringLiteral("default"));
    EXPECT_EQ(control<TSkProgressBar>("progress")->toolTip(), QStringLiteral("Busy"));

    auto *list = control<TSkListBox>("list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->ValueAt(2), QStringLiteral("p3.htm"));
    EXPECT_TRUE(list->MultiSelect());
    EXPECT_EQ(themeObject(list), QStringLiteral("ListGrey"));
    EXPECT_EQ(list->geometry(), QRect(10, 100, 200, 120));
}

TEST_F(InputFamilyTest, LookupsByType) {
    // Names match regardless of case ("COMBO"); asking for "plain" as a combo_box fails and is
    // reported through ui.errors, not ui.messages.
    EXPECT_NE(sk->GetComponent(QStringLiteral("COMBO"), QStringLiteral("combo_box")), nullptr);
    clearMessages();
    EXPECT_EQ(sk->GetComponent(QStringLiteral("plain"), QStringLiteral("combo_box")), nullptr);
    EXPECT_EQ(ui.errors, (QStringList{QStringLiteral("s.txt\r\nGetComponent. Не найден контрол: plain")}));

    clearMessages();
    // The first '*' field of the action is compared without regard to case; combo ("test*...") and
    // combo2 ("TEST*...") both start with it, and the test expects combo.
    EXPECT_EQ(FindComboByAction(*sk, QStringLiteral("Test")), control<TSkComboBox>("combo"));
    EXPECT_EQ(FindComboByAction(*sk, QStringLiteral("combo")), nullptr);  // a later field, not the word
    EXPECT_EQ(FindComboByAction(*sk, QStringLiteral("nothing")), nullptr);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(InputFamilyTest, EnterInAnEditBoxRunsItsAction) {
    auto *plain = control<TSkEditBox>("plain");
    clearMessages();
    // Typing a letter runs nothing; Return runs "test*enter*pressed", and ui.messages records the
    // text after "test*". The Return key itself is not added to the text.
    press(plain, Qt::Key_A, QStringLiteral("a"));
    EXPECT_TRUE(ui.messages.isEmpty());
    press(plain, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("enter*pressed")});
    EXPECT_EQ(plain->text(), QStringLiteral("a"));
}

TEST_F(InputFamilyTest, MinimumLinkFromTheStructureFile) {
    auto *lower = control<TSkEditBox>("lower");
    auto *upper = control<TSkEditBox>("upper");
    lower->setText(QStringLiteral("3"));
    // upper's min_link=lower: typing 5 into upper makes it lower's minimum, raising lower from 3,
    // and a 2 then typed into lower is put back to 5.
    press(upper, Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(lower->text(), QStringLiteral("5"));
    lower->selectAll();
    press(lower, Qt::Key_2, QStringLiteral("2"));
    EXPECT_EQ(lower->text(), QStringLiteral("5"));
}

TEST_F(InputFamilyTest, ComboChoiceRunsItsTemplateWithTheValue) {
    auto *combo = control<TSkComboBox>("combo");
    auto *combo2 = control<TSkComboBox>("combo2");
    combo2->AddItem(QStringLiteral("x"), QStringLiteral("xv"));
    // In a combo action, "insert" is replaced by the selected value ("test*combo*insert" with v2
    // gives "combo*v2"); with no "insert" the value is not added and the text ends in a bare '*'.
    // No selection (-1) runs nothing.
    const struct {
        const char *name;
        TSkComboBox *box;
        int index;
        QStringList shown;
    } cases[] = {
        {"value inserted", combo, 1, {"combo*v2"}},
        {"no appending without insert", combo2, 0, {"appended*"}},
        {"no item selected runs nothing", combo, -1, {}},
    };
    for (const auto &c : cases) {
        c.box->setCurrentIndex(c.index);
        clearMessages();
        sk->ControlClick(c.box);
        EXPECT_EQ(ui.messages, c.shown) << c.name;
    }
    // Selecting from the program runs nothing; the reader's choice does.
    clearMessages();
    // Setting the index from code runs nothing; a Down key, as the reader's choice, moves to item
    // 1 and runs the action with v2.
    combo->setCurrentIndex(0);
    EXPECT_TRUE(ui.messages.isEmpty());
    press(combo, Qt::Key_Down, QString());
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("combo*v2")});
}

TEST_F(InputFamilyTest, ComboLoadReplacesTheItemsAndSelectsTheFirst) {
    auto *combo = control<TSkComboBox>("combo");
    combo->setCurrentIndex(1);
    clearMessages();
    sk->RunActionText(QStringLiteral("combo_load*Combo*lists\\combo2.txt"));
    EXPECT_TRUE(ui.messages.isEmpty());  // loading runs no action
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("No value"));
    EXPECT_EQ(combo->Values, (QStringList{"o1", ""}));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->SelectedValue(), QStringLiteral("o1"));

    // With an unknown name, the not-found report appears and the action after "//" still runs.
    sk->RunActionText(QStringLiteral("combo_load*nosuch*lists\\combo2.txt//test*after*1"));
    EXPECT_EQ(ui.messages, (QStringList{QStringLiteral("s.txt\r\nGetComponent. Не найден контрол: nosuch"),
                                        QStringLiteral("after*1")}));
}

TEST_F(InputFamilyTest, CheckBoxSwitchesItsControlsBeforeItsAction) {
    auto *chk = control<TSkCheckBox>("chk");
    auto *lower = control<TSkEditBox>("lower");
    auto *upper = control<TSkEditBox>("upper");
    // What the controls look like when the action runs.
    QList<bool> seen;
    // The action is set to "probe", an action the stract does not know, so OnUnknownAction runs at
    // the point where the action runs and records the enabled state seen then. chk starts checked
    // (check=1), so the first click unchecks it and disables both controls.
    sk->OnUnknownAction = [&](const RHelpAction &) { seen << lower->isEnabled() << upper->isEnabled(); };
    chk->Action = QStringLiteral("probe");

    const struct {
        bool checked;
        bool enabled;
    } cases[] = {{false, false}, {true, true}};
    for (const auto &c : cases) {
        seen.clear();
        chk->click();  // the reader's click toggles, then runs the action
        EXPECT_EQ(chk->isChecked(), c.checked);
        EXPECT_EQ(lower->isEnabled(), c.enabled);
        EXPECT_EQ(upper->isEnabled(), c.enabled);
        EXPECT_EQ(seen, (QList<bool>{c.enabled, c.enabled}));
    }
}

TEST_F(InputFamilyTest, CheckBoxStateGoesIntoItsAction) {
    auto *chk = control<TSkCheckBox>("chk");
    const struct {
        const char *action;
        bool checked;
        const char *shown;
    } cases[] = {
        {"test*chk", true, "chk*1"},
        {"test*chk", false, "chk*0"},
        {"test*insert*state", true, "1*state"},
    };
    // A check box action without "insert" gets "*1" or "*0" appended; with "insert", the state
    // takes its place ("1*state").
    for (const auto &c : cases) {
        chk->Action = QString::fromLatin1(c.action);
        chk->setChecked(c.checked);
        clearMessages();
        sk->ControlClick(chk);
        EXPECT_EQ(ui.messages, QStringList{QString::fromLatin1(c.shown)}) << c.action;
    }
}

TEST_F(InputFamilyTest, CheckBoxBadNameIsReportedAndTheRestStillRuns) {
    auto *bad = control<TSkCheckBox>("chk_bad");
    auto *lower = control<TSkEditBox>("lower");
    clearMessages();
    // enable_control "nosuch;lower": the unknown name is reported by GetControl, then a report
    // naming chk_bad's enable_control key, then the action runs; lower is still switched with the
    // box.
    bad->click();  // becomes checked
    EXPECT_EQ(ui.messages, (QStringList{
                               QStringLiteral("s.txt\r\nGetControl. Не найден контрол: nosuch"),
                               QStringLiteral("s.txt\r\nПроверте параметр enable_control для чекьокса chk_bad"),
                               QStringLiteral("bad*1"),
                           }));
    EXPECT_TRUE(lower->isEnabled());
    bad->click();
    EXPECT_FALSE(lower->isEnabled());

    // With reports off only the action speaks.
    sk->ReportErrors = false;
    clearMessages();
    bad->click();
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("bad*1")});
}

TEST_F(InputFamilyTest, ListBoxDoubleClickRunsTheValue) {
    auto *list = control<TSkListBox>("list");
    // A double click appends the row's value after '*', or puts it in place of "insert"; a row
    // with an empty value, or no current row at all, runs nothing.
    const struct {
        const char *name;
        int row;
        const char *action;
        QStringList shown;
    } cases[] = {
        {"value appended", 0, "test*list", {"list*p1.htm"}},
        {"value inserted", 2, "test*insert*x", {"p3.htm*x"}},
        {"item without a value runs nothing", 1, "test*list", {}},
        {"no current item runs nothing", -1, "test*list", {}},
    };
    for (const auto &c : cases) {
        list->Action = QString::fromLatin1(c.action);
        list->setCurrentRow(c.row);
        clearMessages();
        const QPoint at = c.row >= 0 ? list->visualItemRect(list->item(c.row)).center() : QPoint(5, 110);
        doubleClick(list, at);
        EXPECT_EQ(ui.messages, c.shown) << c.name;
    }
}

TEST_F(InputFamilyTest, StateDump) {
    auto *combo = control<TSkComboBox>("combo");
    combo->setCurrentIndex(1);
    // Combo dump keys: selectedIndex, selectedValue and items as {caption, value} pairs.
    const QJsonObject comboJson = dumpOf(combo);
    EXPECT_EQ(comboJson["selectedIndex"].toInt(), 1);
    EXPECT_EQ(comboJson["selectedValue"].toString(), QStringLiteral("v2"));
    EXPECT_EQ(comboJson["items"].toArray().at(0).toObject(),
              (QJsonObject{{"caption", "First"}, {"value", "v1"}}));

    auto *list = control<TSkListBox>("list");
    list->setCurrentRow(2);
    const QJsonObject listJson = dumpOf(list);
    EXPECT_EQ(listJson["items"].toArray().size(), 3);
    EXPECT_EQ(listJson["items"].toArray().at(2).toObject()["value"].toString(), QStringLiteral("p3.htm"));
    // The list dump gives every item with its value, and "selected" as an array of the selected
    // row numbers.
    EXPECT_EQ(listJson["selected"].toArray(), QJsonArray{2});

    // Spin edits dump their limits as min and max; check boxes dump "checked".
    const QJsonObject spinJson = dumpOf(control<TSkSpinEdit>("spin"));
    EXPECT_EQ(spinJson["min"].toDouble(), 1);
    EXPECT_EQ(spinJson["max"].toDouble(), 10);
    EXPECT_EQ(dumpOf(control<TSkCheckBox>("chk"))["checked"].toBool(), true);
    EXPECT_TRUE(dumpOf(form.get()).isEmpty());  // not one of these controls
}

}  // namespace
