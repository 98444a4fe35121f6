#pragma once
// The one door through which the program talks to the reader: message boxes
// and dialogs. The desktop shell installs an implementation that shows real
// windows; quirectl's writes to standard error; the tests' records what was
// said and answers from a script. Lower layers never touch widgets directly.

#include <QString>

class QPagedPaintDevice;

// What a print dialog opens with, and what the reader chose in it.
struct PrintDialogRequest {
    int minPage = 1;
    int maxPage = 1;
    int fromPage = 1;  // proposed; the chosen range when pageRange is set
    int toPage = 1;
    bool pageRange = false;  // the reader chose pages rather than the whole document
    // Print into this PDF file rather than onto the printer (how scripts and
    // tests answer); empty when the printer was chosen in the dialog.
    QString outputFile;
    // The printer (a QPrinter) the desktop's dialog sets up; not owned.
    QPagedPaintDevice *printer = nullptr;
};

class UiServices {
public:
    virtual ~UiServices();

    // A plain message box with one OK button. Texts may hold "\r\n".
    virtual void showMessage(const QString &text) = 0;

    // An error box (the interpreter's reports of structure-file problems).
    // By default shown like any other message.
    virtual void showError(const QString &text) { showMessage(text); }

    // The file-open dialog with a filter such as "*.avi"; empty when cancelled.
    virtual QString openFileDialog(const QString &filter) = 0;

    // A folder picker in which new folders may be made; empty when
    // cancelled. Services without one answer "cancelled".
    virtual QString folderDialog(const QString &title) {
        Q_UNUSED(title);
        return {};
    }

    // The print dialog; false when cancelled. Services without one answer
    // "cancelled".
    virtual bool printDialog(PrintDialogRequest &request) {
        Q_UNUSED(request);
        return false;
    }
};

// The services in force. Until something is installed, messages go to
// standard error and dialogs answer "cancelled".
UiServices &uiServices();

// Installs services (not owned; pass nullptr to restore the default).
// Returns the previous ones so that a scope can put them back.
UiServices *setUiServices(UiServices *services);

// Writes messages to standard error in UTF-8, CR LF turned into a line break;
// answers every dialog as cancelled.
class StderrUiServices : public UiServices {
public:
    void showMessage(const QString &text) override;
    QString openFileDialog(const QString &filter) override;
};

// The file-open dialog with the filter; the chosen name, empty when cancelled.
QString OpenFileDialog(const QString &filter);
