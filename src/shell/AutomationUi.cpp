/*
 * Stands in for the desktop services while a script runs: constructing it installs it through
 * setUiServices and keeps what it replaced, which the destructor puts back. Messages and errors
 * only go to the shown-message log. Each dialog logs its request, takes the oldest queued answer,
 * logs that answer and returns it, so queueAnswer and queueCancel must run before the dialog that
 * consumes them.
 */
#include "shell/AutomationUi.h"

#include "shell/DesktopUi.h"

#include <QRegularExpression>

AutomationUi::AutomationUi() : m_previous(setUiServices(this)) {}

AutomationUi::~AutomationUi() { setUiServices(m_previous); }

void AutomationUi::showMessage(const QString &text) { recordShownMessage(QStringLiteral("message"), text); }

void AutomationUi::showError(const QString &text) { recordShownMessage(QStringLiteral("error"), text); }

QString AutomationUi::openFileDialog(const QString &filter) {
    recordShownMessage(QStringLiteral("fileDialog"), filter);
    QString answer;
    // A queued cancel and an empty queue both give an empty answer.
    if (!m_answers.isEmpty())
        answer = m_answers.takeFirst().value_or(QString());
    recordShownMessage(QStringLiteral("answer"), answer);
    return answer;
}

QString AutomationUi::folderDialog(const QString &title) {
    recordShownMessage(QStringLiteral("folderDialog"), title);
    QString answer;
    if (!m_answers.isEmpty())
        answer = m_answers.takeFirst().value_or(QString());
    recordShownMessage(QStringLiteral("answer"), answer);
    return answer;
}

bool AutomationUi::printDialog(PrintDialogRequest &request) {
    recordShownMessage(QStringLiteral("printDialog"), QStringLiteral("%1-%2").arg(request.minPage).arg(request.maxPage));
    QString answer;
    if (!m_answers.isEmpty())
        answer = m_answers.takeFirst().value_or(QString());
    recordShownMessage(QStringLiteral("answer"), answer);
    if (answer.isEmpty()) return false;
    // A trailing "*FROM-TO" picks pages: "out.pdf*2-5" sets pages 2 to 5 and leaves "out.pdf" as
    // the file; without the suffix the whole document goes to the file.
    static const QRegularExpression range(QStringLiteral("\\*(\\d+)-(\\d+)$"));
    const QRegularExpressionMatch pages = range.match(answer);
    request.pageRange = pages.hasMatch();
    if (request.pageRange) {
        request.fromPage = pages.captured(1).toInt();
        request.toPage = pages.captured(2).toInt();
        answer.chop(pages.capturedLength());
    }
    request.outputFile = answer;
    return true;
}

void AutomationUi::queueAnswer(const QString &file) { m_answers.append(file); }

void AutomationUi::queueCancel() { m_answers.append(std::nullopt); }
