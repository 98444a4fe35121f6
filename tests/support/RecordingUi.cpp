/*
 * Stands in for the UI by logging each call into the public lists and answering dialogs from the
 * front of their queues. Construction installs the object and destruction reinstalls the services
 * it replaced, so nested instances must end in reverse order.
 */
#include "support/RecordingUi.h"

RecordingUi::RecordingUi() : m_previous(setUiServices(this)) {}
RecordingUi::~RecordingUi() { setUiServices(m_previous); }

void RecordingUi::showMessage(const QString &text) { messages << text; }

void RecordingUi::showError(const QString &text) {
    messages << text;
    errors << text;
}

QString RecordingUi::openFileDialog(const QString &filter) {
    dialogFilters << filter;
    return dialogAnswers.isEmpty() ? QString() : dialogAnswers.takeFirst();
}

bool RecordingUi::printDialog(PrintDialogRequest &request) {
    printDialogs << request;
    const std::optional<PrintDialogRequest> answer = printAnswers.isEmpty() ? std::nullopt : printAnswers.takeFirst();
    if (!answer) return false;
    request.outputFile = answer->outputFile;
    request.pageRange = answer->pageRange;
    // Pages are copied only for a ranged answer; otherwise the request keeps the from and to the
    // caller put in it.
    if (answer->pageRange) {
        request.fromPage = answer->fromPage;
        request.toPage = answer->toPage;
    }
    return true;
}
