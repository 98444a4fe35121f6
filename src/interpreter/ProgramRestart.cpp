#include "interpreter/ProgramRestart.h"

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
    // The new copy starts while this one still holds the single-instance
    // guard; the variable tells it to wait for the guard instead of ending.
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments(QCoreApplication::arguments().mid(1));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUIRE_RESTARTED"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.startDetached();
    // Ending through the event loop lets the windows save their positions
    // and favorites on the way out, as on any other exit.
    QCoreApplication::exit(0);
}
