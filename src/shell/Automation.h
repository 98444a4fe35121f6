#pragma once
// The script runner: drives the viewer from a text file of steps, for tests
// and for authors debugging their structure files (docs/automation.md).
//
// The runner advances on the event loop with a timer, never in a loop of its
// own, so it goes on inside modal windows and open pop-up menus, which run
// nested event loops.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TSkForm;

struct ScriptStep {
    int line = 0;        // 1-based line in the script
    QString verb;        // "action", "click", … lower-cased
    QStringList args;    // the step's arguments; a trailing free text is one argument
};

struct ScriptParse {
    QList<ScriptStep> steps;
    QString error;       // empty when the whole script is well formed
    int errorLine = 0;
};

// Splits a script into steps and checks each step's shape (verb known, the
// right number of arguments, numbers where numbers belong).
ScriptParse parseScript(const QString &text);

// Exit code of a script that stopped at a step it could not carry out.
constexpr int kScriptFailedExitCode = 3;

// Installs the automation UI services at once (so that nothing modal blocks
// the loading), then runs the script from the moment the main window is
// shown. Ends the program when the script ends: with "quit CODE", with 0
// after the last step, with kScriptFailedExitCode on a failing step.
void runScriptWhenReady(TSkForm *mainWindow, const QString &file);
