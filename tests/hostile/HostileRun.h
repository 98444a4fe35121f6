#pragma once
// Runs quire or quirectl on hostile input the way the hostile suite needs:
// with a limit on time (a hang is a fault) and on address space (a runaway
// allocation is a fault), reporting a crash apart from an ordinary exit.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct LimitedRun {
    bool finished = false;  // false: killed at the time limit
    bool crashed = false;   // ended by a signal (a crash, or the memory limit's abort)
    int exitCode = -1;
    QByteArray out;
    QString err;
    // One line for a failed expectation.
    std::string describe() const;
};

struct RunLimits {
    int timeoutMs = 60000;
    // Address space in bytes; not applied in builds with the address
    // checker, which reserves far more than it uses.
    qint64 addressSpace = qint64(4) << 30;
};

LimitedRun runLimited(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                      const RunLimits &limits = {});

// Sends one request block to the viewer listening on the abstract socket
// name, as a companion program does; false when nobody listens.
bool sendRawRequest(const QString &guardName, const QByteArray &block);
