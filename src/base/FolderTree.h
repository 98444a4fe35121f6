#pragma once
// Whether a file lies in a folder's tree once every link and ".." step is
// resolved. A manual may read its own loose files and nothing else: a name
// that climbs out, is rooted elsewhere, or passes through a link that leads
// out names no file of the manual.

#include <QString>

#include <optional>

// The canonical native name of the file when it is an existing regular file
// (or a link to one) whose real place lies in the folder's real tree;
// nothing otherwise. Both are names as toNativePath() takes them.
std::optional<QString> FileInFolderTree(const QString &file, const QString &folder);
