// The property vocabulary: how the keys of one section of a structure file
// set up the object built from it (or the window, for the "form" section).

#include "interpreter/SkStract.h"

#include "base/Align.h"
#include "base/PathUtils.h"
#include "base/TextUtils.h"
#include "base/UiServices.h"
#include "interpreter/ControlFamily.h"
#include "interpreter/SkForm.h"
#include "toolkit/Cursors.h"
#include "toolkit/Layout.h"
#include "toolkit/Theme.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QToolTip>
#include <algorithm>
#include <optional>

namespace {

// An "anchor" field: a distance, or nothing for "*".
std::optional<int> anchorField(const QStringList &fields, int index) {
    // Fields come from splitting on single spaces, so two spaces in a row yield an empty field,
    // which is an error just like a missing one.
    const QString field = index < fields.size() ? fields.at(index) : QString();
    if (field == QLatin1String("*"))
        return std::nullopt;
    return TextToInt(field);  // a missing field is empty text and so an error
}

// A window's width or height, at most four screens: a window of millions of
// pixels paints nothing and takes the desktop's memory.
int windowExtent(int value, bool horizontal) {
    // With no primary screen the limit falls back to four times 4096. For example, an available
    // width of 1920 caps widths at 7680, and negative values become 0.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(4096, 4096);
    const int limit = 4 * (horizontal ? available.width() : available.height());
    return std::clamp(value, 0, limit);
}

}  // namespace

QFont TSkStract::ParseFont(const QFont &font, const QString &text) {
    return ParseFont(font, text, nullptr);
}

// The text is name*size*colour*style. Each SplitFirst takes one star-separated field off the front
// of rest, so what is left after three calls is the style. An empty field keeps that attribute of
// the given font. For example, "*12**b" keeps the family, sets 12 points and bold, and clears
// italic and underline.
QFont TSkStract::ParseFont(const QFont &font, const QString &text, QColor *color) {
    QFont result = font;
    QString rest = text, name, size, colour;
    SplitFirst(rest, QStringLiteral("*"), name);
    SplitFirst(rest, QStringLiteral("*"), size);
    SplitFirst(rest, QStringLiteral("*"), colour);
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
    // Any non-empty style resets all four flags: the letters b, i and u switch theirs on, other
    // letters are ignored, and strike-out always goes off. So "x" makes the font plain.
    if (!style.isEmpty()) {
        result.setBold(style.contains(QLatin1Char('b')));
        result.setItalic(style.contains(QLatin1Char('i')));
        result.setUnderline(style.contains(QLatin1Char('u')));
        result.setStrikeOut(false);
    }
    return result;
}

void TSkStract::ApplyAnchor(QWidget *object, const QString &anchor, const QString &type) {
    if (!object)
        return;
    const QStringList fields = anchor.split(QLatin1Char(' '));
    // The fields are read in the order left, top, right, bottom.
    const std::optional<int> L = anchorField(fields, 0), T = anchorField(fields, 1);
    const std::optional<int> R = anchorField(fields, 2), B = anchorField(fields, 3);
    const int W = object->width(), H = object->height();
    const QWidget *parent = object->isWindow() ? nullptr : object->parentWidget();
    // A window measures against a 0 by 0 client, so right and bottom distances then count back
    // from the origin.
    const QSize client = parent ? parent->contentsRect().size() : QSize(0, 0);
    const int PW = client.width(), PH = client.height();
    const ControlFamily *family = familyOfType(type.toLower());
    const auto centre = [&](bool horizontal) {
        if (family && family->centre) family->centre(object, horizontal);
    };

    // Anchors accumulate: the flags already on the object are kept, and each side given here is
    // added.
    Layout::Anchors anchors = Layout::anchors(object);
    int left, top, right, bottom;
    // With only R given, the width is kept and the right edge sits R in from the parent's edge: PW
    // 400, R 10 and W 100 give left 290 and right 390. With both L and R given, the width
    // stretches to PW - R - L.
    if (L || R) {
        left = L ? *L : PW - *R - W;
        right = R ? PW - *R : *L + W;
        if (R)
            anchors |= Layout::akRight;
        if (L)
            anchors |= Layout::akLeft;
    } else {
        // Both horizontal fields are "*": the family's centre hook, if the family has one, may
        // move the object, and its current x then stands as the left edge.
        centre(true);
        left = object->x();  // where centring (if any) put it
        right = left + W;
    }
    if (T || B) {
        top = T ? *T : PH - *B - H;
        bottom = B ? PH - *B : *T + H;
        if (B)
            anchors |= Layout::akBottom;
        if (T)
            anchors |= Layout::akTop;
    } else {
        centre(false);
        top = object->y();
        bottom = top + H;
    }
    Layout::setBounds(object, QRect(left, top, right - left, bottom - top));
    Layout::setAnchors(object, anchors);
}

// An empty section returns before any key is applied and before the family's keysApplied hook
// runs. Otherwise the keys run in two passes: first the keys common to all widgets, then the
// form's or the family's own keys in file order. After that come keysApplied and, for a moving
// window, the drag handler.
void TSkStract::SetProperty(QObject *object, const QString &section, const QString &type) {
    AdvanceSplash();
    const QString kind = type.toLower();
    const QStringList keys = Ini.keyNames(section);
    if (keys.isEmpty())
        return;
    const auto valueOf = [&](const QString &key) { return Ini.value(section, key, QString()); };
    const bool isForm = kind == QLatin1String("form");
    const ControlFamily *family = isForm ? nullptr : familyOfType(kind);

    auto *widget = qobject_cast<QWidget *>(object);
    const bool placed = widget && !widget->isWindow();
    Layout::Anchors remembered;
    // Anchors are cleared while keys set the bounds. restoreAnchors puts the old ones back only
    // when no key has set new anchors, so the result of an "anchor" key is kept.
    if (placed) {
        remembered = Layout::anchors(widget);
        Layout::setAnchors(widget, {});
    }
    const auto restoreAnchors = [&] {
        if (placed && remembered != Layout::Anchors() && Layout::anchors(widget) == Layout::Anchors())
            Layout::setAnchors(widget, remembered);
    };

    // Common keys, from the last to the first.
    for (qsizetype i = keys.size() - 1; widget && i >= 0; --i) {
        const QString key = keys.at(i).toLower();
        const QString value = valueOf(keys.at(i));
        if (family && family->commonKey && family->commonKey(widget, key, value))
            continue;
        if (key == QLatin1String("top")) {
            Layout::setTop(widget, TextToInt(value));
        } else if (key == QLatin1String("left")) {
            Layout::setLeft(widget, TextToInt(value));
        } else if (key == QLatin1String("width")) {
            Layout::setWidth(widget, TextToInt(value));
        } else if (key == QLatin1String("height")) {
            Layout::setHeight(widget, TextToInt(value));
        } else if (key == QLatin1String("enabled")) {
            widget->setEnabled(TextToBool(value, true));
        } else if (key == QLatin1String("cursor")) {
            // Cursor text that is not recognised unsets the cursor, so the widget falls back to
            // its parent's cursor.
            if (const std::optional<QCursor> cursor = cursorFromText(value))
                widget->setCursor(*cursor);
            else
                widget->unsetCursor();
        } else if (key == QLatin1String("visible")) {
            widget->setVisible(TextToBool(value, true));
        } else if (key == QLatin1String("align")) {
            // Only placed widgets take alignment; for a window the key is ignored.
            if (placed)
                Layout::setAlign(widget, TextToAlign(value));
        }
    }

    // An unknown type has still had its common keys applied; only its own keys and hooks are
    // skipped, and its old anchors are put back.
    if (!isForm && !family) {
        uiServices().showMessage(QStringLiteral("SetProperty. Объект ") + section +
                                 QStringLiteral(" имеет неизвестный тип ") + kind);
        restoreAnchors();
        return;
    }

    // Sampled once before the keys run, so only the Moving flag set by earlier sections decides
    // whether this widget drags the window.
    const bool moving = Form && Form->Moving;  // the "form" section came first

    for (const QString &name : keys) {
        const QString key = name.toLower();
        const QString value = valueOf(name);
        // In the form section every key goes to SetFormKey. With no Form the loop stops rather
        // than using it.
        if (isForm) {
            if (!Form)
                break;
            SetFormKey(key, value);
        } else if (widget) {
            // An "anchor" key counts as an anchor only for families that set anchored; for the
            // others it goes to setKey like any other key.
            if (key == QLatin1String("anchor") && family->anchored) ApplyAnchor(widget, value, kind);
            else if (family->setKey) family->setKey(*this, widget, kind, key, value);
        }
    }

    // The hook runs after all keys, so it sees the finished properties. For a form section the
    // family is null and no hook runs.
    if (family && family->keysApplied)
        family->keysApplied(*this, object, kind);

    if (moving && widget && family && family->dragsWindow && family->dragsWindow(widget))
        Form->installDragHandler(widget);

    restoreAnchors();
}

// Keys that match nothing are ignored. Width, height and the minimum sizes pass through
// windowExtent, while top and left are taken as written.
void TSkStract::SetFormKey(const QString &key, const QString &value) {
    TSkForm *form = Form;
    const auto is = [&key](const char *word) { return key == QLatin1String(word); };
    if (is("caption")) {
        form->setWindowTitle(value);
    } else if (is("title")) {
        QApplication::setApplicationDisplayName(value);
    } else if (is("but_help")) {
        form->SetHelpButton(true);
        form->HelpAction = value;
    } else if (is("save_pos")) {
        SavePos = TextToBool(value, false);
    } else if (is("min_width")) {
        // Each minimum-size key sets one dimension and keeps the other at the window's current
        // minimum.
        form->setMinimumFrameSize(windowExtent(TextToInt(value), true), form->minimumHeight());
    } else if (is("min_height")) {
        form->setMinimumFrameSize(form->minimumWidth(), windowExtent(TextToInt(value), false));
    } else if (is("dialog")) {
        form->SetDialog(TextToBool(value, false));
    } else if (is("splash")) {
        OpenSplash(value);
    } else if (is("top")) {
        Layout::setTop(form, TextToInt(value));
    } else if (is("left")) {
        Layout::setLeft(form, TextToInt(value));
    } else if (is("width")) {
        Layout::setWidth(form, windowExtent(TextToInt(value), true));
    } else if (is("height")) {
        Layout::setHeight(form, windowExtent(TextToInt(value), false));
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
        // The tool-tip palette is application-wide, so these keys recolour the hints of every
        // window.
        QPalette hints = QToolTip::palette();
        hints.setColor(is("hint_color") ? QPalette::ToolTipBase : QPalette::ToolTipText, TextToColor(value));
        QToolTip::setPalette(hints);
    } else if (is("message_font")) {
        form->MessageFont = ParseFont(form->MessageFont, value);
    } else if (is("help_id")) {
        HelpId = value;
    } else if (is("effect")) {
        form->Effect = value;
    } else if (is("but_max")) {
        // The lists accumulate across but_max keys: "max*restore" appends "max;" to the shown list
        // and "restore;" to the hidden one. Empty names are dropped when UpdateMaxButtons splits
        // the lists.
        form->MaxShowButtons += StarField(value, 1) + QLatin1Char(';');
        form->MaxHideButtons += StarField(value, 2) + QLatin1Char(';');
    } else if (is("hide_caption")) {
        // Only a true value hides the caption; a false value leaves it as it was.
        if (TextToBool(value, true))
            form->setHideCaption(true);
    } else if (is("ico")) {
        // A null icon is skipped so the current application icon stays. Any other icon replaces
        // the icon of the whole application, not just this window's.
        const QIcon icon(toNativePath(MakeFullPath(value)));
        if (!icon.isNull())
            QApplication::setWindowIcon(icon);
    } else if (is("skin")) {
        // The file comes first here, the window's style object second.
        const QString file = StarField(value, 1);
        const QString styleObject = StarField(value, 2);
        // SkinFile keeps the text as written even when registration fails. Registration takes the
        // full path, while the link is looked up by the text as written.
        SkinFile = file;
        if (Skins && Skins->RegisterSkin(MakeFullPath(file))) {
            if (const ThemeLink *link = Skins->FindLink(file)) {
                link->applyTo(form);
                if (Engine)
                    Engine->setThemeFile(link->themeFile());
            }
        }
        // The style object is applied even when there are no Skins or the skin could not be
        // registered.
        if (!styleObject.isEmpty())
            setThemeObject(form, styleObject);
    }
}
