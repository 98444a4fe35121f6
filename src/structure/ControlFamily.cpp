#include "structure/ControlFamily.h"

#include <QHash>
#include <QList>

void registerControlFamilies();  // ControlFamilies.cpp

namespace {

struct Registry {
    QList<ControlFamily> families;
    QHash<QString, CommandHandler> commands;
};

Registry &rawRegistry() {
    static Registry registry;
    return registry;
}

Registry &registry() {
    // Families register on first use, from one place, so that nothing
    // depends on static initialisers surviving the link of a static library.
    static const bool registered = [] {
        registerControlFamilies();
        return true;
    }();
    (void)registered;
    return rawRegistry();
}

}  // namespace

void RegisterControlFamily(const ControlFamily &family) { rawRegistry().families.append(family); }

void RegisterCommand(const QString &word, const CommandHandler &handler) {
    rawRegistry().commands.insert(word.toLower(), handler);
}

const QList<ControlFamily> &controlFamilies() { return registry().families; }

const ControlFamily *familyOfType(const QString &type) {
    for (const ControlFamily &family : controlFamilies())
        if (family.types.contains(type)) return &family;
    return nullptr;
}

CommandHandler registeredCommand(const QString &word) { return registry().commands.value(word); }
