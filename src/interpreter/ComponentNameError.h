#pragma once
// The error a bad object name raises while a structure file is built: a name
// that is no identifier, or one its container already holds. Like a failed
// conversion it ends the loading; LoadStructure catches it.

#include <QString>
#include <stdexcept>

class ComponentNameError : public std::runtime_error {
public:
    explicit ComponentNameError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }
private:
    QString m_message;
};
