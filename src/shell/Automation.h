#pragma once
// The script runner: drives the viewer from a text file of steps, for tests
// and for authors debugging their structure files (docs/automation.md).
//
// The runner advances on the event loop with a timer, never in a loop of its
// own, so it goes on inside modal windows and open pop-up menus, which run
// nested event loops.

#include <QJsonObject>
#include <QJsonValue>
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
// "wait until" keeps its words in args as written, the value unquoted and
// the timeout always present:
//   {"until", WINDOW, CONTROL, FIELD, VALUE, MS}     a control's field
//   {"until", "window", WINDOW, FIELD, VALUE, MS}    a window's field

// How long "wait until" waits when the script names no timeout.
constexpr int kWaitUntilDefaultMs = 10000;

struct ScriptParse {
    QList<ScriptStep> steps;
    QString error;       // empty when the whole script is well formed
    int errorLine = 0;
};

// Splits a script into steps and checks each step's shape (verb known, the
// right number of arguments, numbers where numbers belong).
ScriptParse parseScript(const QString &text);

// The field at a dotted path ("geometry.width", "items.0.caption": names
// for objects, indexes for arrays); nothing when the path leads nowhere.
std::optional<QJsonValue> dumpField(const QJsonObject &object, const QString &path);

// A dump value as "wait until" compares it: strings as they are, numbers
// and booleans as JSON writes them, arrays and objects as compact JSON.
QString dumpValueText(const QJsonValue &value);

// Exit code of a script that stopped at a step it could not carry out.
constexpr int kScriptFailedExitCode = 3;

// Installs the automation UI services at once (so that nothing modal blocks
// the loading), then runs the script from the moment the main window is
// shown. Ends the program when the script ends: with "quit CODE", with 0
// after the last step, with kScriptFailedExitCode on a failing step.
void runScriptWhenReady(TSkForm *mainWindow, const QString &file);
