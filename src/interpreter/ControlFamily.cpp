/*
 * Keeps one process-wide store of control families and command words. Registration writes straight
 * into rawRegistry, while every reader goes through registry(). The first read registers the
 * pop-up menu family and the interpreter's own words, and those calls write through rawRegistry,
 * so filling the store never re-enters its own start-up. Families are searched in the order they
 * were registered.
 */
#include "interpreter/ControlFamily.h"

#include "interpreter/CommandWords.h"
#include "interpreter/ObjectRegistry.h"

#include <QHash>
#include <QList>

void registerPopMenuFamily();        // PopMenuFamily.cpp
void registerInterpreterCommands();  // InterpreterCommands.cpp

namespace {

struct Registry {
    QList<ControlFamily> families;
    QHash<QString, CommandHandler> commands;
};

Registry &rawRegistry() {
    static Registry registry;
    return registry;
}

// The function-local static runs its lambda once, on the first read of the store, even when
// several readers start at once.
Registry &registry() {
    // The interpreter's own families and words register on first use, from
    // one place, so that nothing depends on static initialisers surviving
    // the link of a static library.
    static const bool registered = [] {
        registerPopMenuFamily();
        registerInterpreterCommands();
        return true;
    }();
    (void)registered;
    return rawRegistry();
}

}  // namespace

void RegisterControlFamily(const ControlFamily &family) {
    for (const ControlFamily &known : std::as_const(rawRegistry().families))
        if (known.name == family.name) return;
    rawRegistry().families.append(family);
}

void RegisterCommand(const QString &word, const CommandHandler &handler) {
    const QString key = word.toLower();
    if (!rawRegistry().commands.contains(key)) rawRegistry().commands.insert(key, handler);
}

const QList<ControlFamily> &controlFamilies() { return registry().families; }

// Returns the first registered family whose types list holds the word, or nullptr when no family
// builds that type.
const ControlFamily *familyOfType(const QString &type) {
    for (const ControlFamily &family : controlFamilies())
        if (family.types.contains(type)) return &family;
    return nullptr;
}

const ControlFamily *familyOf(const QObject *object) { return familyOfType(ObjectRegistry::typeOf(object)); }

CommandHandler registeredCommand(const QString &word) { return registry().commands.value(word); }

// The keys are already lower-case because RegisterCommand lowers each word before storing it.
QStringList registeredCommandWords() {
    QStringList words = registry().commands.keys();
    words.sort();
    return words;
}
