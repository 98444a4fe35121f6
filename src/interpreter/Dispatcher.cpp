// The dispatcher: runs action texts command by command against the objects
// this interpreter built, and turns a used control into an action record.

#include "interpreter/SkStract.h"

#include "base/PathUtils.h"
#include "base/SystemUtils.h"
#include "base/TextUtils.h"
#include "base/UiServices.h"
#include "interpreter/ControlFamily.h"
#include "interpreter/Logging.h"
#include "interpreter/SkForm.h"
#include "interpreter/SkPopMenu.h"
#include "language/Arguments.h"
#include "language/SkCommand.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace {

// Deeper "click_but"/"click_spbut" nesting than this is taken for a button
// that (directly or through others) clicks itself.
constexpr int kMaxClickDepth = 16;

using Call = CommandCall;

// --- window commands --------------------------------------------------------

void formClose(Call &c) {
    TSkForm *form = c.sk.Form;
    if (!form) return;
    // Pictures stop refitting themselves to a window that is going away.
    c.sk.SuspendImageScale();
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
    // Pictures refit once to the new size, not at every step of the change.
    c.sk.SuspendImageScale();
    c.sk.Form->maximizeOrRestore();
    c.sk.ResumeImageScale();
    c.sk.Form->update();
}

void formShow(Call &c) {
    if (c.a1.isEmpty() || !c.sk.Form) return;
    QPointer<TfrmFORM> window = new TfrmFORM(c.sk.Form);
    QPointer<TSkStract> interpreter = new TSkStract(window, c.a1, c.sk.Resources);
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
    TSkPopMenu *menu = c.sk.Get<TSkPopMenu>(c.a1);
    if (!menu) return;
    c.sk.RefreshMenu(menu);
    QPoint at(c.action.X, c.action.Y + c.action.Height);
    if (c.action.X == 0 && c.action.Y == 0 && c.action.Height == 0 && !c.a2.isEmpty()) {
        auto *button = qobject_cast<QWidget *>(c.sk.Objects.find(c.a2, QStringLiteral("button")));
        if (!button) button = qobject_cast<QWidget *>(c.sk.Objects.find(c.a2, QStringLiteral("sp_button")));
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

}  // namespace

// The words every interpreter knows. The families register the words of
// their controls (RegisterCommand); a word nobody registered reaches the
// owner through OnUnknownAction.
void registerInterpreterCommands() {
    const struct {
        const char *word;
        void (*handler)(Call &);
    } commands[] = {
        {"form_close", formClose}, {"form_mini", formMini},   {"form_maxi", formMaxi},
        {"form_show", formShow},   {"run", run},              {"help_id", helpId},
        {"help", help},            {"test", test},            {"menu_show", menuShow},
        {"menu_del_favore", menuDelFavore},                   {"visible", visible},
        {"enabled", enabled},      {"nil", nothing},
    };
    for (const auto &command : commands) RegisterCommand(QLatin1String(command.word), command.handler);
}

void TSkStract::ExecuteAction(RHelpAction action) {
    if (!action.Text.isEmpty())
        qCDebug(lcInterpreter, "%s runs \"%s\"", qUtf8Printable(FileName), qUtf8Printable(action.Text));
    const TSkCommand commands(action.Text);
    // A command may close the window and free this interpreter (form_close
    // inside a nested run, a modal window's teardown): stop then.
    QPointer<TSkStract> alive(this);
    try {
        for (int i = 0; i < commands.Count(); ++i) {
            const RCommand &command = commands.Commands[i];
            CommandCall call{*this, action, command, FetchArgument(command.Args, 0), FetchArgument(command.Args, 1)};
            if (!alive) return;
            if (const CommandHandler handler = registeredCommand(command.Word)) {
                handler(call);
                if (!alive) return;
                continue;
            }
            if (!OnUnknownAction) continue;
            RHelpAction handed = action;
            handed.Text = commands.Rebuild(i);
            if (!command.Rest.isEmpty()) handed.Text += QStringLiteral("//") + command.Rest;
            qCDebug(lcInterpreter, "%s: \"%s\" is no interpreter word; handed to the window as \"%s\"",
                    qUtf8Printable(FileName), qUtf8Printable(command.Word), qUtf8Printable(handed.Text));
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
    if (const ControlFamily *family = familyOf(control)) {
        if (family->click) family->click(*this, control, action);
    } else {
        // What no family built itself (a menu's items) is offered to each.
        for (const ControlFamily &each : controlFamilies())
            if (each.click && each.click(*this, control, action)) break;
    }
    if (action.Text.isEmpty()) return;
    ExecuteAction(action);
}

void TSkStract::NestedClick(QObject *control, const QString &word, const QString &name) {
    if (ClickDepth >= kMaxClickDepth) {
        uiServices().showMessage(word + QStringLiteral(". Слишком глубокая вложенность нажатий: ") + name);
        return;
    }
    ++ClickDepth;
    QPointer<TSkStract> alive(this);
    ControlClick(control);
    if (alive) --ClickDepth;
}

void TSkStract::ControlKeyDown(QObject *control, int key) {
    // Edit boxes (Enter runs their action) and checkable trees (space flips
    // the focused item) answer keys through their families.
    RHelpAction action;
    for (const ControlFamily &family : controlFamilies())
        if (family.keyDown && family.keyDown(*this, control, key, action)) break;
    if (!action.Text.isEmpty()) ExecuteAction(action);
}
