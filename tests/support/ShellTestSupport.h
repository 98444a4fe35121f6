#pragma once
// Helpers for the shell's tests: names that never meet a real viewer, and a
// way to run a blocking client while this thread keeps serving.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>

#include <chrono>
#include <future>

// A socket name unique to this test process.
inline QString testSocketName(const QString &purpose) {
    return QStringLiteral("quire-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(purpose);
}

// Runs the call on another thread and processes this thread's events until it returns.
template <class Call>
auto whileServing(Call call) {
    auto result = std::async(std::launch::async, call);
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return result.get();
}

// Processes this thread's events until the condition holds or the time is up
// (a request that gets no answer is handled after its sender has gone).
template <class Condition>
bool serveUntil(Condition condition, int timeoutMs = 5000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return condition();
}
