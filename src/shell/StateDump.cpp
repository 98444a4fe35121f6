/*
 * Turns the viewer's live objects into one JSON object and writes it to a file. stateDump lists
 * the windows first, then each interpreter, then the messages shown and the current theme. An
 * interpreter names its window by its index in that same window list, so both come from one call
 * to TSkForm::allForms. Each interpreter's objects are described with the set of everything it
 * built at hand, so that a control can name its nearest built ancestor, and controls of a
 * registered family add their own details through the family's dump function.
 */
#include "shell/StateDump.h"

#include "interpreter/ControlFamily.h"
#include "interpreter/SkForm.h"
#include "interpreter/SkStract.h"
#include "shell/DesktopUi.h"
#include "toolkit/Theme.h"
#include "windows/PreviewWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QSet>
#include <QStackedWidget>
#include <QTextEdit>

namespace {

QJsonObject rectJson(const QRect &rect) {
    return {{"x", rect.x()}, {"y", rect.y()}, {"width", rect.width()}, {"height", rect.height()}};
}

// What a "font" key gives a control: the font's face and style, and the
// colour its text is drawn in.
QJsonObject fontJson(const QWidget *widget) {
    const QFont font = widget->font();
    // Qt gives pointSizeF as -1 for a font set in pixels, so size falls back to pixelSize then: a
    // 12-pixel font gives size 12 and, below, sizeUnit "px"; a font given in points has no
    // sizeUnit.
    QJsonObject json{
        {"family", font.family()},
        {"size", font.pointSizeF() > 0 ? QJsonValue(font.pointSizeF()) : QJsonValue(font.pixelSize())},
        {"bold", font.bold()},
        {"italic", font.italic()},
        {"underline", font.underline()},
        {"color", widget->palette().color(widget->foregroundRole()).name()},
    };
    if (font.pointSizeF() <= 0) json["sizeUnit"] = QStringLiteral("px");
    return json;
}

QString shortcutText(int shortcut) {
    // Zero means no key and gives an empty string; PortableText keeps the text, such as "Ctrl+S",
    // the same whatever the locale.
    return shortcut ? QKeySequence(shortcut).toString(QKeySequence::PortableText) : QString();
}

// The structure file an interpreter read. Interpreters built before the name
// was kept fall back to the file their window was last described by.
QString fileOf(const TSkStract *stract) {
    if (!stract->FileName.isEmpty())
        return stract->FileName;
    return stract->Form ? stract->Form->StructFile : QString();
}

QJsonArray hotKeysJson(const TSkHotKey &hotKeys) {
    QJsonArray keys;
    for (const TSkHotKey::TData &entry : hotKeys.Entries)
        keys.append(QJsonObject{{"page", entry.Page}, {"key", shortcutText(entry.ShortCut)}, {"action", entry.Action}});
    return keys;
}

// What the print preview shows: its pages, zoom and print settings.
QJsonObject previewJson(const TfrmPreviewForm &preview) {
    // Only orientation value 1 is reported as landscape; any other value reads as portrait.
    return {
        {"pageCount", preview.pageCount()},
        {"currentPage", preview.CurrentPage},
        {"zoomMode", preview.zoomMode()},
        {"zoom", preview.Zoom},
        {"printScale", preview.printScale()},
        {"pageNumbers", preview.PageNumbers},
        {"orientation", preview.orientation() == 1 ? QStringLiteral("landscape") : QStringLiteral("portrait")},
        {"twoPages", preview.twoPages()},
        {"mouseMode", preview.mouseMode()},
    };
}

QJsonObject windowJson(TSkForm *form) {
    QJsonArray files;
    // Several interpreters can share one window: each whose Form is this one adds its structure
    // file, in the order allInterpreters gives.
    for (TSkStract *stract : TSkStract::allInterpreters())
        if (stract->Form == form)
            files.append(fileOf(stract));
    // modal is true only while this very window is the application's active modal widget, not
    // merely while some dialog is open; pages is 0 for a window without a page container.
    QJsonObject json{
        {"structFiles", files},
        {"caption", form->windowTitle()},
        {"geometry", rectJson(form->geometry())},
        {"visible", form->isVisible()},
        {"active", form->isActiveWindow()},
        {"modal", QApplication::activeModalWidget() == form},
        {"activePage", form->currentPage()},
        {"pages", form->Pages ? form->Pages->count() : 0},
        {"maximized", form->isFrameMaximized()},
        {"hotKeys", hotKeysJson(form->HotKeys)},
    };
    if (auto *preview = qobject_cast<const TfrmPreviewForm *>(form)) json["preview"] = previewJson(*preview);
    return json;
}

// The nearest ancestor the interpreter built itself; empty for objects that
// sit directly on the interpreter's page.
QString parentName(const QObject *object, const QSet<const QObject *> &built) {
    // The whole parent chain is walked, not just the direct parent: a child of a scroll box sits
    // in the box's contents widget, which the interpreter did not build, and still reports the
    // box.
    for (const QObject *up = object->parent(); up; up = up->parent())
        if (built.contains(up))
            return up->objectName();
    return {};
}

// The text a reader sees on the control, under the key a test expects:
// "caption" for buttons and labels, "text" for edit boxes.
void addText(QJsonObject &json, const QObject *object) {
    // The first matching class wins; objects of none of these classes get neither key.
    if (auto *button = qobject_cast<const QAbstractButton *>(object))
        json["caption"] = button->text();
    else if (auto *label = qobject_cast<const QLabel *>(object))
        json["caption"] = label->text();
    else if (auto *edit = qobject_cast<const QLineEdit *>(object))
        json["text"] = edit->text();
    else if (auto *edit = qobject_cast<const QTextEdit *>(object))
        json["text"] = edit->toPlainText();
    else if (auto *edit = qobject_cast<const QPlainTextEdit *>(object))
        json["text"] = edit->toPlainText();
}

void addTypeDetails(QJsonObject &json, const QObject *object) {
    // The family's answer is ignored: with no family, or no dump function, the object keeps only
    // the common keys.
    if (const ControlFamily *family = familyOf(object); family && family->dump) family->dump(object, json);
}

QJsonObject objectJson(const QObject *object, const QSet<const QObject *> &built) {
    QJsonObject json{
        {"name", object->objectName()},
        {"type", TSkStract::typeOf(object)},
        {"class", QString::fromLatin1(object->metaObject()->className())},
        {"parent", parentName(object, built)},
    };
    // Objects that are not widgets get no geometry, visibility, enabled state, theme object or
    // font.
    if (auto *widget = qobject_cast<const QWidget *>(object)) {
        json["geometry"] = rectJson(widget->geometry());
        // The control's own Visible flag: a control on a page not shown is
        // still visible in this sense.
        json["visible"] = !widget->isHidden();
        // isEnabled is false also when an ancestor is disabled, unlike the visible key above.
        json["enabled"] = widget->isEnabled();
        json["themeObject"] = themeObject(widget);
        json["font"] = fontJson(widget);
    }
    addText(json, object);
    addTypeDetails(json, object);
    return json;
}

QJsonObject interpreterJson(TSkStract *stract, const QList<TSkForm *> &forms) {
    // Objects holds guarded pointers: those already destroyed are null and left out of both the
    // set and the list. The set is filled completely before any object is described, so parentName
    // can look up every built object.
    QSet<const QObject *> built;
    for (const QPointer<QObject> &object : stract->Objects)
        if (object)
            built.insert(object.data());
    QJsonArray objects;
    for (const QPointer<QObject> &object : stract->Objects)
        if (object)
            objects.append(objectJson(object.data(), built));
    // indexOf gives -1 when the interpreter's window is not among the listed windows.
    return {
        {"file", fileOf(stract)},
        {"pageIndex", stract->PageIndex},
        {"form", int(forms.indexOf(stract->Form))},
        {"objects", objects},
    };
}

}  // namespace

QJsonObject stateDump() {
    const QList<TSkForm *> forms = TSkForm::allForms();
    QJsonArray windows;
    for (TSkForm *form : forms)
        windows.append(windowJson(form));
    QJsonArray interpreters;
    for (TSkStract *stract : TSkStract::allInterpreters())
        interpreters.append(interpreterJson(stract, forms));
    QJsonArray messages;
    for (const ShownMessage &message : shownMessages())
        messages.append(QJsonObject{{"kind", message.kind}, {"text", message.text}});
    return {
        {"windows", windows},
        {"interpreters", interpreters},
        {"messages", messages},
        {"currentTheme", ThemeEngine::currentTheme()},
    };
}

QString writeStateDump(const QString &file) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier dump as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1: %2").arg(file, out.errorString());
    out.write(QJsonDocument(stateDump()).toJson(QJsonDocument::Indented));
    if (!out.commit())
        return QStringLiteral("cannot write %1: %2").arg(file, out.errorString());
    return {};
}
