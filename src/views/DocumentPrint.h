#pragma once
// Printing a document onto a printer: laid out as the page set lays it out,
// a range of its pages drawn onto the printer's paper.

#include "paper/PrintEvents.h"

#include <QString>

class QPrinter;
class QTextDocument;

// The last page number that means "to the end of the document".
constexpr int kAllPages = 9999;

struct PrintOutcome {
    enum Result { Printed, Stopped, Failed } result = Printed;
    QString error;  // for Failed: what the reader is told
    int pagesPrinted = 0;
};

// Prints pages first to last (from 1, clamped to the document's pages) of
// the document. The page event is raised with 0 while formatting and with
// each page's number before it is printed. A PDF written to a file goes
// first into a temporary file beside it and takes the final name only when
// every page is in: a stopped or failed job leaves no half-written file.
PrintOutcome PrintDocument(const QTextDocument &document, QPrinter &printer, int first, int last,
                           const PrintSetup &setup);

// How many pages the document makes on the printer's paper at that scale.
int CountPrintedPages(const QTextDocument &document, const QPrinter &printer, double printScale);
