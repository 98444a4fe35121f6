/*
 * load(), loadIfThere() and openPack() all rely on the subclass's find(). When find() returns
 * nothing, they show the missing-file message through uiServices().
 */
#include "archive/ResourceProvider.h"

#include "archive/Pack.h"
#include "base/UiServices.h"

QString MissingFileMessage(const QString &name) { return QStringLiteral("Не найден файл \r\n") + name; }

QByteArray ResourceProvider::load(const QString &name) const { return loadIfThere(name).value_or(QByteArray()); }

std::optional<QByteArray> ResourceProvider::loadIfThere(const QString &name) const {
    std::optional<QByteArray> bytes = find(name);
    if (!bytes) uiServices().showMessage(MissingFileMessage(name));
    return bytes;
}

std::unique_ptr<TPack> ResourceProvider::openPack(const QString &name) const {
    // A missing file gives an empty stream after its message has been shown.
    return std::make_unique<TPack>(load(name));
}
