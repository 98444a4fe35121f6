// The input controls as the interpreter sees them: which type words build
// them, how their keys are read, what a click, a double click or a key on
// them runs, the "combo_load" command and what the state dump shows.

#include "base/TextUtils.h"
#include "controls/SkInputs.h"
#include "interpreter/ControlFamily.h"
#include "interpreter/KeyValues.h"
#include "interpreter/SkStract.h"
#include "language/Arguments.h"

#include <QJsonArray>

namespace {

// The type words of this family. setKey checks each word against the control's class, and create
// builds a different class for each word.
const QString kEditBox = QStringLiteral("edit_box");
const QString kComboBox = QStringLiteral("combo_box");
const QString kCheckBox = QStringLiteral("check_box");
const QString kRadioButton = QStringLiteral("r_button");
const QString kSpinEdit = QStringLiteral("spin_edit");
const QString kTrackBar = QStringLiteral("track_bar");
const QString kProgressBar = QStringLiteral("progress_bar");
const QString kListBox = QStringLiteral("list_box");

// --- building -----------------------------------------------------------------

QWidget *create(TSkStract &sk, const QString &type, QWidget *container) {
    // Each handler below captures the interpreter, and its connection takes the interpreter as
    // context object, so the handler is dropped together with the interpreter or the control.
    TSkStract *interpreter = &sk;
    // Pressing a key in the edit box goes to the interpreter, which may then call keyDown below.
    if (type == kEditBox) {
        auto *box = new TSkEditBox(container);
        // The box starts out empty.
        box->clear();
        QObject::connect(box, &TSkEditBox::keyDown, interpreter,
                         [interpreter, box](int key) { interpreter->ControlKeyDown(box, key); });
        return box;
    }
    if (type == kCheckBox) {
        auto *box = new TSkCheckBox(container);
        // The caption is the object's name until a "caption" key says
        // otherwise; the builder names the control right after creating it.
        QObject::connect(box, &QObject::objectNameChanged, box, [box](const QString &name) { box->setText(name); },
                         Qt::SingleShotConnection);
        // clicked, not toggled: a "check" key or a program setting the state
        // runs nothing, as only the reader's click should.
        QObject::connect(box, &QAbstractButton::clicked, interpreter,
                         [interpreter, box] { interpreter->ControlClick(box); });
        // A check box's action runs through click below, which first updates the controls the box
        // names.
        return box;
    }
    if (type == kRadioButton) {
        auto *button = new TSkRadioButton(container);
        // A radio button starts with no caption until a "caption" key sets one.
        button->setText(QString());
        return button;
    }
    if (type == kComboBox) {
        auto *box = new TSkComboBox(container);
        // The combo box is given the interpreter's resources, which its item loading can draw on.
        box->Resources = sk.Resources;
        // The reader's choice only: loading or selecting from the program runs nothing.
        QObject::connect(box, &QComboBox::activated, interpreter,
                         [interpreter, box] { interpreter->ControlClick(box); });
        return box;
    }
    if (type == kListBox) {
        // Only the list box waits for keysApplied to wire its double click.
        auto *box = new TSkListBox(container);  // its double click is wired after the keys
        box->Resources = sk.Resources;
        return box;
    }
    if (type == kSpinEdit) return new TSkSpinEdit(container);
    if (type == kTrackBar) return new TSkTrackBar(container);
    if (type == kProgressBar) return new TSkProgressBar(container);
    // A word this family does not know builds nothing.
    return nullptr;
}

// Runs once a control's keys have been applied; only a list box has work here, connecting its
// double click to the interpreter's click handling.
void keysApplied(TSkStract &sk, QObject *control, const QString &type) {
    if (type != kListBox) return;
    if (auto *box = qobject_cast<TSkListBox *>(control)) {
        TSkStract *interpreter = &sk;
        QObject::connect(box, &TSkListBox::doubleClicked, interpreter,
                         [interpreter, box] { interpreter->ControlClick(box); });
    }
}

// --- keys -----------------------------------------------------------------------

bool editBoxKey(TSkStract &sk, TSkEditBox *box, const QString &key, const QString &value) {
    // A "min_link" name that finds no edit box passes a null pointer to SetMinLink.
    if (key == QLatin1String("action")) box->Action = value;
    else if (key == QLatin1String("hint")) box->setToolTip(value);
    else if (key == QLatin1String("only_number")) box->SetOnlyNumber(TextToBool(value, false));
    else if (key == QLatin1String("min_link")) box->SetMinLink(qobject_cast<TSkEditBox *>(sk.GetComponent(value, kEditBox)));
    else return false;
    return true;
}

// Applies one combo box key, returning false for a key that is not its own.
bool comboBoxKey(TSkStract &sk, TSkComboBox *box, const QString &key, const QString &value) {
    if (key == QLatin1String("action")) {
        box->Action = value;
    } else if (key == QLatin1String("count_line")) {
        const int rows = TextToInt(value);
        // A negative "count_line" is ignored and the number of visible rows stays as it was.
        if (rows >= 0) box->setMaxVisibleItems(rows);
    } else if (key == QLatin1String("load")) {
        // The first loaded item is selected at once; it is not the reader's choice, so activated
        // does not fire and no action runs.
        box->LoadItems(value);
        box->setCurrentIndex(0);
    } else if (key == QLatin1String("read_only")) {
        box->SetReadOnly(TextToBool(value, false));
    } else if (key == QLatin1String("skin")) {
        // As for buttons: the style object, and the skin file, which the
        // first control to name it draws from.
        ApplySkinValue(sk, box, value);
    } else {
        // Any other key is left for the caller to treat as unknown.
        return false;
    }
    return true;
}

// The "check" key sets the state silently: create connects clicked, not toggled, so no action runs
// and the named controls are not updated.
bool checkBoxKey(TSkCheckBox *box, const QString &key, const QString &value) {
    if (key == QLatin1String("action")) box->Action = value;
    else if (key == QLatin1String("hint")) box->setToolTip(value);
    else if (key == QLatin1String("caption")) box->setText(value);
    else if (key == QLatin1String("check")) box->setChecked(TextToBool(value, false));
    else if (key == QLatin1String("enable_control")) box->SetEnableList(value);
    else return false;
    return true;
}

// Like the check box but with no "enable_control" key.
bool radioButtonKey(TSkRadioButton *button, const QString &key, const QString &value) {
    if (key == QLatin1String("action")) button->Action = value;
    else if (key == QLatin1String("hint")) button->setToolTip(value);
    else if (key == QLatin1String("caption")) button->setText(value);
    else if (key == QLatin1String("check")) button->setChecked(TextToBool(value, false));
    else return false;
    return true;
}

// A spin edit has no action, so it takes only its hint and its bounds.
bool spinEditKey(TSkSpinEdit *spin, const QString &key, const QString &value) {
    if (key == QLatin1String("hint")) spin->setToolTip(value);
    else if (key == QLatin1String("max")) spin->SetMax(TextToInt(value));
    else if (key == QLatin1String("min")) spin->SetMin(TextToInt(value));
    else return false;
    return true;
}

// The "skin" key gives the track bar a style object only, with no skin file.
bool trackBarKey(TSkTrackBar *bar, const QString &key, const QString &value) {
    if (key == QLatin1String("action")) bar->Action = value;
    else if (key == QLatin1String("hint")) bar->setToolTip(value);
    else if (key == QLatin1String("skin")) ApplyStyleObject(bar, value);
    else return false;
    return true;
}

// The "load" key fills the list but selects nothing, unlike the combo box.
bool listBoxKey(TSkListBox *box, const QString &key, const QString &value) {
    if (key == QLatin1String("action")) box->Action = value;
    else if (key == QLatin1String("load")) box->LoadItems(value);
    else if (key == QLatin1String("multiselect")) box->SetMultiSelect(TextToBool(value, false));
    else if (key == QLatin1String("skin")) ApplyStyleObject(box, value);
    else return false;
    return true;
}

// Dispatches by both the control's class and its type word; a mismatch between the two falls
// through every case and the key is reported as not handled.
bool setKey(TSkStract &sk, QObject *control, const QString &type, const QString &key, const QString &value) {
    if (auto *box = qobject_cast<TSkEditBox *>(control); box && type == kEditBox) return editBoxKey(sk, box, key, value);
    if (auto *box = qobject_cast<TSkComboBox *>(control); box && type == kComboBox) return comboBoxKey(sk, box, key, value);
    if (auto *box = qobject_cast<TSkCheckBox *>(control); box && type == kCheckBox) return checkBoxKey(box, key, value);
    if (auto *button = qobject_cast<TSkRadioButton *>(control); button && type == kRadioButton)
        return radioButtonKey(button, key, value);
    if (auto *spin = qobject_cast<TSkSpinEdit *>(control); spin && type == kSpinEdit) return spinEditKey(spin, key, value);
    if (auto *bar = qobject_cast<TSkTrackBar *>(control); bar && type == kTrackBar) return trackBarKey(bar, key, value);
    if (auto *bar = qobject_cast<TSkProgressBar *>(control); bar && type == kProgressBar) {
        // A progress bar has a single key of its own, "hint"; every other key returns false.
        if (key != QLatin1String("hint")) return false;
        bar->setToolTip(value);
        return true;
    }
    if (auto *box = qobject_cast<TSkListBox *>(control); box && type == kListBox) return listBoxKey(box, key, value);
    // A control of another family, or a type word not listed here, ends here.
    return false;
}

// --- clicks and keys ---------------------------------------------------------------

// Every control the check box names follows its check mark before its own
// action runs. A name that finds nothing is reported after the lookup's own
// report, and the other names are still served.
void enableNamedControls(TSkStract &sk, TSkCheckBox *box) {
    // The check state is read once before the lookups, so every named control gets the same state.
    const bool checked = box->isChecked();
    // A lookup can end with the check box deleted; the QPointer tells the loop to stop before it
    // touches the box again.
    const QPointer<TSkCheckBox> alive(box);
    // Iterates over a copy of the names, so a change to EnableControls during a lookup does not
    // disturb the loop.
    for (const QString &name : QStringList(box->EnableControls)) {
        QObject *control = sk.GetControl(name);
        if (!alive) return;
        // A widget is enabled or disabled directly; a non-widget object that has an "enabled"
        // property gets that property set; any other non-null object is left as it is.
        if (auto *widget = qobject_cast<QWidget *>(control)) {
            widget->setEnabled(checked);
        } else if (control && control->metaObject()->indexOfProperty("enabled") >= 0) {
            control->setProperty("enabled", checked);  // menu items
        } else if (!control) {
            // The report names the check box by its object name.
            sk.ReportError(QStringLiteral("Проверте параметр enable_control для чекьокса ") + box->objectName());
        }
    }
}

// Fills in the action text a click on the control runs and returns true when the control belongs
// to this family; controls without a click action still return true with the text left untouched.
bool click(TSkStract &sk, QObject *control, RHelpAction &action) {
    if (auto *box = qobject_cast<TSkComboBox *>(control)) {
        // With no item chosen, index -1, the action text is left unset and nothing runs.
        if (box->currentIndex() >= 0) action.Text = InsertValue(box->Action, box->SelectedValue(), false);
        return true;
    }
    if (auto *box = qobject_cast<TSkListBox *>(control)) {
        const int index = box->currentRow();
        // The row must be in range and its value non-empty before the value is put into the
        // action; otherwise no action text is set.
        if (index >= 0 && index < box->count()) {
            const QString value = box->ValueAt(index);
            if (!value.isEmpty()) action.Text = InsertValue(box->Action, value, true);
        }
        return true;
    }
    if (auto *box = qobject_cast<TSkCheckBox *>(control)) {
        const QPointer<TSkCheckBox> alive(box);
        enableNamedControls(sk, box);
        // The inserted value is "1" when checked and "0" when not, read after the named controls
        // have been updated; if the box was deleted during that, no action text is set.
        if (alive) action.Text = InsertValue(box->Action, box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), true);
        return true;
    }
    // Family members without a click action still count as handled, with no action text.
    return qobject_cast<TSkEditBox *>(control) || qobject_cast<TSkRadioButton *>(control) ||
           qobject_cast<TSkSpinEdit *>(control) || qobject_cast<TSkTrackBar *>(control) ||
           qobject_cast<TSkProgressBar *>(control);
}

// Only an edit box answers key presses: a key code of 13 makes its action the text to run, and
// every other key is accepted without any action.
bool keyDown(TSkStract &, QObject *control, int key, RHelpAction &action) {
    auto *box = qobject_cast<TSkEditBox *>(control);
    if (!box) return false;
    if (key == 13) action.Text = box->Action;
    return true;
}

// --- the state dump -------------------------------------------------------------------

QJsonArray itemsJson(const QStringList &captions, const std::function<QString(int)> &valueAt) {
    // Pairs each caption with the value valueAt gives for its index, one object per caption.
    QJsonArray items;
    for (int i = 0; i < captions.size(); ++i) items.append(QJsonObject{{"caption", captions.at(i)}, {"value", valueAt(i)}});
    return items;
}

// Writes the state of whichever input class the control is; false means the control is not one of
// this family's.
bool dump(const QObject *control, QJsonObject &json) {
    if (auto *box = qobject_cast<const TSkEditBox *>(control)) {
        json["action"] = box->Action;
        json["onlyNumber"] = box->OnlyNumber;
        json["minValue"] = box->MinValue;
        json["minLink"] = box->MinLink ? box->MinLink->objectName() : QString();
        json["number"] = box->GetNumber();
    } else if (auto *box = qobject_cast<const TSkComboBox *>(control)) {
        QStringList captions;
        for (int i = 0; i < box->count(); ++i) captions << box->itemText(i);
        json["action"] = box->Action;
        // A combo box with fewer values than items gives the remaining items an empty value.
        json["items"] = itemsJson(captions, [box](int i) { return i < box->Values.size() ? box->Values.at(i) : QString(); });
        json["selectedIndex"] = box->currentIndex();
        json["selectedValue"] = box->SelectedValue();
        json["text"] = box->currentText();
        json["readOnly"] = box->ReadOnly;
        json["countLine"] = box->maxVisibleItems();
    } else if (auto *box = qobject_cast<const TSkCheckBox *>(control)) {
        json["action"] = box->Action;
        json["checked"] = box->isChecked();
        json["enableControls"] = QJsonArray::fromStringList(box->EnableControls);
    } else if (auto *button = qobject_cast<const TSkRadioButton *>(control)) {
        json["action"] = button->Action;
        json["checked"] = button->isChecked();
    } else if (auto *spin = qobject_cast<const TSkSpinEdit *>(control)) {
        json["value"] = spin->value();
        json["min"] = spin->MinValue;
        json["max"] = spin->MaxValue;
    } else if (auto *bar = qobject_cast<const TSkTrackBar *>(control)) {
        json["action"] = bar->Action;
        json["position"] = bar->value();
        json["min"] = bar->minimum();
        json["max"] = bar->maximum();
    } else if (auto *bar = qobject_cast<const TSkProgressBar *>(control)) {
        json["position"] = bar->value();
        json["min"] = bar->minimum();
        json["max"] = bar->maximum();
    } else if (auto *box = qobject_cast<const TSkListBox *>(control)) {
        QStringList captions;
        QJsonArray selected;
        for (int i = 0; i < box->count(); ++i) {
            // The selected array lists the indices of every selected row, which can be several
            // rows when the box is multi-select.
            captions << box->item(i)->text();
            if (box->item(i)->isSelected()) selected.append(i);
        }
        json["action"] = box->Action;
        json["items"] = itemsJson(captions, [box](int i) { return box->ValueAt(i); });
        json["selectedIndex"] = box->currentRow();
        json["selected"] = selected;
        json["multiSelect"] = box->MultiSelect();
    } else {
        return false;
    }
    return true;
}

// --- commands ---------------------------------------------------------------------------

void comboLoad(CommandCall &call) {
    // The first argument names the combo box and the second is what LoadItems receives; a name
    // that finds no combo box does nothing.
    auto *box = qobject_cast<TSkComboBox *>(call.sk.GetComponent(call.a1, kComboBox));
    if (!box) return;
    box->LoadItems(call.a2);
    // Setting the index to -1 first makes the move to 0 a real change, so currentIndexChanged
    // fires even if item 0 was selected already; an empty list leaves the index at -1.
    box->setCurrentIndex(-1);
    box->setCurrentIndex(0);
}

}  // namespace

// Returns the first combo box, in Objects order, whose action up to its first '*' matches the word
// by sameText; an action with no '*' is compared whole. An action "goto*x" matches the word
// "goto"; with no match the result is null.
TSkComboBox *FindComboByAction(const TSkStract &sk, const QString &word) {
    for (TSkComboBox *box : sk.Objects.all<TSkComboBox>()) {
        const qsizetype star = box->Action.indexOf(u'*');
        if (sameText(star < 0 ? box->Action : box->Action.left(star), word)) return box;
    }
    return nullptr;
}

void registerInputFamily() {
    ControlFamily family;
    family.name = QStringLiteral("inputs");
    family.types = {kEditBox, kComboBox, kCheckBox, kRadioButton, kSpinEdit, kTrackBar, kProgressBar, kListBox};
    // Only the track bar and the list box are listed in defaultStyled.
    family.defaultStyled = {kTrackBar, kListBox};
    family.create = create;
    family.setKey = setKey;
    family.keysApplied = keysApplied;
    family.click = click;
    family.keyDown = keyDown;
    family.dump = dump;
    RegisterControlFamily(family);
    // The "combo_load" command loads new items into a named combo box, see comboLoad.
    RegisterCommand(QStringLiteral("combo_load"), comboLoad);
}
