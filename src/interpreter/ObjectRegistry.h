#pragma once
// Every object an interpreter built, in build order, with its type word, and
// the lookups by name that the interpreter, the commands and the controls
// need. Lookups here are silent: reporting a missing object is the caller's
// choice (TSkStract::GetControl and GetComponent report).

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class ObjectRegistry {
public:
    // Files an object under its type word (lower case).
    void add(QObject *object, const QString &type);

    // The first object of that name (any case), of any type or of one type.
    QObject *find(const QString &name) const;
    QObject *find(const QString &name, const QString &type) const;
    // The object of the class's own type word (T::TypeWord) and class.
    template <class T>
    T *find(const QString &name) const {
        return qobject_cast<T *>(find(name, QString(T::TypeWord)));
    }

    // The objects of one type word, in build order (freed ones skipped).
    QList<QObject *> ofType(const QString &type) const;
    template <class T>
    QList<T *> all() const {
        QList<T *> result;
        for (QObject *object : ofType(QString(T::TypeWord)))
            if (T *typed = qobject_cast<T *>(object)) result.append(typed);
        return result;
    }

    // Every object in build order; a freed one reads as nullptr.
    const QList<QPointer<QObject>> &objects() const { return m_objects; }
    qsizetype size() const { return m_objects.size(); }
    bool isEmpty() const { return m_objects.isEmpty(); }
    QObject *at(qsizetype i) const { return m_objects.at(i); }
    auto begin() const { return m_objects.begin(); }
    auto end() const { return m_objects.end(); }

    // Deletes what is still alive, last built first: children were built
    // after their containers, so each goes before its container.
    void deleteAll();

    // The type word an object was built from, kept on the object as the
    // dynamic property "quireType"; empty for objects no interpreter built.
    static QString typeOf(const QObject *object);

private:
    QList<QPointer<QObject>> m_objects;
    QHash<QString, QList<QPointer<QObject>>> m_byType;
};
