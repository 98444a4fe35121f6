#pragma once
// Wrapping a list of lines into a page, for the controls that generate HTML.

#include <QString>
#include <QStringList>

// "<html>", "<head></head>" and "<body ATTRIBUTES>" before the first line.
void AddHtmlHead(QStringList &lines, const QString &bodyAttributes);
// "</body>", "</html>" after the last.
void AddHtmlTail(QStringList &lines);
