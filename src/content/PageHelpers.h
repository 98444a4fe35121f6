#pragma once
// Free functions between the interpreter, the page view and the archive:
// reading command arguments, filling action templates, finding and copying
// resources, and turning the words of structure files into values.

#include "archive/Align.h"

#include <QString>
#include <QStringList>
#include <Qt>

// The argument at index (0 for the first), empty when the list is shorter.
// 'open_file(.avi)' (the word in any case) is not taken literally: the reader
// picks a file in a dialog filtered by "*" and the lower-cased pattern, and
// the argument is the chosen name, empty when cancelled.
QString FetchArgument(const QStringList &args, int index);

// Every "insert" (exact case) in the template replaced by the value. With
// append and no "insert" in the template the value is added as one more
// argument. An empty template stays empty.
QString InsertValue(const QString &templateText, const QString &value, bool append);

// The n-th field (from 1) of the text split at "*"; empty when there is none.
QString StarField(const QString &text, int n);

// True when the archive holds the name or a file of that name exists.
bool ResourceExists(const QString &name);

// A new temporary file ("BMA....tmp") holding the member's bytes, for readers
// that only read disk files. Returns its name; the caller deletes it. A
// missing member is reported by the archive and leaves the file empty.
QString ExtractToTemp(const QString &member);

// The path without as many leading characters as the program's folder has,
// for paths that name their root; others unchanged. Callers pass paths under
// the program's folder, which is not checked.
QString StripExeDir(const QString &path);

// "left", "right", "center" in any case; anything else centres.
Qt::Alignment TextToAlignment(const QString &word);
// "top", "bottom", "left", "right", "client", "custom", "none" in any case;
// anything else gives alNone.
TAlign TextToAlign(const QString &word);
TBorderStyle BoolToBorder(bool border);

// Wraps a list of lines into a page: "<html>", "<head></head>" and
// "<body ATTRIBUTES>" before the first line; "</body>", "</html>" after the last.
void AddHtmlHead(QStringList &lines, const QString &bodyAttributes);
void AddHtmlTail(QStringList &lines);

// The file-open dialog with the filter; the chosen name, empty when cancelled.
QString OpenFileDialog(const QString &filter);
