#include "ProgramRestart.h"

#include <QCoreApplication>
#include <QProcess>

namespace {
std::function<void()> &restarter() {
    static std::function<void()> instance;
    return instance;
}
}  // namespace

void setProgramRestarter(std::function<void()> replacement) { restarter() = std::move(replacement); }

void restartProgram() {
    if (restarter()) {
        restarter()();
        return;
    }
    QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    // Ending through the event loop lets the windows save their positions
    // and favorites on the way out, as on any other exit.
    QCoreApplication::exit(0);
}
