#include "interpreter/ActionRunner.h"

#include "base/TextUtils.h"
#include "base/UiServices.h"
#include "interpreter/ControlFamily.h"
#include "interpreter/Logging.h"
#include "interpreter/SkStract.h"
#include "language/Arguments.h"
#include "language/SkCommand.h"

#include <QPointer>

namespace {

// Deeper "click_but"/"click_spbut" nesting than this is taken for a button
// that (directly or through others) clicks itself.
constexpr int kMaxClickDepth = 16;
// More clicks than this in one chain (one click of the reader's, with all
// the clicks it sets off) are taken for buttons that set each other off
// without end: three self-clicks under the depth limit alone would be 3^16.
constexpr int kMaxClicksPerChain = 4096;

}  // namespace

void ActionRunner::run(RHelpAction action) {
    TSkStract &sk = m_sk;
    if (!action.Text.isEmpty())
        qCDebug(lcInterpreter, "%s runs \"%s\"", qUtf8Printable(sk.FileName), qUtf8Printable(action.Text));
    const TSkCommand commands(action.Text);
    QPointer<TSkStract> alive(&sk);
    // A run from outside any other (a click of the reader's, a hot key, a
    // script) begins a new chain of clicks.
    if (m_runDepth == 0) {
        m_chainClicks = 0;
        m_chainStopped = false;
    }
    struct RunDepth {
        QPointer<TSkStract> alive;
        int &depth;
        ~RunDepth() {
            if (alive) --depth;  // the runner went with its interpreter otherwise
        }
    } runDepth{alive, ++m_runDepth};
    try {
        for (int i = 0; i < commands.Count(); ++i) {
            const RCommand &command = commands.Commands[i];
            CommandCall call{sk, action, command, FetchArgument(command.Args, 0), FetchArgument(command.Args, 1)};
            if (!alive) return;
            if (const CommandHandler handler = registeredCommand(command.Word)) {
                handler(call);
                if (!alive) return;
                continue;
            }
            if (!sk.OnUnknownAction) continue;
            RHelpAction handed = action;
            handed.Text = commands.Rebuild(i);
            if (!command.Rest.isEmpty()) handed.Text += QStringLiteral("//") + command.Rest;
            qCDebug(lcInterpreter, "%s: \"%s\" is no interpreter word; handed to the window as \"%s\"",
                    qUtf8Printable(sk.FileName), qUtf8Printable(command.Word), qUtf8Printable(handed.Text));
            // Copy the hook: the owner may replace it while it runs.
            const auto hook = sk.OnUnknownAction;
            hook(handed);
            return;
        }
    } catch (const ConversionError &error) {
        // A bad number ends the whole run; the reader sees why.
        uiServices().showMessage(error.message());
    }
}

void ActionRunner::click(QObject *control) {
    RHelpAction action;
    if (const ControlFamily *family = familyOf(control)) {
        if (family->click) family->click(m_sk, control, action);
    } else {
        // What no family built itself (a menu's items) is offered to each.
        for (const ControlFamily &each : controlFamilies())
            if (each.click && each.click(m_sk, control, action)) break;
    }
    if (action.Text.isEmpty()) return;
    run(action);
}

void ActionRunner::keyDown(QObject *control, int key) {
    // Edit boxes (Enter runs their action) and checkable trees (space flips
    // the focused item) answer keys through their families.
    RHelpAction action;
    for (const ControlFamily &family : controlFamilies())
        if (family.keyDown && family.keyDown(m_sk, control, key, action)) break;
    if (!action.Text.isEmpty()) run(action);
}

void ActionRunner::nestedClick(QObject *control, const QString &word, const QString &name) {
    // Once stopped, the rest of the chain runs no more clicks and says
    // nothing more: the reader is told once.
    if (m_chainStopped) return;
    if (m_clickDepth >= kMaxClickDepth || m_chainClicks >= kMaxClicksPerChain) {
        m_chainStopped = true;
        uiServices().showMessage(word +
                                 (m_clickDepth >= kMaxClickDepth ? QStringLiteral(". Слишком глубокая вложенность нажатий: ")
                                                                 : QStringLiteral(". Слишком много нажатий подряд: ")) +
                                 name);
        return;
    }
    ++m_chainClicks;
    ++m_clickDepth;
    QPointer<TSkStract> alive(&m_sk);
    click(control);
    if (alive) --m_clickDepth;
}
