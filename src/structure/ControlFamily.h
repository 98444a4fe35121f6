#pragma once
// A family of controls (the page view, the trees, the input controls, …)
// plugs into the interpreter through one registration instead of edits to
// the builder, the property reader, the dispatcher and the state dump: it
// says which type words it builds, how it reads its keys, what a click or a
// key on its controls runs, which command words it answers, and what the
// state dump should show of its controls.

#include "actions/HelpAction.h"
#include "actions/SkCommand.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;
class QWidget;
class TSkStract;

struct ControlFamily {
    QString name;              // for messages and tests ("html", "trees", …)
    QStringList types;         // type words this family builds
    QStringList containerTypes;  // those of its types that hold other objects

    // Creates the control for a type word of the family inside the container
    // (the interpreter then names it, files it and applies its keys), and
    // wires its events to the interpreter. nullptr: build nothing.
    std::function<QWidget *(TSkStract &sk, const QString &type, QWidget *container)> create;

    // Applies one key of the type's own table (after the common keys, in
    // file order). The key is lower-cased. Returns false for a key the type
    // does not know (it is then ignored). "anchor" is handled before this is
    // asked. May throw ConversionError.
    std::function<bool(TSkStract &sk, QObject *control, const QString &type, const QString &key,
                       const QString &value)> setKey;

    // Runs once after all keys of the section were applied (optional).
    std::function<void(TSkStract &sk, QObject *control, const QString &type)> keysApplied;

    // Fills the record a click on the control runs (ControlClick). Returns
    // false when the control is not of this family.
    std::function<bool(TSkStract &sk, QObject *control, RHelpAction &action)> click;

    // Fills the record a key on the control runs, or acts at once
    // (ControlKeyDown). Returns false when the control is not of this family.
    std::function<bool(TSkStract &sk, QObject *control, int key, RHelpAction &action)> keyDown;

    // Adds what matters of the control to its state-dump object. Returns
    // false when the control is not of this family.
    std::function<bool(const QObject *control, QJsonObject &json)> dump;
};

// One command of an action text as the dispatcher hands it to a handler.
struct CommandCall {
    TSkStract &sk;
    RHelpAction &action;       // the record being run (its numbers)
    const RCommand &command;   // word, argument text, arguments, rest
    QString a1, a2;            // the first two arguments, fetched
};
using CommandHandler = std::function<void(CommandCall &call)>;

void RegisterControlFamily(const ControlFamily &family);
void RegisterCommand(const QString &word, const CommandHandler &handler);

// The registered families and commands. The first call registers every
// family the program has (registerControlFamilies in ControlFamilies.cpp).
const QList<ControlFamily> &controlFamilies();
const ControlFamily *familyOfType(const QString &type);
CommandHandler registeredCommand(const QString &word);
