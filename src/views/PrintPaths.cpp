/*
 * Runs the print dialog for a page view and prints the chosen pages: PrintHtml counts the view's
 * pages for the dialog's range, and ApplyPrintAnswer turns the answer into a PDF target and a page
 * span for PrintPages.
 */
#include "views/PrintPaths.h"

#include "base/UiServices.h"
#include "toolkit/Cursors.h"
#include "views/HtmlViewer.h"
#include "views/SystemPrinter.h"

#include <QPrinter>

ChosenPages ApplyPrintAnswer(QPrinter &printer, const PrintDialogRequest &answer) {
    if (!answer.outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(answer.outputFile);
    }
    // Without a page range the span is 1 to kAllPages, whatever from and to the dialog left.
    return {answer.pageRange ? answer.fromPage : 1, answer.pageRange ? answer.toPage : kAllPages};
}

void PrintHtml(THtmlViewer &viewer) {
    QPrinter &printer = SystemPrinter();
    PrintDialogRequest request;
    request.printer = &printer;
    request.minPage = 1;
    request.fromPage = 1;
    SetBusyCursor(true);
    request.maxPage = viewer.NumPrinterPages(printer);
    SetBusyCursor(false);
    request.toPage = request.maxPage;
    if (!uiServices().printDialog(request)) return;

    const ChosenPages pages = ApplyPrintAnswer(printer, request);
    SetBusyCursor(true);
    const PrintOutcome outcome = viewer.PrintPages(printer, pages.first, pages.last);
    SetBusyCursor(false);
    if (outcome.result == PrintOutcome::Failed) uiServices().showMessage(outcome.error);
}
