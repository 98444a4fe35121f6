#pragma once
// The ways a page view's page reaches paper.

class QPrinter;
class THtmlViewer;
struct PrintDialogRequest;

// The pages the print dialog's answer chose, first to last (last may be
// the "to the end" mark); the printer is pointed at the PDF file when the
// answer names one. Shared by every path that prints after the dialog.
struct ChosenPages {
    int first;
    int last;
};
ChosenPages ApplyPrintAnswer(QPrinter &printer, const PrintDialogRequest &answer);

// The print dialog (pages 1 to the page's count, all proposed), then the
// pages chosen onto the printer the dialog set up, or into the PDF file a
// script answered with. A cancelled dialog prints nothing; a file that
// cannot be written is told to the reader.
void PrintHtml(THtmlViewer &viewer);
