#include "shell/AutomationUi.h"

#include "shell/DesktopUi.h"

AutomationUi::AutomationUi() : m_previous(setUiServices(this)) {}

AutomationUi::~AutomationUi() { setUiServices(m_previous); }

void AutomationUi::showMessage(const QString &text) { recordShownMessage(QStringLiteral("message"), text); }

void AutomationUi::showError(const QString &text) { recordShownMessage(QStringLiteral("error"), text); }

QString AutomationUi::openFileDialog(const QString &filter) {
    recordShownMessage(QStringLiteral("fileDialog"), filter);
    QString answer;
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

void AutomationUi::queueAnswer(const QString &file) { m_answers.append(file); }

void AutomationUi::queueCancel() { m_answers.append(std::nullopt); }
