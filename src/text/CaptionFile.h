#pragma once
// A picture may have a caption file beside it: the picture's name with the
// extension ".cap", plain Windows-1251 text whose first line titles the
// window the picture is shown in. It is read like any other file of a
// manual: an archive member, or else a loose file.

#include <QString>
#include <optional>

class ResourceProvider;

// The picture's name with its extension (what follows the last "." of the
// last component) replaced by ".cap"; ".cap" appended when it has none.
QString CaptionFileName(const QString &picture);

// The first line of the picture's caption file. Nothing when there is no
// caption file or it holds no line at all (an empty file).
// Read from the given source, the default archive when none is given.
std::optional<QString> ReadPictureCaption(const QString &picture, const ResourceProvider *resources = nullptr);
