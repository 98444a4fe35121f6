#pragma once
// Resources of the manual as whole files: is one there, and a disk copy of
// one for readers that only read disk files.

#include <QString>

class ResourceProvider;

// True when the archive holds the name or the manual's folder tree has a
// file of that name.
bool ResourceExists(const QString &name);

// A new temporary file ("BMA....tmp") holding the member's bytes. Returns its
// name; the caller deletes it. A missing member is reported by the archive
// and leaves the file empty.
QString ExtractToTemp(const QString &member);
// The same from the given source.
QString ExtractToTemp(const QString &member, const ResourceProvider &resources);
