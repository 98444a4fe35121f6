// The viewer's entry: one viewer per user, then the main window.
//
//   quire [--archive FILE] [--script FILE] [--screenshot FILE]
//   quire --request CODE NAME     ask the running viewer (0 show a page, 1 print a picture)

#include "base/Cp1251.h"
#include "base/Logging.h"
#include "base/PathUtils.h"
#include "base/UiServices.h"
#include "shell/Automation.h"
#include "shell/AutomationUi.h"
#include "shell/DesktopUi.h"
#include "shell/InstanceGuard.h"
#include "shell/Logging.h"
#include "views/ViewFamilies.h"
#include "windows/MainWindow.h"
#include "windows/PreviewWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPixmap>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <thread>
#include <optional>

namespace {

void printLine(FILE *stream, const QString &text) {
    const QByteArray utf8 = text.toUtf8() + '\n';
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stream);
}

const char *describe(InstanceGuard::Claim claim) {
    switch (claim) {
    case InstanceGuard::Claim::Claimed: return "claimed";
    case InstanceGuard::Claim::HeldByAnother: return "held by another viewer";
    case InstanceGuard::Claim::HeldByStranger: return "held by a process of another user; going on without it";
    case InstanceGuard::Claim::Failed: break;
    }
    return "could not be taken; going on without it";
}

QStringList argumentsOf(int argc, char **argv) {
    QStringList list;
    for (int i = 0; i < argc; ++i) list << QString::fromLocal8Bit(argv[i]);
    return list;
}

struct Options {
    QString archive, script, screenshot;
    bool request = false;
    quint16 requestCode = 0;
    QString requestName;
};

// Nothing when the command line is wrong (the problem has been printed).
std::optional<Options> parseOptions(const QStringList &arguments) {
    QCommandLineParser parser;
    const QCommandLineOption archive(QStringLiteral("archive"), QStringLiteral("Open this archive instead of interface.dat beside the program; its folder then serves as the program's folder."), QStringLiteral("FILE"));
    const QCommandLineOption script(QStringLiteral("script"), QStringLiteral("Run an automation script after start."), QStringLiteral("FILE"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Save the main window as PNG once built, then quit."), QStringLiteral("FILE"));
    const QCommandLineOption request(QStringLiteral("request"), QStringLiteral("Send a request (0 show a page, 1 print a picture) with NAME to the running viewer."), QStringLiteral("CODE"));
    parser.addOptions({archive, script, screenshot, request});
    parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("The file a --request names."));
    if (!parser.parse(arguments)) {
        printLine(stderr, parser.errorText());
        return std::nullopt;
    }
    Options options;
    options.archive = parser.value(archive);
    options.script = parser.value(script);
    options.screenshot = parser.value(screenshot);
    if (parser.isSet(request)) {
        bool ok = false;
        const uint code = parser.value(request).toUInt(&ok);
        if (!ok || code > 0xFFFF || parser.positionalArguments().size() != 1) {
            printLine(stderr, QStringLiteral("--request needs a code from 0 to 65535 and one file name"));
            return std::nullopt;
        }
        options.request = true;
        options.requestCode = quint16(code);
        options.requestName = parser.positionalArguments().first();
    }
    return options;
}

// Said when another user's process holds the request name: the reader must
// know why requests go nowhere, and the stranger gets nothing.
QString strangerHoldsTheName(const QString &name) {
    return QStringLiteral("quire: the request name %1 is held by a process of another user").arg(name);
}

int runRequest(int argc, char **argv, const Options &options) {
    QCoreApplication app(argc, argv);  // the socket needs the application object
    const QString name = defaultGuardName();
    const RequestResult result = requestViewer(name, options.requestCode, Cp1251::encode(options.requestName), 3000);
    if (result.listener == RequestResult::Listener::Stranger) {
        printLine(stderr, strangerHoldsTheName(name) + QStringLiteral("; the request was not sent"));
        return 1;
    }
    // A picture to print is never answered: delivered is done.
    if (options.requestCode == 1) {
        if (result.sent) return 0;
        printLine(stderr, QStringLiteral("no running viewer took the request"));
        return 1;
    }
    const auto reply = result.reply;
    if (!reply) {
        printLine(stderr, QStringLiteral("no reply from a running viewer"));
        return 1;
    }
    printLine(stdout, QString::number(*reply));
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    showQuireInfoWithDebug();
    const auto options = parseOptions(argumentsOf(argc, argv));
    if (!options) return 2;
    if (options->request) return runRequest(argc, argv, *options);
    // A FIFO would block the opening, a device never end, a folder is no
    // archive: such a name is refused before anything is built.
    if (!options->archive.isEmpty() && QFileInfo::exists(options->archive) && !QFileInfo(options->archive).isFile()) {
        printLine(stderr, QStringLiteral("quire: '%1' is not a regular file").arg(options->archive));
        return 1;
    }

    // Before anything else loads: a second viewer ends here, silently.
    InstanceGuard guard;
    InstanceGuard::Claim claim = guard.claim();
    qCInfo(lcShell, "Single-instance guard %s: %s", qUtf8Printable(guard.name()), describe(claim));
    if (claim == InstanceGuard::Claim::HeldByAnother) {
        // A restart (Ctrl+Alt+Q) starts this copy before the old one has
        // let go of the guard: wait a few seconds for it instead of ending.
        if (qEnvironmentVariableIsEmpty("QUIRE_RESTARTED")) return 0;
        for (int attempt = 0; attempt < 100 && claim == InstanceGuard::Claim::HeldByAnother; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            claim = guard.claim();
        }
        qCInfo(lcShell, "Single-instance guard %s after the restart: %s", qUtf8Printable(guard.name()), describe(claim));
        if (claim == InstanceGuard::Claim::HeldByAnother) return 0;
    }
    // Ending here would let any user keep the reader from the manual, and
    // serving is impossible: this viewer runs on its own, deaf to requests.
    if (claim == InstanceGuard::Claim::HeldByStranger)
        printLine(stderr, strangerHoldsTheName(guard.name()) + QStringLiteral("; this viewer runs without taking requests"));
    qunsetenv("QUIRE_RESTARTED");

    QApplication app(argc, argv);
    registerViewFamilies();
    registerPreviewCommand();
    installDesktopUi();

    // A manual's pages, pictures and loose files lie beside its archive, as
    // they lie beside the program in an installed copy: the archive's folder
    // takes the program folder's part, so pages resolve, and their names in
    // the history and the tree read, the same way in both.
    QString archive = options->archive;
    if (!archive.isEmpty()) {
        const QFileInfo info(archive);
        archive = info.absoluteFilePath();
        SetExeDirOverride(info.absolutePath());
    }

    int result = 0;
    {
        // A scripted run must not stop at a message box while the window
        // builds: messages of the loading are logged instead of shown.
        std::optional<AutomationUi> loadingUi;
        if (!options->script.isEmpty()) loadingUi.emplace();
        // Nobody is there to close a message box in a screenshot run: a
        // message of the loading would stop it for good. They go to standard
        // error instead.
        StderrUiServices screenshotUi;
        struct UiRestore {
            bool installed = false;
            UiServices *previous = nullptr;
            ~UiRestore() {
                if (installed) setUiServices(previous);
            }
        } restoreUi;
        if (!options->screenshot.isEmpty() && options->script.isEmpty()) {
            restoreUi.previous = setUiServices(&screenshotUi);
            restoreUi.installed = true;
        }
        TfrmMain mainWindow(archive);
        mainWindow.AskCompanionToClose = [] { askCompanionToClose(); };
        loadingUi.reset();
        if (!options->script.isEmpty()) runScriptWhenReady(&mainWindow, options->script);
        guard.startServing([&mainWindow](const CopyDataRequest &request) {
            return mainWindow.WMCopyData(request);
        });
        mainWindow.show();
        if (!options->screenshot.isEmpty()) {
            // Once the window has been laid out and painted, keep a picture and quit.
            QTimer::singleShot(300, &mainWindow, [&] {
                if (!mainWindow.grab().save(options->screenshot, "PNG")) {
                    printLine(stderr, QStringLiteral("cannot write ") + options->screenshot);
                    result = 1;
                }
                mainWindow.close();
                app.quit();
            });
        }
        const int loop = app.exec();
        if (result == 0) result = loop;
        guard.stopServing();
    }
    return result;
}
