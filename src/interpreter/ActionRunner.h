#pragma once
// Runs the action texts of one interpreter: splits a text into commands,
// runs each through the table of registered words, hands the first word
// nobody registered (with the rest of the chain) to the interpreter's owner,
// turns a used control into the record it runs, and keeps "click_but" from
// nesting without end. TSkStract's ExecuteAction, RunActionText,
// ControlClick and ControlKeyDown are this runner's.

#include "language/HelpAction.h"

class QObject;
class QString;
class TSkStract;

class ActionRunner {
public:
    explicit ActionRunner(TSkStract &interpreter) : m_sk(interpreter) {}
    ActionRunner(const ActionRunner &) = delete;
    ActionRunner &operator=(const ActionRunner &) = delete;

    // A command may close the window and free the interpreter (and with it
    // this runner): the run stops then.
    void run(RHelpAction action);
    void click(QObject *control);
    void keyDown(QObject *control, int key);
    // A control's click one level deeper ("click_but"). When the nesting
    // passes 16 or the chain (everything one outermost click sets off) passes
    // 4,096 clicks, the rest of the chain is dropped with one message.
    void nestedClick(QObject *control, const QString &word, const QString &name);
    int clickDepth() const { return m_clickDepth; }

private:
    TSkStract &m_sk;
    int m_clickDepth = 0;
    int m_runDepth = 0;         // runs in progress, nested ones included
    int m_chainClicks = 0;      // nested clicks since the chain began
    bool m_chainStopped = false;  // a limit was reached in this chain
};
