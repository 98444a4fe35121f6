#include "shell/DesktopUi.h"

#include "base/UiServices.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QList<ShownMessage> &messageLog() {
    static QList<ShownMessage> log;
    return log;
}

// Texts from structure files break lines with CR LF; a message box wants "\n".
QString asLines(const QString &text) {
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return lines;
}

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
};

}  // namespace

void recordShownMessage(const QString &kind, const QString &text) { messageLog().append({kind, text}); }

QList<ShownMessage> shownMessages() { return messageLog(); }

void clearShownMessages() { messageLog().clear(); }

void installDesktopUi() {
    static DesktopUi services;
    setUiServices(&services);
}
