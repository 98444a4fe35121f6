// The words every interpreter knows: window commands, running programs and
// help, menus and favorites, showing and enabling any control. The words of
// controls are registered by their families.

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
