// The property vocabulary: how the keys of one section of a structure file
// set up the object built from it (or the window, for the "form" section).

#include "structure/SkStract.h"

#include "SkinControl/Cursors.h"
#include "SkinControl/OwnFont.h"
#include "SkinControl/Placeholder.h"
#include "SkinControl/SkButtons.h"
#include "SkinControl/SkLabel.h"
#include "SkinControl/SkPanels.h"
#include "SkinControl/SkSplitter.h"
#include "SkinControl/Theme.h"
#include "actions/SkPopMenu.h"
#include "archive/PathUtils.h"
#include "archive/TextUtils.h"
#include "archive/UiServices.h"
#include "content/PageHelpers.h"
#include "content/SkHtml.h"
#include "content/SkTree.h"
#include "structure/ControlFamily.h"
#include "structure/Layout.h"
#include "structure/SkForm.h"

#include <QApplication>
#include <QIcon>
#include <QSet>
#include <QToolTip>
#include <optional>

namespace {

// Type words that have keys of their own. Others get the "unknown type" message.
const QSet<QString> &typesWithKeys() {
    // The set is built on the first call and shared by every later call. Its entries are all lower
    // case, so callers must compare the lowered type word against it.
    static const QSet<QString> types = {
        QStringLiteral("form"),      QStringLiteral("button"),       QStringLiteral("sp_button"),
        QStringLiteral("panel"),     QStringLiteral("parent_panel"), QStringLiteral("split"),
        QStringLiteral("label"),     QStringLiteral("html"),         QStringLiteral("tree"),
        QStringLiteral("tree_ex"),   QStringLiteral("flash"),        QStringLiteral("media"),
        QStringLiteral("track_bar"), QStringLiteral("combo_box"),    QStringLiteral("list_box"),
        QStringLiteral("edit_box"),  QStringLiteral("check_box"),    QStringLiteral("r_button"),
        QStringLiteral("progress_bar"), QStringLiteral("spin_edit"), QStringLiteral("scroll_box"),
        QStringLiteral("image"),     QStringLiteral("gif"),          QStringLiteral("pic"),
        QStringLiteral("list_img"),  QStringLiteral("grid"),         QStringLiteral("html_grid"),
        QStringLiteral("diagram"),
    };
    return types;
}

// An "anchor" field: a distance, or nothing for "*".
std::optional<int> anchorField(const QStringList &fields, int index) {
    // Splitting on single spaces means that doubled spaces give empty fields between them. An
    // empty field reads the same as a missing one.
    const QString field = index < fields.size() ? fields.at(index) : QString();
    // "*" leaves that side free. ApplyAnchor then works the side out from the control's size and
    // the opposite side's distance.
    if (field == QLatin1String("*"))
        return std::nullopt;
    return TextToInt(field);  // a missing field is empty text and so an error
}

// The font text's font, and its colour as the control's text colour.
void applyFont(QWidget *widget, const QString &text) {
    // The colour stays invalid unless the font text has a colour field, and that is how the check
    // below tells whether one was given.
    QColor colour;
    // The widget's current font is the base, so empty fields in the text keep its own family, size
    // and style.
    setOwnFont(widget, TSkStract::ParseFont(widget->font(), text, &colour));
    if (!colour.isValid())
        return;
    // The window-text, button-text and text roles all get the colour, so plain, button and
    // editable text show it alike.
    QPalette palette = widget->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, colour);
    widget->setPalette(palette);
}

// field is a pointer to member that picks the one limit to change. The other limits are read back
// from the widget and kept, so min and max keys may arrive in any order.
void setConstraint(QWidget *widget, int Layout::Constraints::*field, const QString &value) {
    Layout::Constraints limits = Layout::constraints(widget);
    limits.*field = TextToInt(value);
    Layout::setConstraints(widget, limits);
}

// The first "*"-field of a control's "skin" value is its style object, when given.
void applyStyleObject(QWidget *widget, const QString &value) {
    // An empty first field leaves the widget's current style object as it is.
    const QString object = StarField(value, 1);
    if (!object.isEmpty())
        setThemeObject(widget, object);
}

// Only the two panel classes centre themselves. Any other widget stays where it is, and the caller
// then reads its position unchanged.
void centre(QWidget *object, bool horizontal) {
    if (auto *panel = qobject_cast<TSkPanel *>(object))
        horizontal ? panel->SetCenterHorz(true) : panel->SetCenterVert(true);
    else if (auto *parentPanel = qobject_cast<TParentPanel *>(object))
        horizontal ? parentPanel->SetCenterHorz(true) : parentPanel->SetCenterVert(true);
}

}  // namespace

// Callers that need no colour use this overload; the colour field is still parsed and converted.
QFont TSkStract::ParseFont(const QFont &font, const QString &text) {
    return ParseFont(font, text, nullptr);
}

// Each SplitFirst call moves the next "*"-separated field into its variable, so the text reads
// name*size*colour*style, and what is left over is the style letters.
QFont TSkStract::ParseFont(const QFont &font, const QString &text, QColor *color) {
    QFont result = font;
    QString rest = text, name, size, colour;
    SplitFirst(rest, QStringLiteral("*"), name);
    SplitFirst(rest, QStringLiteral("*"), size);
    SplitFirst(rest, QStringLiteral("*"), colour);
    // Example: "Arial*12**bi" gives the family Arial at 12 points with no colour, bold and italic
    // on, and underline and strike-out off.
    const QString style = rest.toLower();
    if (!name.isEmpty())
        result.setFamily(name);
    if (!size.isEmpty())
        result.setPointSize(TextToInt(size));
    if (!colour.isEmpty()) {
        const QColor value = TextToColor(colour);  // a bad colour is an error even when unused
        if (color)
            *color = value;
    }
    // A non-empty style sets all four flags: letters that are absent turn their flag off, and
    // strike-out is always cleared. An empty style keeps the base font's flags.
    if (!style.isEmpty()) {
        result.setBold(style.contains(QLatin1Char('b')));
        result.setItalic(style.contains(QLatin1Char('i')));
        result.setUnderline(style.contains(QLatin1Char('u')));
        result.setStrikeOut(false);
    }
    return result;
}

// The anchor holds four space-separated fields, left top right bottom, each a distance or "*".
// Right and bottom distances are measured from the parent's matching inner edge.
void TSkStract::ApplyAnchor(QWidget *object, const QString &anchor, const QString &type) {
    if (!object)
        return;
    const QStringList fields = anchor.split(QLatin1Char(' '));
    const std::optional<int> L = anchorField(fields, 0), T = anchorField(fields, 1);
    const std::optional<int> R = anchorField(fields, 2), B = anchorField(fields, 3);
    const int W = object->width(), H = object->height();
    // A top-level window has no parent area, so its right and bottom distances are measured
    // against a zero size.
    const QWidget *parent = object->isWindow() ? nullptr : object->parentWidget();
    const QSize client = parent ? parent->contentsRect().size() : QSize(0, 0);
    const int PW = client.width(), PH = client.height();
    const QString kind = type.toLower();
    // Only panels centre on an axis where both of its sides are "*".
    const bool centres = kind == QLatin1String("panel") || kind == QLatin1String("parent_panel");

    // The existing flags are kept and only added to, so a "*" side never clears a flag that is
    // already set.
    Layout::Anchors anchors = Layout::anchors(object);
    int left, top, right, bottom;
    // Example: parent inner width 400, W 100, anchor "* 10 20 *": left = 400 - 20 - 100 = 280,
    // right = 380, and akRight is set. With "10 * 20 *" the result is left 10 and right 380, so
    // the control stretches to 370.
    if (L || R) {
        left = L ? *L : PW - *R - W;
        right = R ? PW - *R : *L + W;
        if (R)
            anchors |= Layout::akRight;
        if (L)
            anchors |= Layout::akLeft;
    } else {
        if (centres)
            centre(object, true);
        left = object->x();  // where centring (if any) put it
        right = left + W;
    }
    // The same rule applies vertically, with the parent's inner height and the control's height H.
    if (T || B) {
        top = T ? *T : PH - *B - H;
        bottom = B ? PH - *B : *T + H;
        if (B)
            anchors |= Layout::akBottom;
        if (T)
            anchors |= Layout::akTop;
    } else {
        if (centres)
            centre(object, false);
        top = object->y();
        bottom = top + H;
    }
    // Width and height come from the two edges, so giving both sides of an axis overrides the
    // control's own size on that axis.
    Layout::setBounds(object, QRect(left, top, right - left, bottom - top));
    Layout::setAnchors(object, anchors);
}

// Reads every key of section from Ini and applies it to object. The type word decides which keys
// beyond the common ones mean anything.
void TSkStract::SetProperty(QObject *object, const QString &section, const QString &type) {
    AdvanceSplash();
    const QString kind = type.toLower();
    // Order matters: the common keys are applied from last to first, and the type keys in file
    // order.
    const QStringList keys = Ini.keyNames(section);
    if (keys.isEmpty())
        return;
    const auto valueOf = [&](const QString &key) { return Ini.value(section, key, QString()); };

    auto *widget = qobject_cast<QWidget *>(object);
    // Windows have no parent to sit in, so their anchors and the align key are left alone.
    const bool placed = widget && !widget->isWindow();
    Layout::Anchors remembered;
    if (placed) {
        // Anchors are cleared while the position and size keys apply. restoreAnchors puts them
        // back at the end.
        remembered = Layout::anchors(widget);
        Layout::setAnchors(widget, {});
    }
    const auto restoreAnchors = [&] {
        // Restores only when there were anchors to restore and nothing in this section set new
        // ones. An "anchor" key that set flags wins over the remembered ones.
        if (placed && remembered != Layout::Anchors() && Layout::anchors(widget) == Layout::Anchors())
            Layout::setAnchors(widget, remembered);
    };

    // Common keys, from the last to the first.
    auto *parentPanel = kind == QLatin1String("parent_panel") ? qobject_cast<TParentPanel *>(object) : nullptr;
    // The widget test in the condition makes objects that are not widgets skip the common keys
    // entirely.
    for (qsizetype i = keys.size() - 1; widget && i >= 0; --i) {
        const QString key = keys.at(i).toLower();
        const QString value = valueOf(keys.at(i));
        if (key == QLatin1String("top")) {
            Layout::setTop(widget, TextToInt(value));
        } else if (key == QLatin1String("left")) {
            Layout::setLeft(widget, TextToInt(value));
        } else if (key == QLatin1String("width")) {
            // A parent panel receives width and height as raw text through its own setters instead
            // of a parsed number.
            if (parentPanel)
                parentPanel->SetWidthText(value);
            else
                Layout::setWidth(widget, TextToInt(value));
        } else if (key == QLatin1String("height")) {
            if (parentPanel)
                parentPanel->SetHeightText(value);
            else
                Layout::setHeight(widget, TextToInt(value));
        } else if (key == QLatin1String("enabled")) {
            widget->setEnabled(TextToBool(value, true));
        } else if (key == QLatin1String("cursor")) {
            // A cursor text that cursorFromText cannot read resets the widget to the inherited
            // cursor instead of keeping the previous one.
            if (const std::optional<QCursor> cursor = cursorFromText(value))
                widget->setCursor(*cursor);
            else
                widget->unsetCursor();
        } else if (key == QLatin1String("visible")) {
            widget->setVisible(TextToBool(value, true));
        } else if (key == QLatin1String("align")) {
            if (placed)
                Layout::setAlign(widget, TextToAlign(value));
        }
    }

    // The common keys have already been applied at this point. An unknown type therefore still
    // gets its position, size, visibility and similar keys; only the type's own keys are skipped.
    if (!typesWithKeys().contains(kind)) {
        // The message names the section and the lowered type word.
        uiServices().showMessage(QStringLiteral("SetProperty. Объект ") + section +
                                 QStringLiteral(" имеет неизвестный тип ") + kind);
        // The early return must still put the anchors back, or the widget would be left with none.
        restoreAnchors();
        return;
    }

    const bool moving = Form && Form->Moving;  // the "form" section came first
    // Set when a parent panel meets a key it does not handle. That panel can then be dragged when
    // the form allows moving.
    bool parentPanelDrags = false;

    for (const QString &name : keys) {
        const QString key = name.toLower();
        const QString value = valueOf(name);
        const auto is = [&key](const char *word) { return key == QLatin1String(word); };

        // In the form section, keys go to Form rather than to object. With no form, the break ends
        // the whole loop.
        if (kind == QLatin1String("form")) {
            TSkForm *form = Form;
            if (!form)
                break;
            if (is("caption")) {
                form->setWindowTitle(value);
            } else if (is("title")) {
                QApplication::setApplicationDisplayName(value);
            } else if (is("but_help")) {
                form->SetHelpButton(true);
                form->HelpAction = value;
            } else if (is("save_pos")) {
                // SavePos, RegPath, HelpId and SplashCloseAuto are stored on this object, not on
                // the form.
                SavePos = TextToBool(value, false);
            } else if (is("min_width")) {
                // Each of these keys keeps the other dimension's current minimum, so min_width and
                // min_height work in either order.
                form->setMinimumFrameSize(TextToInt(value), form->minimumHeight());
            } else if (is("min_height")) {
                form->setMinimumFrameSize(form->minimumWidth(), TextToInt(value));
            } else if (is("dialog")) {
                form->SetDialog(TextToBool(value, false));
            } else if (is("splash")) {
                OpenSplash(value);
            } else if (is("top")) {
                Layout::setTop(form, TextToInt(value));
            } else if (is("left")) {
                Layout::setLeft(form, TextToInt(value));
            } else if (is("width")) {
                Layout::setWidth(form, TextToInt(value));
            } else if (is("height")) {
                Layout::setHeight(form, TextToInt(value));
            } else if (is("action")) {
                form->StartAction = value;
            } else if (is("reg_dat")) {
                RegPath = value;
            } else if (is("visible")) {
                form->setVisible(TextToBool(value, true));
            } else if (is("size")) {
                form->SetSizeable(TextToBool(value, true));
            } else if (is("moving")) {
                form->Moving = TextToBool(value, false);
            } else if (is("esc_close")) {
                form->EscClose = TextToBool(value, false);
            } else if (is("splash_close_auto")) {
                SplashCloseAuto = TextToBool(value, true);
            } else if (is("hint_color") || is("hint_font_color")) {
                // The tooltip palette is application-wide, so these keys change every tooltip, not
                // only this form's.
                QPalette hints = QToolTip::palette();
                hints.setColor(is("hint_color") ? QPalette::ToolTipBase : QPalette::ToolTipText, TextToColor(value));
                QToolTip::setPalette(hints);
            } else if (is("message_font")) {
                // The current message font is the base, so empty fields in the value keep its
                // settings.
                form->MessageFont = ParseFont(form->MessageFont, value);
            } else if (is("help_id")) {
                HelpId = value;
            } else if (is("effect")) {
                form->Effect = value;
            } else if (is("but_max")) {
                // Each entry ends with ";": the first field goes to the show list and the second
                // to the hide list.
                form->MaxShowButtons += StarField(value, 1) + QLatin1Char(';');
                form->MaxHideButtons += StarField(value, 2) + QLatin1Char(';');
            } else if (is("hide_caption")) {
                // This key can only turn hiding on; a false value leaves the caption as it is.
                if (TextToBool(value, true))
                    form->setHideCaption(true);
            } else if (is("ico")) {
                // A path that gives no icon leaves the application icon unchanged.
                const QIcon icon(toNativePath(MakeFullPath(value)));
                if (!icon.isNull())
                    QApplication::setWindowIcon(icon);
            } else if (is("skin")) {
                // The file comes first here, the window's style object second.
                const QString file = StarField(value, 1);
                const QString styleObject = StarField(value, 2);
                // SkinFile and FindLink use the file name as written, while registration gets the
                // full path.
                SkinFile = file;
                // The theme and theme file apply only when registration succeeds and a link is
                // found. The style object below is set in every case.
                if (Skins && Skins->RegisterSkin(MakeFullPath(file))) {
                    if (const ThemeLink *link = Skins->FindLink(file)) {
                        link->applyTo(form);
                        if (Engine)
                            Engine->setThemeFile(link->themeFile());
                    }
                }
                if (!styleObject.isEmpty())
                    setThemeObject(form, styleObject);
            }
            // Form keys never fall through to the control branches below.
            continue;
        }

        // An object of a known type that is not a widget stops here.
        if (!widget)
            break;

        // Each branch needs both the type word and the object's class to match. On a mismatch,
        // control falls to later branches and ends at the last one.
        if (auto *button = qobject_cast<TSkButton *>(widget); button && kind == QLatin1String("button")) {
            if (is("text_align")) button->setAlignment(TextToAlignment(value));
            else if (is("transparent")) button->Transparent = TextToBool(value, true);
            else if (is("word_wrap")) button->setWordWrap(TextToBool(value, false));
            else if (is("anchor")) ApplyAnchor(button, value, kind);
            else if (is("action")) button->Action = value;
            else if (is("caption")) button->setText(value);
            else if (is("hint")) button->setToolTip(value);
            else if (is("font")) applyFont(button, value);
            else if (is("skin")) {
                applyStyleObject(button, value);
                // Only the first button naming a skin file draws from its own copy.
                const QString file = StarField(value, 2);
                if (Skins && Skins->RegisterSkin(file))
                    if (const ThemeLink *link = Skins->FindLink(file))
                        link->applyTo(button);
            }
        } else if (auto *speed = qobject_cast<TSkSpeedButton *>(widget); speed && kind == QLatin1String("sp_button")) {
            if (is("transparent")) speed->Transparent = TextToBool(value, true);
            else if (is("anchor")) ApplyAnchor(speed, value, kind);
            else if (is("action")) speed->Action = value;
            else if (is("caption")) speed->setText(value);
            else if (is("hint")) speed->setToolTip(value);
            else if (is("group")) speed->GroupIndex = TextToInt(value);
            else if (is("but_next_tree") || is("but_prev_tree")) {
                // A tree named before the button exists only when built
                // earlier; a missing one is reported and nothing is linked.
                if (auto *tree = qobject_cast<TSkTree *>(GetComponent(value, QStringLiteral("tree"))))
                    (is("but_next_tree") ? tree->NextButton : tree->PrevButton) = speed;
            }
            else if (is("down")) {
                // StickyDown is read back from the button, so it matches the state setDown
                // actually produced.
                speed->setDown(TextToBool(value, false));
                speed->StickyDown = speed->Down();
            } else if (is("font")) applyFont(speed, value);
            else if (is("menu")) speed->setDropDownMenu(GetPopMenu(value));
            else if (is("skin")) applyStyleObject(speed, value);
        } else if (auto *panel = qobject_cast<TSkPanel *>(widget); panel && kind == QLatin1String("panel")) {
            // The panel toggles only on a true value, so whether it ends up shown depends on its
            // state before.
            if (is("visible_ex")) {
                if (TextToBool(value, true))
                    panel->ToggleVisible();
            } else if (is("anchor")) ApplyAnchor(panel, value, kind);
            else if (is("action")) panel->Action = value;
            else if (is("min_width")) setConstraint(panel, &Layout::Constraints::minWidth, value);
            else if (is("max_width")) setConstraint(panel, &Layout::Constraints::maxWidth, value);
            else if (is("min_height")) setConstraint(panel, &Layout::Constraints::minHeight, value);
            else if (is("skin")) applyStyleObject(panel, value);
            // "caption" sets nothing: a panel never shows a caption.
        } else if (parentPanel) {
            // Any key not matched here, whatever it is, sets parentPanelDrags.
            if (is("anchor")) ApplyAnchor(parentPanel, value, kind);
            else if (is("action")) parentPanel->Action = value;
            else if (is("min_width")) setConstraint(parentPanel, &Layout::Constraints::minWidth, value);
            else if (is("min_height")) setConstraint(parentPanel, &Layout::Constraints::minHeight, value);
            else if (is("color")) parentPanel->setColor(TextToColor(value));
            else parentPanelDrags = true;
        } else if (auto *splitter = qobject_cast<TSkSplitter *>(widget); splitter && kind == QLatin1String("split")) {
            if (is("action")) splitter->Action = value;
            else if (is("skin")) applyStyleObject(splitter, value);
        } else if (auto *label = qobject_cast<TSkLabel *>(widget); label && kind == QLatin1String("label")) {
            if (is("url")) label->SetLinkLook(TextToBool(value, false));
            else if (is("anchor")) ApplyAnchor(label, value, kind);
            else if (is("action")) label->Action = value;
            else if (is("caption")) label->setText(value);
            else if (is("hint")) label->setToolTip(value);
            else if (is("font")) applyFont(label, value);
            else if (is("text_align")) label->setAlignment(TextToAlignment(value) | Qt::AlignTop);
            else if (is("html_title")) {
                // A view named before the label exists only when built earlier;
                // a missing one is reported and nothing is linked.
                if (auto *view = qobject_cast<TSkHtml *>(GetComponent(value, QStringLiteral("html")))) {
                    // The label now shows this view's title. It is refreshed at once only if the
                    // view already has history entries.
                    view->TitleLabel = label;
                    if (view->HistoryCount() > 0) view->UpdateTitle();
                }
            }
            else if (is("word_wrap")) label->setWordWrap(TextToBool(value, false));
            else if (is("auto_size")) label->setProperty("autoSize", TextToBool(value, false));
            else if (is("skin")) applyStyleObject(label, value);
        } else if (auto *box = qobject_cast<TSkScrollBox *>(widget); box && kind == QLatin1String("scroll_box")) {
            if (is("anchor")) ApplyAnchor(box, value, kind);
            else if (is("skin")) applyStyleObject(box, value);
        } else if (const ControlFamily *family = familyOfType(kind); family && widget) {
            if (is("anchor")) ApplyAnchor(widget, value, kind);
            else if (family->setKey) family->setKey(*this, widget, kind, key, value);
        } else {
            // Controls that stand in as placeholders: where they sit and the
            // hint they show are all that applies to them yet.
            if (is("anchor")) ApplyAnchor(widget, value, kind);
            else if (is("hint")) widget->setToolTip(value);
        }
    }

    // The hook runs once after all keys, and it gets object even when that is not a widget.
    if (const ControlFamily *family = familyOfType(kind); family && family->keysApplied)
        family->keysApplied(*this, object, kind);

    // A label that sizes itself fits the caption it ended up with.
    if (auto *label = qobject_cast<TSkLabel *>(widget); label && label->property("autoSize").toBool()) {
        // The fitted size is written back through Layout so that its stored bounds match the new
        // size.
        label->adjustSize();
        Layout::setBounds(label, QRect(label->pos(), label->size()));
    }

    if (moving && widget) {
        // Only panels, labels, and parent panels flagged by an unhandled key get the drag handler,
        // and only when the form is moving.
        const bool drags = (kind == QLatin1String("panel") && qobject_cast<TSkPanel *>(widget)) ||
                           (kind == QLatin1String("label") && qobject_cast<TSkLabel *>(widget)) ||
                           (parentPanel && parentPanelDrags);
        if (drags)
            Form->installDragHandler(widget);
    }

    // This runs last, after the auto-size and drag steps, so that anchors come back only when no
    // key in the section set new ones.
    restoreAnchors();
}
