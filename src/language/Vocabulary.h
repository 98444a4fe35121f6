#pragma once
// The words a structure file may use, for reading a manual without building
// it: every object type with the keys its sections take and the kind of
// value each holds, and every action word the program answers.
//
// The controls read their keys in the widget layers, which a tool without a
// display cannot link, so the words are listed here. tests/windows builds
// every family and window and checks that these lists and the program agree:
// each key listed for a type is taken by that type's family, no type takes a
// key listed for another type alone, and the registered action words are
// exactly the registered ones listed here.

#include <QString>
#include <QStringList>
#include <optional>

enum class KeyKind {
    Text,        // any text (captions, hints, booleans, style objects)
    Int,         // an integer (TextToInt)
    Size,        // an integer, or an integer followed by "%" (parent panels)
    Color,       // a colour (TextToColor)
    Font,        // 'name*size*colour*style': the size an integer, the colour a colour
    Anchor,      // four fields split at spaces, each an integer or "*"
    Action,      // an action text
    Actions,     // action texts separated by ";" (menu items)
    HotKeys,     // key texts separated by ";" (menu items)
    HotKeyEntry, // 'key*action'
    File,        // a file of the manual the control reads (page, tree, list)
    Object,      // the name of an object of objectType
    Objects,     // names of objects separated by ";"
    MaxButtons,  // 'names*names': speed buttons shown and hidden when maximized
};

struct KeyRule {
    KeyKind kind = KeyKind::Text;
    QString objectType;  // for Object: the type word the object must have ("" = any)
};

// Every type word a section's "type" key may give, lower-case: the form,
// hot keys, "none" and every type a control family builds.
const QStringList &structureTypeWords();
bool isStructureType(const QString &typeWord);
// The keys of the type's table (lower-case), common keys included; empty for
// an unknown type.
QStringList keysOfType(const QString &typeWord);
// The keys of the type's own table, without the common keys every placed
// control takes (the interpreter reads those; the control's family reads
// these).
QStringList ownKeysOfType(const QString &typeWord);
// Whether sections of the type take any key ("hot_key", "parent_panel", "none").
bool typeTakesAnyKey(const QString &typeWord);
// What the key of a section of that type holds; nothing for a key the type
// does not know. Types that take any key ("hot_key", "parent_panel",
// "none") know every key.
std::optional<KeyRule> keyRule(const QString &typeWord, const QString &key);
// The types whose objects hold others ("master" may name them).
bool isContainerType(const QString &typeWord);

// Action words registered by the interpreter and the control families.
const QStringList &registeredActionWords();
// Action words that a window answers itself (handed over as unknown words).
const QStringList &windowActionWords();
bool isKnownActionWord(const QString &word);
// For action words whose first argument names an object: its type word
// ("" = any object); nothing for other words.
std::optional<QString> actionObjectType(const QString &word);
