#pragma once
// The item lists of combo boxes and list boxes: Windows-1251 text files with
// one item per line, a caption and the hidden value it stands for separated
// by ";" (combo boxes) or "#;#" (list boxes). Reading them needs no window,
// so the reader lives in the core library and quirectl and fuzzing use it too.

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class ResourceProvider;

struct ListFileItem {
    QString caption;
    QString value;
    bool operator==(const ListFileItem &) const = default;
};

// Separators between a caption and its value.
inline constexpr QStringView kComboSeparator = u";";
inline constexpr QStringView kListBoxSeparator = u"#;#";

// The lines of a text file the way a string list reads them: split at CR LF,
// at a lone LF and at a lone CR; a line break at the very end closes the last
// line and starts no empty one, so an empty file has no lines at all.
QStringList ListFileLines(QByteArrayView bytes);

// Each line cut at its first separator: the caption before it, the value
// after it (further separators stay in the value). A line without the
// separator is all caption with an empty value. Every line gives an item,
// empty ones included; the controls decide which they keep.
QList<ListFileItem> ParseListItems(const QStringList &lines, QStringView separator);
QList<ListFileItem> ParseListFile(QByteArrayView bytes, QStringView separator);

// The file read through the archive (a member or a loose file). A missing
// file has already been reported by the archive and reads as empty.
QList<ListFileItem> ReadListFile(const QString &name, QStringView separator,
                                 const ResourceProvider *resources = nullptr);
