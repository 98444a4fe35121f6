/*
 * Keeps the process-wide log of what the reader was shown, along with the desktop implementation
 * of the UI services. Every service logs its request before opening a real Qt box or dialog, and
 * each dialog logs an "answer" entry after it closes, so requests and their outcomes sit side by
 * side in the log. recordShownMessage is also called by the scripted services, so both feed the
 * same log. installDesktopUi installs a single static instance.
 */
#include "shell/DesktopUi.h"

#include "base/UiServices.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace {

QList<ShownMessage> &messageLog() {
    // A function-local static is built on first use, so recording works from any point in
    // start-up.
    static QList<ShownMessage> log;
    return log;
}

// Texts from structure files break lines with CR LF; a message box wants "\n".
QString asLines(const QString &text) {
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return lines;
}

// With no active window this is null and the dialog opens as a top-level window.
QWidget *dialogParent() { return QApplication::activeWindow(); }

class DesktopUi : public UiServices {
public:
    void showMessage(const QString &text) override {
        recordShownMessage(QStringLiteral("message"), text);
        QMessageBox::information(dialogParent(), QApplication::applicationDisplayName(), asLines(text),
                                 QMessageBox::Ok);
    }

    // The interpreter's error box has the error icon and a single "Yes".
    void showError(const QString &text) override {
        recordShownMessage(QStringLiteral("error"), text);
        QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), asLines(text),
                        QMessageBox::Yes, dialogParent());
        box.exec();
    }

    QString openFileDialog(const QString &filter) override {
        recordShownMessage(QStringLiteral("fileDialog"), filter);
        const QString file = QFileDialog::getOpenFileName(dialogParent(), QString(), QString(), filter);
        recordShownMessage(QStringLiteral("answer"), file);
        return file;
    }

    QString folderDialog(const QString &title) override {
        recordShownMessage(QStringLiteral("folderDialog"), title);
        const QString folder = QFileDialog::getExistingDirectory(dialogParent(), title);
        recordShownMessage(QStringLiteral("answer"), folder);
        return folder;
    }

    // The system's print dialog on the program's printer: what the reader
    // sets in it (printer, paper, copies) stays on that printer.
    bool printDialog(PrintDialogRequest &request) override {
        recordShownMessage(QStringLiteral("printDialog"),
                           QStringLiteral("%1-%2").arg(request.minPage).arg(request.maxPage));
        // Without a QPrinter behind the request no dialog opens, false is returned and no answer
        // is logged.
        auto *printer = dynamic_cast<QPrinter *>(request.printer);
        if (!printer) return false;
        QPrintDialog dialog(printer, dialogParent());
        // Page ranges are offered within minPage to maxPage and preset to the request's from and
        // to pages, with all pages chosen at first.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setMinMax(request.minPage, request.maxPage);
        dialog.setFromTo(request.fromPage, request.toPage);
        dialog.setPrintRange(QAbstractPrintDialog::AllPages);
        const bool confirmed = dialog.exec() == QDialog::Accepted;
        // A selection is treated like a page range, taking the dialog's from and to pages.
        request.pageRange = confirmed && (dialog.printRange() == QAbstractPrintDialog::PageRange ||
                                          dialog.printRange() == QAbstractPrintDialog::Selection);
        if (request.pageRange) {
            request.fromPage = dialog.fromPage();
            request.toPage = dialog.toPage();
        }
        // The answer reads empty when cancelled, "3-7" for pages 3 to 7, or "all".
        recordShownMessage(QStringLiteral("answer"),
                           !confirmed          ? QString()
                           : request.pageRange ? QStringLiteral("%1-%2").arg(request.fromPage).arg(request.toPage)
                                               : QStringLiteral("all"));
        return confirmed;
    }
};

}  // namespace

void recordShownMessage(const QString &kind, const QString &text) { messageLog().append({kind, text}); }

QList<ShownMessage> shownMessages() { return messageLog(); }

void clearShownMessages() { messageLog().clear(); }

void installDesktopUi() {
    // The static instance lives until the process ends, so the pointer handed to setUiServices
    // stays valid.
    static DesktopUi services;
    setUiServices(&services);
}
