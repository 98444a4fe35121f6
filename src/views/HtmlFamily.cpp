// The page view as the interpreter sees it: how it is built, the keys of its
// section, the commands that drive it and what the state dump shows.

#include "base/PathUtils.h"
#include "base/TextUtils.h"
#include "controls/SkLabel.h"
#include "interpreter/ControlFamily.h"
#include "interpreter/SkForm.h"
#include "interpreter/SkPopMenu.h"
#include "interpreter/SkStract.h"
#include "language/Arguments.h"
#include "views/HtmlViewer.h"
#include "views/PictureWindow.h"
#include "views/PrintPaths.h"
#include "views/SkHtml.h"
#include "views/SkTree.h"
#include "views/SkTreeEx.h"

#include <QJsonArray>
#include <QPointer>

namespace {

// The family's name and its only object type, which is also the type that GetComponent is asked
// for when a command names its view.
const QString kHtml = QStringLiteral("html");


// Replaces the viewer's context menu. Any earlier menu connection is cut first, so setting "menu"
// twice never pops up two menus, and a null menu gives the viewer back its standard menu.
void setPopupMenu(TSkHtml *view, TSkPopMenu *menu) {
    QTextBrowser *viewer = view->Viewer;
    QObject::disconnect(viewer, &QWidget::customContextMenuRequested, nullptr, nullptr);
    if (!menu) {
        viewer->setContextMenuPolicy(Qt::DefaultContextMenu);
        return;
    }
    viewer->setContextMenuPolicy(Qt::CustomContextMenu);
    // The guard lets the menu be deleted before the viewer: a later right click then shows nothing
    // instead of reaching a deleted menu.
    QPointer<TSkPopMenu> guarded(menu);
    QObject::connect(viewer, &QWidget::customContextMenuRequested, viewer, [viewer, guarded](const QPoint &at) {
        if (guarded) guarded->popup(viewer->mapToGlobal(at));
    });
}

// Applies one key of an html section to the view. It returns true when the key was taken,
// including font keys that SetFontKey accepts, and false for an unknown key.
bool setHtmlKey(TSkStract &sk, TSkHtml *view, const QString &key, const QString &value) {
    if (key == QLatin1String("action")) view->Action = value;
    else if (key == QLatin1String("move_cursor")) view->SetMoveCursor(TextToBool(value, false));
    else if (key == QLatin1String("load")) view->LoadFile(value);
    else if (key == QLatin1String("menu")) setPopupMenu(view, sk.Get<TSkPopMenu>(value));
    else if (key == QLatin1String("link_tree_ex"))
        view->LinkTreeEx = qobject_cast<TSkTreeEx *>(sk.GetComponent(value, QStringLiteral("tree_ex")));
    else if (key == QLatin1String("link_tree"))
        view->LinkTree = qobject_cast<TSkTree *>(sk.GetComponent(value, QStringLiteral("tree")));
    else if (key == QLatin1String("label_title")) {
        view->LinkTitleLabel(sk.Get<TSkLabel>(value));
    } else if (view->SetFontKey(key, value)) {
    } else if (key == QLatin1String("move")) {
        // Only a true value on a view that sits on a form starts dragging the form by the page's
        // viewport; a false value turns nothing off.
        if (TextToBool(value, false) && sk.Form) {
            view->DragsForm = true;
            sk.Form->installDragHandler(view->Viewer->viewport());
        }
    } else
        return false;
    return true;
}

// The html component named by the command's first argument, or null for an unknown name or another
// class, so every command below does nothing then.
TSkHtml *viewOf(CommandCall &c) { return qobject_cast<TSkHtml *>(c.sk.GetComponent(c.a1, kHtml)); }

void registerHtmlCommands() {
    // The name goes to SyncTree first and then to LoadFile.
    RegisterCommand(QStringLiteral("html_load"), [](CommandCall &c) {
        // A cancelled file dialog leaves no name: nothing to show, nothing to select.
        if (c.a2.isEmpty()) return;
        if (TSkHtml *view = viewOf(c)) {
            view->SyncTree(c.a2);
            view->LoadFile(c.a2);
        }
    });
    RegisterCommand(QStringLiteral("html_back"), [](CommandCall &c) {
        if (TSkHtml *view = viewOf(c)) {
            // Back is one step up, because index 0 is the newest page. With 3 entries at index 2,
            // asking for 3 is ignored, but SyncTree still runs with the page shown.
            view->setHistoryIndex(view->HistoryIndex() + 1);
            view->SyncTree(view->CurrentFile());
        }
    });
    RegisterCommand(QStringLiteral("html_forward"), [](CommandCall &c) {
        if (TSkHtml *view = viewOf(c)) {
            // Forward is one step down; at index 0, asking for -1 is ignored.
            view->setHistoryIndex(view->HistoryIndex() - 1);
            view->SyncTree(view->CurrentFile());
        }
    });
    RegisterCommand(QStringLiteral("html_go_history"), [](CommandCall &c) {
        // The index is the number that fillHistoryMenu writes into each item's command.
        if (TSkHtml *view = viewOf(c)) view->setHistoryIndex(TextToInt(c.a2));
    });
    RegisterCommand(QStringLiteral("html_go_top"), [](CommandCall &c) {
        if (TSkHtml *view = viewOf(c)) view->SetPosition(0);
    });
    RegisterCommand(QStringLiteral("html_copy"), [](CommandCall &c) {
        if (TSkHtml *view = viewOf(c)) view->Viewer->copy();
    });
    RegisterCommand(QStringLiteral("html_sel_all"), [](CommandCall &c) {
        if (TSkHtml *view = viewOf(c)) {
            // The whole of a long page is built before selecting, so Select All covers more than
            // the top shown so far.
            view->Viewer->setFocus();
            view->Viewer->finishLoading();
            view->Viewer->selectAll();
        }
    });
    RegisterCommand(QStringLiteral("html_print"), [](CommandCall &c) {
        if (TSkHtml *view = viewOf(c)) PrintHtml(*view->Viewer);
    });
}

// Index 0 is the page shown, higher indexes older pages.
bool fillHistoryMenu(QObject *control, TSkPopMenu &menu) {
    // A control of another class returns false, so the caller can try another family.
    auto *view = qobject_cast<TSkHtml *>(control);
    if (!view) return false;
    // Example: with 5 entries and current 2, HistoryBack adds 3 and 4 and HistoryPrev adds 0 and
    // 1. Each item runs "html_go_history*target*i//" followed by the global action with that
    // entry's file inserted.
    const int current = view->HistoryIndex(), count = view->HistoryCount();
    const auto add = [&](int i) {
        menu.AddItem(view->HistoryTitle(i),
                     QStringLiteral("html_go_history*%1*%2//").arg(menu.HistoryTarget).arg(i) +
                         InsertValue(menu.GlobAction, view->HistoryFile(i), true),
                     QString());
    };
    if (menu.HistoryBack)
        for (int i = current + 1; i < count; ++i) add(i);
    if (menu.HistoryPrev)
        for (int i = 0; i < current; ++i) add(i);
    return true;
}

void dumpView(const TSkHtml *view, QJsonObject &json) {
    // Files as the manual names them, so that dumps read the same anywhere.
    json[QStringLiteral("currentFile")] = StripExeDir(view->CurrentFile());
    json[QStringLiteral("historyIndex")] = view->HistoryIndex();
    QJsonArray history;
    for (int i = 0; i < view->HistoryCount(); ++i)
        history.append(QJsonObject{{QStringLiteral("file"), StripExeDir(view->HistoryFile(i))},
                                   {QStringLiteral("title"), view->HistoryTitle(i)}});
    json[QStringLiteral("history")] = history;
    // This is the same title as history[historyIndex].
    json[QStringLiteral("title")] = view->HistoryTitle(view->HistoryIndex());
    // The vertical scroll value, where 0 is the top.
    json[QStringLiteral("position")] = view->Viewer->position();
}

}  // namespace

void registerHtmlFamily() {
    ControlFamily family;
    family.name = kHtml;
    family.types = {kHtml};
    family.create = [](TSkStract &sk, const QString &, QWidget *container) -> QWidget * {
        auto *view = new TSkHtml(container);
        // The view reads pages through the interpreter's resources, which the viewer does not own.
        view->Viewer->setResources(sk.Resources);
        // A picture link opens the picture window, reading through the same resources as the page.
        view->OnPictureLink = [view](const QString &page, const QString &picture) {
            ShowPictureWindow(page, picture, &view->Viewer->resources());
        };
        // The guard drops actions raised after the interpreter is gone, rather than calling a
        // deleted object.
        QPointer<TSkStract> interpreter(&sk);
        view->OnAction = [interpreter](const RHelpAction &action) {
            if (interpreter) interpreter->ExecuteAction(action);
        };
        return view;
    };
    family.setKey = [](TSkStract &sk, QObject *control, const QString &type, const QString &key,
                       const QString &value) {
        auto *view = qobject_cast<TSkHtml *>(control);
        // Other types, and controls that are not page views, are refused as unknown keys.
        return view && type == kHtml && setHtmlKey(sk, view, key, value);
    };
    family.fillHistoryMenu = fillHistoryMenu;
    family.dump = [](const QObject *control, QJsonObject &json) {
        const auto *view = qobject_cast<const TSkHtml *>(control);
        if (!view) return false;
        dumpView(view, json);
        return true;
    };
    RegisterControlFamily(family);
    registerHtmlCommands();
}
