// Building one object per section, finding objects by name, and the small
// handlers that keep an interpreter's page laid out.

#include "interpreter/SkStract.h"

#include "base/TextUtils.h"
#include "base/UiServices.h"
#include "interpreter/ComponentNameError.h"
#include "interpreter/ControlFamily.h"
#include "interpreter/Logging.h"
#include "interpreter/SkForm.h"
#include "interpreter/SkPopMenu.h"
#include "toolkit/Layout.h"
#include "toolkit/Theme.h"

#include <QCoreApplication>

namespace {

// Names are component names: identifiers, unique (in any letter case) among
// the objects built into the same owner.
void checkName(const QObject *owner, const QString &name) {
    if (!IsIdentifier(name))
        throw ComponentNameError(QStringLiteral("Имя компонента \"") + name + QStringLiteral("\" недопустимо"));
    if (!owner) return;
    for (const QObject *sibling : owner->children()) {
        if (TSkStract::typeOf(sibling).isEmpty()) continue;
        if (sibling->objectName().compare(name, Qt::CaseInsensitive) == 0)
            throw ComponentNameError(QStringLiteral("Компонент с именем \"") + name +
                                     QStringLiteral("\" уже существует"));
    }
}


}  // namespace

QWidget *TSkStract::MakeObject(QWidget *container, const QString &name, const QString &typeWord) {
    const QString type = typeWord.toLower();

    if (type == QLatin1String("form")) {
        SetProperty(Form, name, type);
        return nullptr;
    }
    if (type == QLatin1String("hot_key")) {
        ReadHotKeys(name);
        return nullptr;
    }
    if (type == QLatin1String("none")) return nullptr;

    const ControlFamily *family = familyOfType(type);
    if (!family) {
        qCInfo(lcInterpreter, "%s: object %s has the type \"%s\", which no control family builds",
               qUtf8Printable(FileName), qUtf8Printable(name), qUtf8Printable(typeWord));
        ReportError(QStringLiteral("MakeObject. Объект ") + name + QStringLiteral(" имеет неизвестный тип ") + typeWord);
        return nullptr;
    }

    // Objects that are not laid out (pop-up menus) belong to the window.
    if (!family->placed) {
        checkName(Form, name);
        QWidget *object = family->create ? family->create(*this, type, Form) : nullptr;
        if (!object) return nullptr;
        object->setObjectName(name);
        Objects.add(object, type);
        if (family->keysApplied) family->keysApplied(*this, object, type);
        return nullptr;
    }

    checkName(container, name);
    QWidget *widget = family->create ? family->create(*this, type, container) : nullptr;
    if (!widget) return nullptr;
    const bool isContainer = family->containerTypes.contains(type);

    widget->setObjectName(name);
    widget->setProperty("quireType", type);
    Layout::manage(widget);
    if (family->defaultStyled.contains(type)) setThemeObject(widget, QStringLiteral("default"));
    // Controls are visible unless a key hides them; one built into a window
    // already on screen would otherwise stay hidden.
    widget->show();
    // Filed even when a key's conversion error ends the loading half way, so
    // that the interpreter still frees it.
    try {
        SetProperty(widget, name, type);
    } catch (...) {
        Objects.add(widget, type);
        throw;
    }
    Objects.add(widget, type);
    if (!isContainer) return nullptr;
    return family->childArea ? family->childArea(widget) : widget;
}

QObject *TSkStract::GetControl(const QString &name) {
    if (QObject *object = Objects.find(name)) return object;
    ReportError(QStringLiteral("GetControl. Не найден контрол: ") + name);
    return nullptr;
}

QObject *TSkStract::GetComponent(const QString &name, const QString &typeWord) {
    if (QObject *object = Objects.find(name, typeWord)) return object;
    ReportError(QStringLiteral("GetComponent. Не найден контрол: ") + name);
    return nullptr;
}

void TSkStract::ReportError(const QString &message) {
    if (ReportErrors) uiServices().showError(Form->StructFile + QStringLiteral("\r\n") + message);
}

void TSkStract::Activate() {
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
    QCoreApplication::processEvents();
}

namespace {

// Runs a family hook on every object built, type by type in the order the
// families list their types (centred panels before percent-sized ones).
void forEachWithHook(const ObjectRegistry &objects, std::function<void(QObject *)> ControlFamily::*hook) {
    for (const ControlFamily &family : controlFamilies()) {
        if (!(family.*hook)) continue;
        for (const QString &type : family.types)
            for (QObject *object : objects.ofType(type)) (family.*hook)(object);
    }
}

}  // namespace

void TSkStract::RelayoutPanels() {
    forEachWithHook(Objects, &ControlFamily::relayout);
    Form->resumeFramePaint();
}

void TSkStract::StorePercentSizes() {
    Form->suspendFramePaint();
    forEachWithHook(Objects, &ControlFamily::storeSizes);
}

void TSkStract::SuspendImageScale() { forEachWithHook(Objects, &ControlFamily::suspendScale); }

void TSkStract::ResumeImageScale() { forEachWithHook(Objects, &ControlFamily::resumeScale); }

void TSkStract::UpdateMaxButtons(bool maximized) {
    auto setVisible = [this](const QString &names, bool visible) {
        for (const QString &name : names.split(u';', Qt::SkipEmptyParts))
            if (auto *button = qobject_cast<QWidget *>(Objects.find(name, QStringLiteral("sp_button"))))
                button->setVisible(visible);
    };
    if (maximized) {
        setVisible(Form->MaxShowButtons, true);
        setVisible(Form->MaxHideButtons, false);
    } else {
        setVisible(Form->MaxShowButtons, false);
        setVisible(Form->MaxHideButtons, true);
    }
}

void TSkStract::MaximizeClicked() {
    // The frame calls this before it changes its state: the buttons are set
    // for the state it is about to take.
    if (Form->MaxShowButtons.isEmpty() || Form->MaxHideButtons.isEmpty()) return;
    UpdateMaxButtons(!Form->isFrameMaximized());
}
