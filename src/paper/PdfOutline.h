#pragma once
// Bookmarks for a PDF that is already written. The platform's PDF writer has
// no way to add them, so they are appended afterwards as an incremental
// update: new outline objects, a new version of the document catalog that
// names them, a cross-reference section for those objects and a trailer that
// points back at the file's own. The file's bytes stay as they are.
//
// Only what a plain PDF writer makes is read: cross-reference tables (not
// streams), and the catalog and page tree as plain objects. Anything else is
// refused with the reason, never half understood.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

struct PdfObjectRef {
    int number = 0;
    int generation = 0;
    friend bool operator==(const PdfObjectRef &, const PdfObjectRef &) = default;
};

// One entry of an outline given as a list in tree order (each item before
// its children, children in order): the first item is at depth 0, and each
// other one at most one level deeper than the item before it. A flat list
// keeps any depth off the stack.
struct PdfOutlineItem {
    QString title;
    int page = 0;   // from 0
    int depth = 0;  // 0 for a top-level entry
};

// The page objects of the PDF, in page order. Nothing, with the reason in
// error, when the file is not one this reads.
std::optional<QList<PdfObjectRef>> PdfPageObjects(const QByteArray &pdf, QString *error = nullptr);

// The bytes that, appended to the PDF, give it the outline: every item opens
// its page at the top, every item shown open. Titles go as UTF-16 when they
// are not plain ASCII. Nothing, with the reason in error, when the file is
// not one this reads, an item names a page the file lacks or skips a level,
// or the outline is empty. The update is read back before it is handed out.
std::optional<QByteArray> PdfOutlineUpdate(const QByteArray &pdf, const QList<PdfOutlineItem> &outline,
                                           QString *error = nullptr);
