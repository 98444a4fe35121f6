#pragma once
// UI services for tests: records every message shown and answers file
// dialogs from a queue. Installed for the lifetime of the object.

#include "base/UiServices.h"

#include <QList>
#include <QStringList>
#include <optional>

class RecordingUi : public UiServices {
public:
    RecordingUi();
    ~RecordingUi() override;

    void showMessage(const QString &text) override;
    void showError(const QString &text) override;  // recorded in messages and in errors
    QString openFileDialog(const QString &filter) override;
    // Answers with the front of printAnswers: its output file and, when its
    // pageRange is set, its pages; nullopt or an empty queue cancels.
    bool printDialog(PrintDialogRequest &request) override;

    QStringList messages;         // in the order shown, errors included
    QStringList errors;           // the error boxes alone
    QStringList dialogFilters;    // filters the dialogs were opened with
    QStringList dialogAnswers;    // taken from the front; empty = cancelled
    QList<PrintDialogRequest> printDialogs;                  // as each print dialog opened
    QList<std::optional<PrintDialogRequest>> printAnswers;  // taken from the front

private:
    UiServices *m_previous;
};
