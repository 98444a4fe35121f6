/*
 * Decodes a list file's Windows-1251 bytes, splits them into lines and cuts each line into caption
 * and value at its first separator. ReadListFile feeds those steps with bytes from the pack the
 * resources open.
 */
#include "text/ListFile.h"

#include "archive/Archive.h"
#include "archive/Pack.h"
#include "base/Cp1251.h"
#include "text/Logging.h"

QStringList ListFileLines(QByteArrayView bytes) {
    const QString text = Cp1251::decode(bytes);
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != u'\r' && text[end] != u'\n') ++end;
        lines.append(text.mid(start, end - start));
        // A CR and then an LF are each taken once, so CR LF counts as one break; a break at the
        // very end brings start to size and adds no empty line.
        if (end < size && text[end] == u'\r') ++end;
        if (end < size && text[end] == u'\n') ++end;
        start = end;
    }
    return lines;
}

QList<ListFileItem> ParseListItems(const QStringList &lines, QStringView separator) {
    QList<ListFileItem> items;
    items.reserve(lines.size());
    for (const QString &line : lines) {
        // An empty separator finds nothing, so the whole line becomes the caption.
        const qsizetype at = separator.isEmpty() ? -1 : line.indexOf(separator);
        if (at < 0) items.append({line, QString()});
        else items.append({line.left(at), line.mid(at + separator.size())});
    }
    return items;
}

QList<ListFileItem> ParseListFile(QByteArrayView bytes, QStringView separator) {
    return ParseListItems(ListFileLines(bytes), separator);
}

QList<ListFileItem> ReadListFile(const QString &name, QStringView separator, const ResourceProvider *resources) {
    const std::unique_ptr<TPack> pack = resourcesOrDefault(resources).openPack(name);
    QList<ListFileItem> items = ParseListFile(pack->bytes(), separator);
    qCDebug(lcText, "Read the list file %s: %d items", qUtf8Printable(name), int(items.size()));
    return items;
}
