#pragma once
// Paths as the manual names them: Windows-style, relative to the program's
// folder, with "\" (or "/") between components and "..\" steps. Every rule
// works on such texts; toNativePath() turns one into a real file name only
// where a file is opened. On this platform a native absolute path
// ("/home/reader/book") plays the part of a path with a drive letter.

#include <QString>

// True when the path names its root: a drive ("C:...") or, natively, a "/".
bool HasDrive(const QString &path);

// True for "\" and "/".
bool IsPathSeparator(QChar c);

// The folder of the program's own file, ending with a separator.
QString GetExeDir();
// Tests and tools may pretend the program lives elsewhere; empty restores.
void SetExeDirOverride(const QString &folder);

QString GetTempDir();     // the temporary folder, ending with a separator
QString GetWindowsDir();  // the user's data folder for Quire's own files, ending with a separator

QString AddBackslash(const QString &path);
QString RemoveBackslash(const QString &path);
// A path without a drive (one leading "\" dropped) put under GetExeDir().
QString MakeFullPath(const QString &path);
// A relative path with "..\" steps resolved against the base folder (the
// program's folder when empty); paths with a drive come back unchanged.
QString ResolvePath(const QString &path, const QString &base);

// The parent folder of a path (a trailing separator ignored); a root
// ("C:", "C:\", "/") is its own parent, a bare relative name has the empty one.
QString ParentFolder(const QString &path);

// The last component of the path as the file system stores it (found
// without regard to case); the last component unchanged when nothing is found.
QString GetTrueFileName(const QString &path);
// The absolute native path with every existing component as stored.
QString GetLongPath(const QString &path);

// Creates an empty file with a unique name that begins with the prefix in
// the folder and returns its full name; empty when it cannot be created.
QString MakeTempFile(const QString &folder, const QString &prefix);

// A manual's path as a native file name: separators turned into "/", and
// every component that does not exist as written looked up without regard
// to case, so a manual written on a case-blind system opens unchanged.
// Components that cannot be found stay as written.
QString toNativePath(const QString &path);

// Whether the name begins with the folder (which ends with a separator),
// compared without regard to case, "/" and "\" alike.
bool BeginsWithFolder(const QString &name, const QString &folder);

// The path relative to the program's folder when it is a rooted path under
// that folder; any other path unchanged.
QString StripExeDir(const QString &path);
