// Panels and parent panels as the interpreter sees them: their keys (a
// parent panel's width and height may be percentages of its parent), the
// double click of a panel, centring, relayout on resize, their commands and
// what the state dump shows.

#include "base/TextUtils.h"
#include "controls/SkPanels.h"
#include "interpreter/ControlFamily.h"
#include "interpreter/KeyValues.h"
#include "interpreter/SkStract.h"

namespace {

// Builds a panel or a parent panel from its type word; only the plain panel's double click reaches
// the interpreter as a click.
QWidget *create(TSkStract &sk, const QString &type, QWidget *container) {
    if (type == TSkPanel::TypeWord) {
        auto *panel = new TSkPanel(container);
        TSkStract *interpreter = &sk;
        QObject::connect(panel, &TSkPanel::doubleClicked, interpreter,
                         [interpreter, panel] { interpreter->ControlClick(panel); });
        return panel;
    }
    if (type == TParentPanel::TypeWord) return new TParentPanel(container);
    // Any other word builds nothing.
    return nullptr;
}

// A parent panel's width and height may be given in percent of its parent.
bool commonKey(QWidget *control, const QString &key, const QString &value) {
    // Only a parent panel takes these keys here; any other control, and any other key, returns
    // false so the usual handling applies.
    auto *panel = qobject_cast<TParentPanel *>(control);
    if (!panel) return false;
    if (key == QLatin1String("width")) panel->SetWidthText(value);
    else if (key == QLatin1String("height")) panel->SetHeightText(value);
    else return false;
    return true;
}

// Applies one key of a plain panel and returns false for a key it does not know.
bool panelKey(TSkPanel *panel, const QString &key, const QString &value) {
    if (key == QLatin1String("visible_ex")) {
        // "visible_ex" toggles visibility only when its value is true; a false value changes
        // nothing. It never sets a visibility state directly.
        if (TextToBool(value, true)) panel->ToggleVisible();
    } else if (key == QLatin1String("action")) panel->Action = value;
    else if (key == QLatin1String("min_width")) SetConstraintText(panel, &Layout::Constraints::minWidth, value);
    else if (key == QLatin1String("max_width")) SetConstraintText(panel, &Layout::Constraints::maxWidth, value);
    else if (key == QLatin1String("min_height")) SetConstraintText(panel, &Layout::Constraints::minHeight, value);
    else if (key == QLatin1String("skin")) ApplyStyleObject(panel, value);
    // "caption" sets nothing: a panel never shows a caption.
    else return false;
    return true;
}

// Every key reaches some branch, so this always returns true, and a parent panel never reports an
// unknown key.
bool parentPanelKey(TParentPanel *panel, const QString &key, const QString &value) {
    if (key == QLatin1String("action")) panel->Action = value;
    else if (key == QLatin1String("min_width")) SetConstraintText(panel, &Layout::Constraints::minWidth, value);
    else if (key == QLatin1String("min_height")) SetConstraintText(panel, &Layout::Constraints::minHeight, value);
    else if (key == QLatin1String("color")) panel->setColor(TextToColor(value));
    // Any other key of its own lets the window be dragged by the panel
    // when the window moves by its body.
    else panel->setProperty("dragsWindow", true);
    // Reached by every key, including the ones that only set "dragsWindow".
    return true;
}

// The interpreter and the type word are not needed: the control's class picks the handler.
bool setKey(TSkStract &, QObject *control, const QString &, const QString &key, const QString &value) {
    if (auto *panel = qobject_cast<TSkPanel *>(control)) return panelKey(panel, key, value);
    if (auto *panel = qobject_cast<TParentPanel *>(control)) return parentPanelKey(panel, key, value);
    return false;
}

// Turns centring on along one axis; it is never turned off here.
void centre(QWidget *control, bool horizontal) {
    if (auto *panel = qobject_cast<TSkPanel *>(control))
        horizontal ? panel->SetCenterHorz(true) : panel->SetCenterVert(true);
    else if (auto *panel = qobject_cast<TParentPanel *>(control))
        horizontal ? panel->SetCenterHorz(true) : panel->SetCenterVert(true);
}

// A plain panel always drags the window; a parent panel drags it only once a key outside its own
// keys has set "dragsWindow".
bool dragsWindow(QObject *control) {
    if (qobject_cast<TSkPanel *>(control)) return true;
    return qobject_cast<TParentPanel *>(control) && control->property("dragsWindow").toBool();
}

// Run on resize: both kinds re-centre, and a parent panel also re-applies its percentage width and
// height.
void relayout(QObject *control) {
    if (auto *panel = qobject_cast<TSkPanel *>(control)) {
        panel->Recenter();
    } else if (auto *panel = qobject_cast<TParentPanel *>(control)) {
        panel->Recenter();
        panel->ApplyPercentSize();
    }
}

// Converts a parent panel's current pixel size back into percentages of its parent, but only for a
// dimension that already has a non-zero percentage.
void storeSizes(QObject *control) {
    auto *panel = qobject_cast<TParentPanel *>(control);
    if (!panel || !panel->parentWidget()) return;
    const QWidget *parent = panel->parentWidget();
    // A parent narrower (or lower) than 100 pixels gives no whole percent
    // step; the old percentage is kept then.
    const int widthStep = parent->width() / 100;
    // With a parent 450 pixels wide, widthStep is 4; a panel 180 pixels wide then gets
    // WidthPercent 180 / 4 = 45.
    const int heightStep = parent->height() / 100;
    if (panel->WidthPercent != 0 && widthStep != 0) panel->WidthPercent = panel->width() / widthStep;
    if (panel->HeightPercent != 0 && heightStep != 0) panel->HeightPercent = panel->height() / heightStep;
}

// Only a plain panel has a click action, the one its double click runs; a parent panel returns
// false.
bool click(TSkStract &, QObject *control, RHelpAction &action) {
    auto *panel = qobject_cast<TSkPanel *>(control);
    if (!panel) return false;
    action.Text = panel->Action;
    return true;
}

// Both panel kinds dump their centring, and the parent panel also dumps its percentages; false for
// any other control.
bool dump(const QObject *control, QJsonObject &json) {
    if (auto *panel = qobject_cast<const TSkPanel *>(control)) {
        json["centerHorz"] = panel->CenterHorz;
        json["centerVert"] = panel->CenterVert;
    } else if (auto *panel = qobject_cast<const TParentPanel *>(control)) {
        json["widthPercent"] = panel->WidthPercent;
        json["heightPercent"] = panel->HeightPercent;
        json["centerHorz"] = panel->CenterHorz;
        json["centerVert"] = panel->CenterVert;
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Both type words are registered as containers, while only the plain panel is listed in
// defaultStyled.
void registerPanelFamily() {
    ControlFamily family;
    family.name = QStringLiteral("panels");
    family.types = {QString(TSkPanel::TypeWord), QString(TParentPanel::TypeWord)};
    family.containerTypes = family.types;
    family.defaultStyled = {QString(TSkPanel::TypeWord)};
    family.create = create;
    family.commonKey = commonKey;
    family.setKey = setKey;
    family.centre = centre;
    family.dragsWindow = dragsWindow;
    family.relayout = relayout;
    family.storeSizes = storeSizes;
    family.click = click;
    family.dump = dump;
    RegisterControlFamily(family);
    // "panel_show_or_hide" toggles the visibility of the panel named by its first argument; a name
    // that finds no panel does nothing.
    RegisterCommand(QStringLiteral("panel_show_or_hide"), [](CommandCall &c) {
        if (auto *panel = c.sk.Get<TSkPanel>(c.a1)) panel->ToggleVisible();
    });
}
