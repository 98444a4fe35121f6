// Building one object per section, finding objects by name, and the small
// handlers that keep an interpreter's page laid out.

#include "structure/SkStract.h"

#include "SkinControl/Placeholder.h"
#include "SkinControl/SkButtons.h"
#include "SkinControl/SkLabel.h"
#include "SkinControl/SkPanels.h"
#include "SkinControl/SkSplitter.h"
#include "SkinControl/Theme.h"
#include "actions/SkPopMenu.h"
#include "archive/UiServices.h"
#include "structure/ComponentNameError.h"
#include "structure/ControlFamily.h"
#include "structure/Layout.h"
#include "structure/SkForm.h"

#include <QCoreApplication>

namespace {

// Types whose control is not built yet: a placeholder takes its place.
// "flash" holds other objects. (Types a control family builds never get here.)
const QStringList &placeholderTypes() {
    // Built once on first use; the list also decides which types MakeObject checks the name of and
    // builds as a placeholder.
    static const QStringList types = {
        QStringLiteral("flash"), QStringLiteral("media"),     QStringLiteral("image"),
        QStringLiteral("gif"),   QStringLiteral("list_img"),  QStringLiteral("pic"),
        QStringLiteral("grid"),  QStringLiteral("html_grid"), QStringLiteral("diagram"),
    };
    return types;
}

// Types drawn with the theme's "default" style object unless a key names another.
bool usesDefaultStyle(const QString &type) {
    static const QStringList types = {
        QStringLiteral("button"),   QStringLiteral("sp_button"), QStringLiteral("panel"),
        QStringLiteral("split"),    QStringLiteral("label"),     QStringLiteral("track_bar"),
        QStringLiteral("tree"),     QStringLiteral("list_box"),  QStringLiteral("scroll_box"),
    };
    return types.contains(type);
}

// Only ASCII letters, digits and the underscore count, and a digit may not come first: "_a1"
// passes, "2nd" and a name in Cyrillic do not.
bool isIdentifier(const QString &name) {
    if (name.isEmpty()) return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(digit && i > 0)) return false;
    }
    return true;
}

// Names are component names: identifiers, unique (in any letter case) among
// the objects built into the same owner.
void checkName(const QObject *owner, const QString &name) {
    if (!isIdentifier(name))
        throw ComponentNameError(QStringLiteral("Имя компонента \"") + name + QStringLiteral("\" недопустимо"));
    // With no owner only the identifier rule is checked.
    if (!owner) return;
    for (const QObject *sibling : owner->children()) {
        // Only children the interpreter built carry a type; plain Qt children are skipped and
        // never clash. A new "OK" beside an existing "ok" throws.
        if (TSkStract::typeOf(sibling).isEmpty()) continue;
        if (sibling->objectName().compare(name, Qt::CaseInsensitive) == 0)
            throw ComponentNameError(QStringLiteral("Компонент с именем \"") + name +
                                     QStringLiteral("\" уже существует"));
    }
}

bool sameText(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

QWidget *TSkStract::MakeObject(QWidget *container, const QString &name, const QString &typeWord) {
    // Type words are matched and filed in lower case, so "Button" and "BUTTON" build the same
    // control and share one entry in TypeLists.
    const QString type = typeWord.toLower();

    // These sections build no control: form applies its keys to the interpreter's window, hot_key
    // reads the hot-key table and none is skipped; nullptr means nothing nests in them.
    if (type == QLatin1String("form")) {
        SetProperty(Form, name, type);
        return nullptr;
    }
    if (type == QLatin1String("hot_key")) {
        ReadHotKeys(name);
        return nullptr;
    }
    if (type == QLatin1String("none")) return nullptr;

    // Every built object is recorded twice: in the list for its type, which GetComponent and the
    // typed getters search, and in Objects, which GetControl searches and which the interpreter
    // frees.
    auto file = [this, &type](QObject *object) {
        TypeLists[type].append(object);
        Objects.append(object);
    };

    if (type == QLatin1String("pop_menu")) {
        // A pop-up menu belongs to the window, not the container, so its name must be unique among
        // the window's children; it is never returned as a container.
        checkName(Form, name);
        auto *menu = new TSkPopMenu(Form);
        menu->setObjectName(name);
        menu->setProperty("quireType", type);
        // Choosing an item runs the item's click, not the menu's.
        connect(menu, &TSkPopMenu::itemChosen, this, [this](TSkItem *item) { ControlClick(item); });
        file(menu);
        BuildPopMenu(menu, name);
        return nullptr;
    }

    // A scroll box holds its children in its scrolled contents.
    if (auto *scrollBox = qobject_cast<TSkScrollBox *>(container)) container = scrollBox->contents();

    QWidget *widget = nullptr;
    bool isContainer = false;
    // Names are checked only for types that will be built; an unknown type is reported below
    // without a name check.
    if (type == QLatin1String("button") || type == QLatin1String("sp_button") ||
        type == QLatin1String("panel") || type == QLatin1String("parent_panel") ||
        type == QLatin1String("split") || type == QLatin1String("label") ||
        type == QLatin1String("scroll_box") || placeholderTypes().contains(type) || familyOfType(type)) {
        checkName(container, name);
    }
    // Families are asked first, so a type word a family registers is built by the family before
    // any built-in branch is tried.
    if (const ControlFamily *family = familyOfType(type)) {
        widget = family->create ? family->create(*this, type, container) : nullptr;
        // A family with no create function, or one that returns nullptr, builds nothing: the name
        // is neither filed nor kept.
        if (!widget) return nullptr;
        isContainer = family->containerTypes.contains(type);
    } else if (type == QLatin1String("button")) {
        auto *button = new TSkButton(container);
        connect(button, &QAbstractButton::clicked, this, [this, button] { ControlClick(button); });
        widget = button;
    } else if (type == QLatin1String("sp_button")) {
        auto *button = new TSkSpeedButton(container);
        connect(button, &QAbstractButton::clicked, this, [this, button] { ControlClick(button); });
        widget = button;
    } else if (type == QLatin1String("panel")) {
        auto *panel = new TSkPanel(container);
        connect(panel, &TSkPanel::doubleClicked, this, [this, panel] { ControlClick(panel); });
        widget = panel;
        isContainer = true;
    } else if (type == QLatin1String("parent_panel")) {
        widget = new TParentPanel(container);
        isContainer = true;
    } else if (type == QLatin1String("split")) {
        widget = new TSkSplitter(container);
    } else if (type == QLatin1String("label")) {
        widget = new TSkLabel(container);
    } else if (type == QLatin1String("scroll_box")) {
        widget = new TSkScrollBox(container);
        isContainer = true;
    } else if (placeholderTypes().contains(type)) {
        widget = new TSkPlaceholder(type, container);
        isContainer = type == QLatin1String("flash");
    } else {
        // The error is shown only when ReportErrors is set; nothing is built and no exception is
        // thrown.
        ReportError(QStringLiteral("MakeObject. Объект ") + name + QStringLiteral(" имеет неизвестный тип ") + typeWord);
        return nullptr;
    }

    widget->setObjectName(name);
    widget->setProperty("quireType", type);
    Layout::manage(widget);
    // The default style object is set before SetProperty applies the keys, so a key naming another
    // style object replaces it.
    if (usesDefaultStyle(type)) setThemeObject(widget, QStringLiteral("default"));
    // Controls are visible unless a key hides them; one built into a window
    // already on screen would otherwise stay hidden.
    widget->show();
    // Filed even when a key's conversion error ends the loading half way, so
    // that the interpreter still frees it.
    try {
        SetProperty(widget, name, type);
    } catch (...) {
        file(widget);
        throw;
    }
    file(widget);
    // The returned widget is where nested objects go; nullptr means the object takes none.
    return isContainer ? widget : nullptr;
}

QObject *TSkStract::GetControl(const QString &name) {
    // The first object of any type whose name matches in any letter case wins, in build order;
    // destroyed objects are skipped.
    for (const QPointer<QObject> &object : std::as_const(Objects))
        if (object && sameText(object->objectName(), name)) return object;
    ReportError(QStringLiteral("GetControl. Не найден контрол: ") + name);
    return nullptr;
}

QObject *TSkStract::GetComponent(const QString &name, const QString &typeWord) {
    // Only objects filed under this type word are searched, so a name used by a control of another
    // type is not found.
    const auto list = TypeLists.constFind(typeWord.toLower());
    if (list != TypeLists.constEnd()) {
        for (const QPointer<QObject> &object : *list)
            if (object && sameText(object->objectName(), name)) return object;
    }
    ReportError(QStringLiteral("GetComponent. Не найден контрол: ") + name);
    return nullptr;
}

// The typed getters search by type word and cast; the cast gives nullptr if the object found is
// not of the expected class.
TSkButton *TSkStract::GetButton(const QString &name) {
    return qobject_cast<TSkButton *>(GetComponent(name, QStringLiteral("button")));
}
TSkSpeedButton *TSkStract::GetSpButton(const QString &name) {
    return qobject_cast<TSkSpeedButton *>(GetComponent(name, QStringLiteral("sp_button")));
}
TSkPanel *TSkStract::GetPanel(const QString &name) {
    return qobject_cast<TSkPanel *>(GetComponent(name, QStringLiteral("panel")));
}
TParentPanel *TSkStract::GetParentPanel(const QString &name) {
    return qobject_cast<TParentPanel *>(GetComponent(name, QStringLiteral("parent_panel")));
}
TSkSplitter *TSkStract::GetSplitter(const QString &name) {
    return qobject_cast<TSkSplitter *>(GetComponent(name, QStringLiteral("split")));
}
TSkLabel *TSkStract::GetLabel(const QString &name) {
    return qobject_cast<TSkLabel *>(GetComponent(name, QStringLiteral("label")));
}
TSkPopMenu *TSkStract::GetPopMenu(const QString &name) {
    return qobject_cast<TSkPopMenu *>(GetComponent(name, QStringLiteral("pop_menu")));
}
TSkScrollBox *TSkStract::GetScrollBox(const QString &name) {
    return qobject_cast<TSkScrollBox *>(GetComponent(name, QStringLiteral("scroll_box")));
}

TSkSpeedButton *TSkStract::FindSpButtonByAction(const QString &word, const QString &rest) {
    for (const QPointer<QObject> &object : TypeLists.value(QStringLiteral("sp_button"))) {
        auto *button = qobject_cast<TSkSpeedButton *>(object.data());
        if (!button) continue;
        // An Action is split at its first '*': "page*intro" has word "page" and rest "intro". Word
        // "PAGE" with an empty rest matches it, rest "intro" matches, rest "other" does not; an
        // Action without '*' matches only an empty rest.
        const qsizetype star = button->Action.indexOf(u'*');
        const QString first = star < 0 ? button->Action : button->Action.left(star);
        if (!sameText(first, word)) continue;
        if (!rest.isEmpty() && !sameText(star < 0 ? QString() : button->Action.mid(star + 1), rest)) continue;
        return button;
    }
    return nullptr;
}

void TSkStract::ReportError(const QString &message) {
    // The message starts with the structure file of the interpreter's window and a CRLF line
    // break.
    if (ReportErrors) uiServices().showError(Form->StructFile + QStringLiteral("\r\n") + message);
}

void TSkStract::Activate() {
    // Makes this interpreter the window's current one: shows its page and points the window's
    // maximize, resize and action callbacks at it. The callbacks hold a guarded pointer, so one
    // that outlives the interpreter does nothing.
    Form->setCurrentPage(PageIndex);
    QPointer<TSkStract> self(this);
    Form->OnMaximizeClick = [self] {
        if (self) self->MaximizeClicked();
    };
    Form->OnSizeChanged = [self](int, int) {
        if (self) self->RelayoutPanels();
    };
    Form->OnAction = [self](const RHelpAction &action) {
        if (self) self->ExecuteAction(action);
    };
    RelayoutPanels();
    UpdateMaxButtons(Form->isFrameMaximized());
    // Pending events, such as the layout and painting the steps above caused, run before Activate
    // returns.
    QCoreApplication::processEvents();
}

void TSkStract::RelayoutPanels() {
    for (const QPointer<QObject> &object : TypeLists.value(QStringLiteral("panel")))
        if (auto *panel = qobject_cast<TSkPanel *>(object.data())) panel->Recenter();
    for (const QPointer<QObject> &object : TypeLists.value(QStringLiteral("parent_panel"))) {
        if (auto *panel = qobject_cast<TParentPanel *>(object.data())) {
            panel->Recenter();
            panel->ApplyPercentSize();
        }
    }
    // Painting was suspended by StorePercentSizes; it resumes only once the panels have their new
    // places and sizes.
    Form->resumeFramePaint();
}

void TSkStract::StorePercentSizes() {
    Form->suspendFramePaint();
    for (const QPointer<QObject> &object : TypeLists.value(QStringLiteral("parent_panel"))) {
        auto *panel = qobject_cast<TParentPanel *>(object.data());
        if (!panel || !panel->parentWidget()) continue;
        const QWidget *parent = panel->parentWidget();
        // A parent narrower (or lower) than 100 pixels gives no whole
        // percent step; the old percentage is kept then.
        const int widthStep = parent->width() / 100;
        const int heightStep = parent->height() / 100;
        // A parent 850 pixels wide gives a step of 8, so a 400-pixel panel stores 50 percent. A
        // percentage of zero means the panel is not sized by percentage and stays zero.
        if (panel->WidthPercent != 0 && widthStep != 0) panel->WidthPercent = panel->width() / widthStep;
        if (panel->HeightPercent != 0 && heightStep != 0) panel->HeightPercent = panel->height() / heightStep;
    }
}

void TSkStract::UpdateMaxButtons(bool maximized) {
    // Names are separated by ';', empty ones skipped. Error reports are switched off for each
    // lookup, so a name with no such button is passed over silently, then restored.
    auto setVisible = [this](const QString &names, bool visible) {
        for (const QString &name : names.split(u';', Qt::SkipEmptyParts)) {
            const bool report = ReportErrors;
            ReportErrors = false;
            TSkSpeedButton *button = GetSpButton(name);
            ReportErrors = report;
            if (button) button->setVisible(visible);
        }
    };
    if (maximized) {
        setVisible(Form->MaxShowButtons, true);
        setVisible(Form->MaxHideButtons, false);
    } else {
        setVisible(Form->MaxShowButtons, false);
        setVisible(Form->MaxHideButtons, true);
    }
}

// Does nothing unless the window names both buttons to show and buttons to hide when maximized.
void TSkStract::MaximizeClicked() {
    // The frame calls this before it changes its state: the buttons are set
    // for the state it is about to take.
    if (Form->MaxShowButtons.isEmpty() || Form->MaxHideButtons.isEmpty()) return;
    UpdateMaxButtons(!Form->isFrameMaximized());
}
