// The dispatcher: runs action texts command by command against the objects
// this interpreter built, and turns a used control into an action record.

#include "structure/SkStract.h"

#include "actions/SkCommand.h"
#include "actions/SkPopMenu.h"
#include "archive/PathUtils.h"
#include "archive/SystemUtils.h"
#include "archive/TextUtils.h"
#include "archive/UiServices.h"
#include "content/PageHelpers.h"
#include "content/SkTree.h"
#include "content/SkTreeEx.h"
#include "SkinControl/SkButtons.h"
#include "SkinControl/SkPanels.h"
#include "SkinControl/SkSplitter.h"
#include "structure/ControlFamily.h"
#include "structure/SkForm.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

// Deeper "click_but"/"click_spbut" nesting than this is taken for a button
// that (directly or through others) clicks itself.
constexpr int kMaxClickDepth = 16;

// One command being carried out.
struct Call {
    TSkStract &sk;
    const RHelpAction &action;
    const RCommand &command;
    QString a1, a2;  // fetched: an 'open_file(...)' argument is already the chosen file
};

using Handler = void (*)(Call &);

// Looks a name up without the "not found" report, for objects that may
// legitimately be absent.
template <typename F>
auto quietly(TSkStract &sk, F lookup) {
    const bool saved = sk.ReportErrors;
    sk.ReportErrors = false;
    auto result = lookup();
    sk.ReportErrors = saved;
    return result;
}

// --- window commands --------------------------------------------------------

// Images cannot be built yet, so there is no picture scaling to suspend
// around closing or maximizing.

void formClose(Call &c) {
    TSkForm *form = c.sk.Form;
    if (!form) return;
    if (!c.a1.isEmpty()) {
        form->closeWithResult(TextToInt(c.a1));
        return;
    }
    // Without a result the whole program ends. Leaving through the event loop
    // instead of exiting on the spot lets every window and interpreter be
    // destroyed normally, so positions and favorites are still saved.
    form->close();
    QCoreApplication::exit(0);
}

void formMini(Call &c) {
    if (c.sk.Form) c.sk.Form->minimizeOrRestore();
}

void formMaxi(Call &c) {
    if (!c.sk.Form) return;
    c.sk.Form->maximizeOrRestore();
    c.sk.Form->update();
}

void formShow(Call &c) {
    if (c.a1.isEmpty() || !c.sk.Form) return;
    QPointer<TfrmFORM> window = new TfrmFORM(c.sk.Form);
    QPointer<TSkStract> interpreter = new TSkStract(window, c.a1);
    interpreter->LoadStructure();
    interpreter->Activate();
    window->ShowModal();
    // The interpreter goes first: its teardown still reads the window
    // (position, favorites).
    delete interpreter.data();
    delete window.data();
}

void run(Call &c) {
    if (c.a1.isEmpty()) return;
    ShellOpen(MakeFullPath(c.a1), c.a2, QStringLiteral("open"));
}

void helpId(Call &c) { c.sk.HelpId = c.a1; }

// There is no help system on this platform: the help file is handed to the
// desktop to open, with the topic as its parameter, when the file exists;
// otherwise nothing happens.
void help(Call &c) {
    if (c.a1.isEmpty()) return;
    const QString file = MakeFullPath(c.a1);
    if (!QFileInfo::exists(toNativePath(file))) return;
    const QString topic = c.a2.isEmpty() ? c.sk.HelpId : c.a2;
    ShellOpen(file, topic, QStringLiteral("open"));
}

void test(Call &c) { uiServices().showMessage(c.a1 + QLatin1Char('*') + c.a2); }

// --- menus and favorites ----------------------------------------------------

void menuShow(Call &c) {
    TSkPopMenu *menu = c.sk.GetPopMenu(c.a1);
    if (!menu) return;
    c.sk.RefreshMenu(menu);
    QPoint at(c.action.X, c.action.Y + c.action.Height);
    if (c.action.X == 0 && c.action.Y == 0 && c.action.Height == 0 && !c.a2.isEmpty()) {
        QWidget *button = quietly(c.sk, [&]() -> QWidget * {
            if (QWidget *b = c.sk.GetButton(c.a2)) return b;
            return c.sk.GetSpButton(c.a2);
        });
        if (button) {
            at = button->mapToGlobal(QPoint(0, 0)) + QPoint(0, button->height());
        } else {
            uiServices().showMessage(QStringLiteral("menu_show. Не найден контрол ") + c.a2);
            at = QPoint(0, 0);
        }
    }
    // popup, not exec: scripts and other events go on while the menu is open.
    menu->popup(at);
}

void menuDelFavore(Call &c) { c.sk.DelFavorite(c.command.ArgText); }

// A tree's favorite is its selected node's action, so choosing it later
// shows the page the way the tree would; a checkable tree's is the link.
void treeAddFavorite(Call &c) {
    auto *tree = qobject_cast<TSkTree *>(c.sk.GetComponent(c.a1, QStringLiteral("tree")));
    if (!tree || tree->SelectedLink().isEmpty()) return;
    c.sk.AddFavorite(tree->Selected()->text(0) + QLatin1Char('=') + tree->SelectedAction());
}
void treeDelFavorite(Call &c) {
    auto *tree = qobject_cast<TSkTree *>(c.sk.GetComponent(c.a1, QStringLiteral("tree")));
    if (!tree || tree->SelectedLink().isEmpty()) return;
    c.sk.DelFavorite(tree->SelectedAction());
}
void treeExAddFavorite(Call &c) {
    auto *tree = qobject_cast<TSkTreeEx *>(c.sk.GetComponent(c.a1, QStringLiteral("tree_ex")));
    if (!tree) return;
    const QString link = tree->SelectedLink();
    if (link.isEmpty()) return;
    c.sk.AddFavorite(tree->Focused()->text(0) + QLatin1Char('=') + link);
}

// --- buttons, panels, splitters, any control ---------------------------------

// Runs a control's click one level deeper, refusing when the nesting shows a
// button that keeps clicking itself.
void nestedClick(Call &c, QObject *control) {
    if (c.sk.ClickDepth >= kMaxClickDepth) {
        uiServices().showMessage(c.command.Word + QStringLiteral(". Слишком глубокая вложенность нажатий: ") + c.a1);
        return;
    }
    ++c.sk.ClickDepth;
    QPointer<TSkStract> alive(&c.sk);
    c.sk.ControlClick(control);
    if (alive) --c.sk.ClickDepth;
}

void clickBut(Call &c) {
    if (TSkButton *button = c.sk.GetButton(c.a1)) nestedClick(c, button);
}
void clickSpBut(Call &c) {
    if (TSkSpeedButton *button = c.sk.GetSpButton(c.a1)) nestedClick(c, button);
}

void spButtonDown(Call &c) {
    if (TSkSpeedButton *button = c.sk.GetSpButton(c.a1)) {
        button->setDown(TextToBool(c.a2, true));
        button->StickyDown = button->Down();
    }
}
void sButtonDown(Call &c) {
    if (TSkSpeedButton *button = c.sk.GetSpButton(c.a1)) button->ToggleDown();
}
void buttonShowOrHide(Call &c) {
    if (TSkButton *button = c.sk.GetButton(c.a1)) button->ToggleVisible();
}
void spButtonShowOrHide(Call &c) {
    if (TSkSpeedButton *button = c.sk.GetSpButton(c.a1)) button->ToggleVisible();
}
void panelShowOrHide(Call &c) {
    if (TSkPanel *panel = c.sk.GetPanel(c.a1)) panel->ToggleVisible();
}
void splitShowOrHide(Call &c) {
    if (TSkSplitter *splitter = c.sk.GetSplitter(c.a1)) splitter->ToggleVisible();
}

void visible(Call &c) {
    QObject *object = c.sk.GetControl(c.a1);
    const bool value = TextToBool(c.a2, true);
    if (auto *widget = qobject_cast<QWidget *>(object)) widget->setVisible(value);
    else if (auto *item = qobject_cast<QAction *>(object)) item->setVisible(value);
}

void enabled(Call &c) {
    QObject *object = c.sk.GetControl(c.a1);
    const bool value = TextToBool(c.a2, true);
    if (auto *widget = qobject_cast<QWidget *>(object)) widget->setEnabled(value);
    else if (auto *item = qobject_cast<QAction *>(object)) item->setEnabled(value);
}

void nothing(Call &) {}

// The words every interpreter knows. Words of the page view, the trees and
// the input controls are registered by their families (RegisterCommand);
// words of controls not built yet reach the owner through OnUnknownAction
// like any other word this interpreter does not know.
const QHash<QString, Handler> &commandTable() {
    static const QHash<QString, Handler> table = {
        {QStringLiteral("form_close"), formClose},
        {QStringLiteral("form_mini"), formMini},
        {QStringLiteral("form_maxi"), formMaxi},
        {QStringLiteral("form_show"), formShow},
        {QStringLiteral("run"), run},
        {QStringLiteral("help_id"), helpId},
        {QStringLiteral("help"), help},
        {QStringLiteral("test"), test},
        {QStringLiteral("menu_show"), menuShow},
        {QStringLiteral("menu_del_favore"), menuDelFavore},
        {QStringLiteral("tree_add_favorite"), treeAddFavorite},
        {QStringLiteral("tree_del_favorite"), treeDelFavorite},
        {QStringLiteral("treeex_add_favorite"), treeExAddFavorite},
        {QStringLiteral("click_but"), clickBut},
        {QStringLiteral("click_spbut"), clickSpBut},
        {QStringLiteral("spbutton_down"), spButtonDown},
        {QStringLiteral("sbutton_down"), sButtonDown},
        {QStringLiteral("button_show_or_hide"), buttonShowOrHide},
        {QStringLiteral("spbutton_show_or_hide"), spButtonShowOrHide},
        {QStringLiteral("panel_show_or_hide"), panelShowOrHide},
        {QStringLiteral("split_show_or_hide"), splitShowOrHide},
        {QStringLiteral("visible"), visible},
        {QStringLiteral("enabled"), enabled},
        {QStringLiteral("nil"), nothing},
    };
    return table;
}

// The record of a button: its height and the screen position of its
// top-left corner, so that a menu it opens drops just below it.
void fillFromButton(RHelpAction &action, const QWidget *button, const QString &text) {
    action.Text = text;
    action.Height = button->height();
    const QPoint origin = button->mapToGlobal(QPoint(0, 0));
    action.X = origin.x();
    action.Y = origin.y();
}

}  // namespace

void TSkStract::ExecuteAction(RHelpAction action) {
    const TSkCommand commands(action.Text);
    // A command may close the window and free this interpreter (form_close
    // inside a nested run, a modal window's teardown): stop then.
    QPointer<TSkStract> alive(this);
    try {
        for (int i = 0; i < commands.Count(); ++i) {
            const RCommand &command = commands.Commands[i];
            Call call{*this, action, command, FetchArgument(command.Args, 0), FetchArgument(command.Args, 1)};
            if (!alive) return;
            if (const Handler handler = commandTable().value(command.Word)) {
                handler(call);
                if (!alive) return;
                continue;
            }
            if (const CommandHandler handler = registeredCommand(command.Word)) {
                CommandCall familyCall{*this, action, command, call.a1, call.a2};
                handler(familyCall);
                if (!alive) return;
                continue;
            }
            if (!OnUnknownAction) continue;
            RHelpAction handed = action;
            handed.Text = commands.Rebuild(i);
            if (!command.Rest.isEmpty()) handed.Text += QStringLiteral("//") + command.Rest;
            // Copy the hook: the owner may replace it while it runs.
            const auto hook = OnUnknownAction;
            hook(handed);
            return;
        }
    } catch (const ConversionError &error) {
        // A bad number ends the whole run; the reader sees why.
        uiServices().showMessage(error.message());
    }
}

void TSkStract::RunActionText(const QString &text) {
    RHelpAction action;
    action.Text = text;
    ExecuteAction(action);
}

void TSkStract::ControlClick(QObject *control) {
    RHelpAction action;
    if (auto *button = qobject_cast<TSkButton *>(control)) fillFromButton(action, button, button->Action);
    else if (auto *button = qobject_cast<TSkSpeedButton *>(control)) fillFromButton(action, button, button->Action);
    else if (auto *item = qobject_cast<TSkItem *>(control)) action.Text = item->Action;
    else if (auto *panel = qobject_cast<TSkPanel *>(control)) action.Text = panel->Action;
    else
        for (const ControlFamily &family : controlFamilies())
            if (family.click && family.click(*this, control, action)) break;
    // Combo boxes, trees, list boxes, images and check boxes add their
    // clicks with their controls; any other control runs nothing.
    if (action.Text.isEmpty()) return;
    ExecuteAction(action);
}

void TSkStract::ControlKeyDown(QObject *control, int key) {
    // Edit boxes (Enter runs their action) and checkable trees (space flips
    // the focused item) answer keys through their families.
    RHelpAction action;
    for (const ControlFamily &family : controlFamilies())
        if (family.keyDown && family.keyDown(*this, control, key, action)) break;
    if (!action.Text.isEmpty()) ExecuteAction(action);
}
