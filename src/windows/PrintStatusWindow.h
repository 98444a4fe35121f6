#pragma once
// TPrnStatusForm: the small window every preview layout and print runs
// under. It says what the job is doing ("Форматирование", then "Номер
// страницы N") and its "Отмена" stops the job at the next page.

#include "interpreter/SkForm.h"
#include "views/DocumentPrint.h"

class QLabel;
class QPrinter;
class QPushButton;
class THtmlViewer;
class TMetaFilePrinter;

class TPrnStatusForm : public TSkForm {
    Q_OBJECT
public:
    // font: the status line's (the preview window's message font).
    TPrnStatusForm(QWidget *owner, const QFont &font);

    // Lays the viewer's page out into the page set; true when the reader
    // cancelled.
    bool DoPreview(THtmlViewer &viewer, TMetaFilePrinter &pages);
    // Prints pages first to last (from 1) onto the printer; true when the
    // reader cancelled. What the print came to goes to outcome.
    bool DoPrint(THtmlViewer &viewer, QPrinter &printer, int first, int last, PrintOutcome &outcome);

    // A layout or print is running under a status window. It lets events
    // through between pages; a script waits for it to end before its next
    // step rather than stepping into the half-made page set.
    static bool JobRunning();

    bool Cancelled = false;
    QLabel *Status = nullptr;
    QPushButton *CancelButton = nullptr;

private:
    // Runs the job with this window shown and the viewer's page event on it.
    template <class Job>
    void run(THtmlViewer &viewer, Job job);
    void pageEvent(int page, bool &stop);
};
