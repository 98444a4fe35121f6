/*
 * Keeps every built object twice: once in one list in build order, and once in a list per
 * lower-case type word. Both hold QPointers, so a freed object reads as null instead of dangling.
 * add fills both views, the finds and ofType read them, and deleteAll frees the objects and
 * empties both.
 */
#include "interpreter/ObjectRegistry.h"

#include "base/TextUtils.h"

#include <QVariant>

namespace {

// Returns the first live match in list order, so of two objects with one name the one built
// earlier wins.
QObject *named(const QList<QPointer<QObject>> &list, const QString &name) {
    for (const QPointer<QObject> &object : list)
        if (object && sameText(object->objectName(), name)) return object;
    return nullptr;
}

}  // namespace

void ObjectRegistry::add(QObject *object, const QString &type) {
    const QString word = type.toLower();
    // This property is what typeOf reads, so an object reports the word it was last filed under.
    object->setProperty("quireType", word);
    m_objects.append(object);
    m_byType[word].append(object);
}

QObject *ObjectRegistry::find(const QString &name) const { return named(m_objects, name); }

QObject *ObjectRegistry::find(const QString &name, const QString &type) const {
    const auto list = m_byType.constFind(type.toLower());
    return list == m_byType.constEnd() ? nullptr : named(*list, name);
}

QList<QObject *> ObjectRegistry::ofType(const QString &type) const {
    QList<QObject *> result;
    for (const QPointer<QObject> &object : m_byType.value(type.toLower()))
        if (object) result.append(object);
    return result;
}

void ObjectRegistry::deleteAll() {
    // A QPointer already cleared is one that went with its container.
    for (qsizetype i = m_objects.size() - 1; i >= 0; --i) delete m_objects[i].data();
    m_objects.clear();
    m_byType.clear();
}

QString ObjectRegistry::typeOf(const QObject *object) {
    return object ? object->property("quireType").toString() : QString();
}
