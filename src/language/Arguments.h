#pragma once
// The arguments of a command in an action text, and the templates that a
// control's value is put into.

#include <QString>
#include <QStringList>

// The argument at index (0 for the first), empty when the list is shorter.
// 'open_file(.avi)' (the word in any case) is not taken literally: the reader
// picks a file in a dialog filtered by "*" and the lower-cased pattern, and
// the argument is the chosen name, empty when cancelled.
QString FetchArgument(const QStringList &args, int index);

// Every "insert" (exact case) in the template replaced by the value. With
// append and no "insert" in the template the value is added as one more
// argument. An empty template stays empty.
QString InsertValue(const QString &templateText, const QString &value, bool append);
