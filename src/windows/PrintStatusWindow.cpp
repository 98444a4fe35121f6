/*
 * Runs a preview layout or a print under a small status window. run hooks the viewer's page event,
 * shows the window application-modal and runs the job on this thread, then unhooks and hides it.
 * Each page event updates the status line and lets events through, so a click on the cancel button
 * sets Cancelled, which turns into the viewer's stop flag.
 */
#include "windows/PrintStatusWindow.h"

#include "views/HtmlViewer.h"
#include "views/MetaFilePrinter.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace {
// Shared by every status window: run raises it before the job and lowers it after, and JobRunning
// reads it.
int runningJobs = 0;
}  // namespace

bool TPrnStatusForm::JobRunning() { return runningJobs > 0; }

TPrnStatusForm::TPrnStatusForm(QWidget *owner, const QFont &font) : TSkForm(owner) {
    setWindowTitle(QStringLiteral("Статус"));
    SetSizeable(false);
    auto *body = new QWidget(clientArea());
    if (clientArea()->layout()) clientArea()->layout()->addWidget(body);
    body->setMinimumSize(245, 94);
    Status = new QLabel(QStringLiteral("XXXXXXXX"), body);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setGeometry(8, 24, 233, 13);
    Status->setAlignment(Qt::AlignCenter);
    // A default font means none was given, so the label keeps its own.
    if (font != QFont()) Status->setFont(font);
    CancelButton = new QPushButton(QStringLiteral("Отмена"), body);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(85, 56, 75, 25);
    connect(CancelButton, &QPushButton::clicked, this, [this] { Cancelled = true; });
}

template <class Job>
void TPrnStatusForm::run(THtmlViewer &viewer, Job job) {
    Cancelled = false;
    viewer.OnPageEvent = [this](int page, bool &stop) { pageEvent(page, stop); };
    // Nothing but this window takes input while the job runs.
    setWindowModality(Qt::ApplicationModal);
    show();
    ++runningJobs;
    // Lets the window paint before the job takes the thread.
    QCoreApplication::processEvents();
    job();
    --runningJobs;
    viewer.OnPageEvent = nullptr;
    hide();
}

void TPrnStatusForm::pageEvent(int page, bool &stop) {
    if (Cancelled) {
        stop = true;
        return;
    }
    // Page 0 is the formatting step; page 3 reads "Номер страницы 3".
    Status->setText(page == 0 ? QStringLiteral("Форматирование") : QStringLiteral("Номер страницы %1").arg(page));
    Status->repaint();
    // The job runs on this thread: the cancel button is heard between pages.
    QCoreApplication::processEvents();
    // A click heard during processEvents stops the job here, not one page later.
    if (Cancelled) stop = true;
}

bool TPrnStatusForm::DoPreview(THtmlViewer &viewer, TMetaFilePrinter &pages) {
    run(viewer, [&] { viewer.PrintPreview(pages); });
    return Cancelled;
}

bool TPrnStatusForm::DoPrint(THtmlViewer &viewer, QPrinter &printer, int first, int last, PrintOutcome &outcome) {
    run(viewer, [&] { outcome = viewer.PrintPages(printer, first, last); });
    return Cancelled;
}
