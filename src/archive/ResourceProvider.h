#pragma once
// What reads the manual's files (pages, pictures, style sheets, trees, lists)
// asks of its source: the bytes of a name, whether it is there, or the file
// on disk it names. The archive is one; tests and tools may hand in others.

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class TPack;

class ResourceProvider {
public:
    virtual ~ResourceProvider() = default;

    // The bytes of the name, or nothing when there is no such file; silent.
    virtual std::optional<QByteArray> find(const QString &name) const = 0;
    // Whether the name is there, without reading it.
    virtual bool exists(const QString &name) const = 0;
    // The real file on disk that the name names, for what must be handed to
    // another program (a document a page links to): only a loose file in
    // the manual's own folder tree, never one elsewhere; nothing for a name
    // that is only an archive member or no file of the manual at all.
    virtual std::optional<QString> localFile(const QString &name) const = 0;

    // The bytes, or the reader's "Не найден файл" message and no bytes. An
    // empty name gives no bytes, silently.
    QByteArray load(const QString &name) const;
    // The bytes, or the reader's "Не найден файл" message and nothing: for
    // readers that must tell a missing file from an empty one.
    std::optional<QByteArray> loadIfThere(const QString &name) const;
    // load() as a memory stream.
    std::unique_ptr<TPack> openPack(const QString &name) const;
};
