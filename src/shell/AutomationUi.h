#pragma once
// UI services while a script drives the viewer: nothing modal may block the
// run, so messages are only logged (see DesktopUi.h), and file dialogs take
// their answers from the script's queue.

#include "base/UiServices.h"

#include <QList>
#include <optional>

class AutomationUi : public UiServices {
public:
    // Installs itself; the destructor puts the previous services back.
    AutomationUi();
    ~AutomationUi() override;

    void showMessage(const QString &text) override;
    void showError(const QString &text) override;
    // The oldest queued answer; cancelled (empty) when the queue is empty.
    QString openFileDialog(const QString &filter) override;
    // Takes its answer from the same queue as the file dialogs.
    QString folderDialog(const QString &title) override;
    // The same queue again: "FILE" prints the whole document into the PDF
    // file FILE, "FILE*FROM-TO" pages FROM to TO of it.
    bool printDialog(PrintDialogRequest &request) override;

    void queueAnswer(const QString &file);
    void queueCancel();
    int pendingAnswers() const { return int(m_answers.size()); }

private:
    QList<std::optional<QString>> m_answers;  // nullopt: the dialog is cancelled
    UiServices *m_previous;
};
