#include "views/PrintPaths.h"

#include "base/UiServices.h"
#include "toolkit/Cursors.h"
#include "views/HtmlViewer.h"
#include "views/SystemPrinter.h"

#include <QPrinter>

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

    if (!request.outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(request.outputFile);
    }
    const int first = request.pageRange ? request.fromPage : 1;
    const int last = request.pageRange ? request.toPage : kAllPages;
    SetBusyCursor(true);
    const PrintOutcome outcome = viewer.PrintPages(printer, first, last);
    SetBusyCursor(false);
    if (outcome.result == PrintOutcome::Failed) uiServices().showMessage(outcome.error);
}
