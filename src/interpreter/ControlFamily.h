#pragma once
// Every object type of a structure file is built by a control family that
// plugs into the interpreter through one registration: it says which type
// words it builds, how it reads its keys, what a click or a key on its
// controls runs, which command words it answers, and what the state dump
// shows of its controls. The interpreter never names a control class; a new
// type is a new family in the folder of its control.

#include "language/HelpAction.h"
#include "language/SkCommand.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;
class QWidget;
class TSkPopMenu;
class TSkStract;

struct ControlFamily {
    QString name;                // for messages and tests ("html", "trees", …)
    QStringList types;           // type words this family builds
    QStringList containerTypes;  // those of its types that hold other objects
    QStringList defaultStyled;   // those drawn with the theme's "default" style object
    // False for objects that are not laid out in a container (pop-up menus):
    // they are created on the window, get no common keys and are not shown.
    bool placed = true;
    // False for types whose sections have no "anchor" key (splitters).
    bool anchored = true;

    // Creates the control for a type word of the family inside the container
    // (the interpreter then names it, files it and applies its keys), and
    // wires its events to the interpreter. nullptr: build nothing.
    std::function<QWidget *(TSkStract &sk, const QString &type, QWidget *container)> create;

    // A common key ("width", "height", …) that the family reads its own way.
    // Returns false to leave the key to the interpreter.
    std::function<bool(QWidget *control, const QString &key, const QString &value)> commonKey;

    // Applies one key of the type's own table (after the common keys, in
    // file order). The key is lower-cased. Returns false for a key the type
    // does not know (it is then ignored). "anchor" is handled before this is
    // asked. May throw ConversionError.
    std::function<bool(TSkStract &sk, QObject *control, const QString &type, const QString &key,
                       const QString &value)> setKey;

    // Runs once after all keys of the section were applied (optional).
    std::function<void(TSkStract &sk, QObject *control, const QString &type)> keysApplied;

    // The widget the children of a container are built into (a scroll box's
    // scrolled contents); the control itself when not given.
    std::function<QWidget *(QWidget *control)> childArea;

    // Centres the control along one axis when its anchor fixes neither edge
    // of that axis (panels); others stay where they are.
    std::function<void(QWidget *control, bool horizontal)> centre;

    // Whether the window can be dragged by the control when the form's
    // "moving" key is on.
    std::function<bool(QObject *control)> dragsWindow;

    // After the window's size changed (recentre, re-apply percent sizes) and
    // before the frame resizes it (remember sizes as percentages).
    std::function<void(QObject *control)> relayout;
    std::function<void(QObject *control)> storeSizes;

    // Around closing or maximizing the window (SuspendImageScale,
    // ResumeImageScale): controls that fit a picture to their size stop and
    // start doing so.
    std::function<void(QObject *control)> suspendScale;
    std::function<void(QObject *control)> resumeScale;

    // Fills the record a click on the control runs (ControlClick). Returns
    // false when the control is not of this family.
    std::function<bool(TSkStract &sk, QObject *control, RHelpAction &action)> click;

    // Fills the record a key on the control runs, or acts at once
    // (ControlKeyDown). Returns false when the control is not of this family.
    std::function<bool(TSkStract &sk, QObject *control, int key, RHelpAction &action)> keyDown;

    // Lists the control's history as the items of a history menu. Returns
    // false when the control keeps no history.
    std::function<bool(QObject *control, TSkPopMenu &menu)> fillHistoryMenu;

    // Adds what matters of the control to its state-dump object. Returns
    // false when the control is not of this family.
    std::function<bool(const QObject *control, QJsonObject &json)> dump;
};

// One command of an action text as the dispatcher hands it to a handler.
struct CommandCall {
    TSkStract &sk;
    const RHelpAction &action;  // the record being run (its numbers)
    const RCommand &command;    // word, argument text, arguments, rest
    QString a1, a2;             // the first two arguments, fetched: an
                                // 'open_file(...)' argument is the chosen file
};
using CommandHandler = std::function<void(CommandCall &call)>;

// Registering twice under one family name or command word keeps the first.
void RegisterControlFamily(const ControlFamily &family);
void RegisterCommand(const QString &word, const CommandHandler &handler);

// The registered families and commands. The interpreter's own (pop-up
// menus, window and control commands) register on first use; the layers
// above register theirs at start (registerControlFamilies and
// registerViewFamilies).
const QList<ControlFamily> &controlFamilies();
const ControlFamily *familyOfType(const QString &type);
const ControlFamily *familyOf(const QObject *object);
CommandHandler registeredCommand(const QString &word);
