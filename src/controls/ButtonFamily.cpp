// Push buttons and speed buttons as the interpreter sees them: their keys,
// the record a click runs (with the button's place, so a menu it opens
// drops below it), their commands and what the state dump shows.

#include "base/Align.h"
#include "base/TextUtils.h"
#include "controls/SkButtons.h"
#include "interpreter/ControlFamily.h"
#include "interpreter/KeyValues.h"
#include "interpreter/SkPopMenu.h"
#include "interpreter/SkStract.h"

namespace {

// Creates one of the two button types of this family and gives nullptr for any other type word.
// The interpreter is the connection's context, so clicks reach ControlClick only while both the
// interpreter and the button exist.
QWidget *create(TSkStract &sk, const QString &type, QWidget *container) {
    TSkStract *interpreter = &sk;
    QAbstractButton *button = nullptr;
    if (type == TSkButton::TypeWord) button = new TSkButton(container);
    else if (type == TSkSpeedButton::TypeWord) button = new TSkSpeedButton(container);
    if (button)
        QObject::connect(button, &QAbstractButton::clicked, interpreter,
                         [interpreter, button] { interpreter->ControlClick(button); });
    return button;
}

// Returns false for a key that plain buttons do not know, so setKey can pass that on. An
// unreadable transparent counts as true and an unreadable word_wrap as false.
bool buttonKey(TSkStract &sk, TSkButton *button, const QString &key, const QString &value) {
    if (key == QLatin1String("text_align")) button->setAlignment(TextToAlignment(value));
    else if (key == QLatin1String("transparent")) button->Transparent = TextToBool(value, true);
    else if (key == QLatin1String("word_wrap")) button->setWordWrap(TextToBool(value, false));
    else if (key == QLatin1String("action")) button->Action = value;
    else if (key == QLatin1String("caption")) button->setText(value);
    else if (key == QLatin1String("hint")) button->setToolTip(value);
    else if (key == QLatin1String("font")) ApplyFontText(button, value);
    else if (key == QLatin1String("skin")) ApplySkinValue(sk, button, value);
    else return false;
    return true;
}

// Speed buttons take a different key set from plain buttons: no text_align or word_wrap, but
// group, down, menu and tree links. group goes through TextToInt, so a non-number throws
// ConversionError out of this call.
bool speedButtonKey(TSkStract &sk, TSkSpeedButton *speed, const QString &key, const QString &value) {
    if (key == QLatin1String("transparent")) speed->Transparent = TextToBool(value, true);
    else if (key == QLatin1String("action")) speed->Action = value;
    else if (key == QLatin1String("caption")) speed->setText(value);
    else if (key == QLatin1String("hint")) speed->setToolTip(value);
    else if (key == QLatin1String("group")) speed->GroupIndex = TextToInt(value);
    else if (key == QLatin1String("but_next_tree") || key == QLatin1String("but_prev_tree")) {
        // A tree named before the button exists only when built earlier; a
        // missing one is reported and nothing is linked. The tree takes the
        // button itself, as the trees sit in a layer above the buttons.
        if (QObject *tree = sk.GetComponent(value, QStringLiteral("tree")))
            QMetaObject::invokeMethod(tree, "LinkHistoryButton", Q_ARG(bool, key == QLatin1String("but_next_tree")),
                                      Q_ARG(TSkSpeedButton *, speed));
    } else if (key == QLatin1String("down")) {
        speed->setDown(TextToBool(value, false));
        // StickyDown is read back from Down() after setDown, so both agree with the value just
        // set.
        speed->StickyDown = speed->Down();
    } else if (key == QLatin1String("font")) ApplyFontText(speed, value);
    else if (key == QLatin1String("menu")) speed->setDropDownMenu(sk.Get<TSkPopMenu>(value));
    else if (key == QLatin1String("skin")) ApplyStyleObject(speed, value);
    else return false;
    return true;
}

bool setKey(TSkStract &sk, QObject *control, const QString &, const QString &key, const QString &value) {
    // Dispatches on the control's class and ignores the type word; a control of another family
    // gives false.
    if (auto *button = qobject_cast<TSkButton *>(control)) return buttonKey(sk, button, key, value);
    if (auto *speed = qobject_cast<TSkSpeedButton *>(control)) return speedButtonKey(sk, speed, key, value);
    return false;
}

// The record of a button: its height and the screen position of its
// top-left corner, so that a menu it opens drops just below it.
void fillFromButton(RHelpAction &action, const QWidget *button, const QString &text) {
    action.Text = text;
    // The height lets a menu the button opens drop below it, measured from the corner taken next.
    action.Height = button->height();
    const QPoint origin = button->mapToGlobal(QPoint(0, 0));
    action.X = origin.x();
    action.Y = origin.y();
}

// For either class the record's text is the button's Action string; for other controls the action
// is left untouched and false is returned.
bool click(TSkStract &, QObject *control, RHelpAction &action) {
    if (auto *button = qobject_cast<TSkButton *>(control)) fillFromButton(action, button, button->Action);
    else if (auto *speed = qobject_cast<TSkSpeedButton *>(control)) fillFromButton(action, speed, speed->Action);
    else return false;
    return true;
}

bool dump(const QObject *control, QJsonObject &json) {
    auto *speed = qobject_cast<const TSkSpeedButton *>(control);
    // Plain buttons are claimed without extra fields, speed buttons add down, stickyDown and
    // group, and anything else gives false.
    if (!speed) return qobject_cast<const TSkButton *>(control) != nullptr;
    json["down"] = speed->Down();
    json["stickyDown"] = speed->StickyDown;
    json["group"] = speed->GroupIndex;
    return true;
}

void registerCommands() {
    // Each command looks up its first argument as a control of its class and does nothing when
    // none is found.
    RegisterCommand(QStringLiteral("click_but"), [](CommandCall &c) {
        if (auto *button = c.sk.Get<TSkButton>(c.a1)) c.sk.Actions.nestedClick(button, c.command.Word, c.a1);
    });
    RegisterCommand(QStringLiteral("click_spbut"), [](CommandCall &c) {
        if (auto *button = c.sk.Get<TSkSpeedButton>(c.a1)) c.sk.Actions.nestedClick(button, c.command.Word, c.a1);
    });
    RegisterCommand(QStringLiteral("spbutton_down"), [](CommandCall &c) {
        if (auto *button = c.sk.Get<TSkSpeedButton>(c.a1)) {
            // Unlike the down key, which reads an unreadable value as false, this command presses
            // the button when its second argument is missing or unreadable.
            button->setDown(TextToBool(c.a2, true));
            button->StickyDown = button->Down();
        }
    });
    RegisterCommand(QStringLiteral("sbutton_down"), [](CommandCall &c) {
        if (auto *button = c.sk.Get<TSkSpeedButton>(c.a1)) button->ToggleDown();
    });
    RegisterCommand(QStringLiteral("button_show_or_hide"), [](CommandCall &c) {
        if (auto *button = c.sk.Get<TSkButton>(c.a1)) button->ToggleVisible();
    });
    RegisterCommand(QStringLiteral("spbutton_show_or_hide"), [](CommandCall &c) {
        if (auto *button = c.sk.Get<TSkSpeedButton>(c.a1)) button->ToggleVisible();
    });
}

}  // namespace

// Returns the first speed button whose Action, up to its first '*', equals word in any case. With
// a non-empty rest, everything after that '*' must equal rest as well; an empty rest accepts any
// remainder. For example, Action "show*Page*2" matches word "SHOW" with rest "page*2".
TSkSpeedButton *FindSpButtonByAction(const TSkStract &sk, const QString &word, const QString &rest) {
    for (TSkSpeedButton *button : sk.Objects.all<TSkSpeedButton>()) {
        const qsizetype star = button->Action.indexOf(u'*');
        const QString first = star < 0 ? button->Action : button->Action.left(star);
        if (!sameText(first, word)) continue;
        if (!rest.isEmpty() && !sameText(star < 0 ? QString() : button->Action.mid(star + 1), rest)) continue;
        return button;
    }
    return nullptr;
}

void registerButtonFamily() {
    ControlFamily family;
    family.name = QStringLiteral("buttons");
    family.types = {QString(TSkButton::TypeWord), QString(TSkSpeedButton::TypeWord)};
    family.defaultStyled = family.types;
    family.create = create;
    family.setKey = setKey;
    family.click = click;
    family.dump = dump;
    // Links both type words to the create, setKey, click and dump functions above, then registers
    // the button commands.
    RegisterControlFamily(family);
    registerCommands();
}
