#include "shell/Automation.h"

#include "interpreter/SkForm.h"
#include "interpreter/SkStract.h"
#include "shell/AutomationUi.h"
#include "shell/Logging.h"
#include "shell/StateDump.h"
#include "views/HtmlViewer.h"
#include "views/SkHtml.h"
#include "windows/PrintStatusWindow.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

// How a step's line is cut: `fixed` words separated by blanks, then, when
// `freeText`, the rest of the line as one argument (it may hold blanks).
struct StepShape {
    const char *verb;
    int fixed;
    bool freeText;
};

constexpr StepShape kShapes[] = {
    {"action", 1, true},     {"click", 2, false},  {"dblclick", 2, false}, {"key", 3, false},
    {"type", 2, true},       {"answer", 0, true},  {"menu", 0, true},      {"wait", 1, false},
    {"dump", 0, true},       {"screenshot", 1, true}, {"quit", 1, false},   {"move", 5, false},
    {"link", 2, true},
};

const StepShape *shapeOf(const QString &verb) {
    for (const StepShape &shape : kShapes)
        if (verb == QLatin1String(shape.verb))
            return &shape;
    return nullptr;
}

std::optional<QKeyCombination> keyFromText(const QString &text) {
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        return std::nullopt;
    return sequence[0];
}

// Checks what can be checked before the viewer runs: counts and numbers.
QString checkStep(const ScriptStep &step) {
    const auto &args = step.args;
    const QString &verb = step.verb;
    if (verb == QLatin1String("key")) {
        if (args.size() < 2)
            return QStringLiteral("key needs a window and a key text");
        if (!keyFromText(args.last()))
            return QStringLiteral("'%1' is no key").arg(args.last());
        return {};
    }
    if (verb == QLatin1String("move")) {
        if (args.size() != 3 && args.size() != 5)
            return QStringLiteral("move takes a window, x and y, and optionally width and height");
        for (int i = 1; i < args.size(); ++i) {
            bool ok = false;
            args[i].toInt(&ok);
            if (!ok)
                return QStringLiteral("move: '%1' is no whole number").arg(args[i]);
        }
        return {};
    }
    if (verb == QLatin1String("quit")) {
        bool ok = true;
        if (!args.isEmpty())
            args[0].toInt(&ok);
        return ok ? QString() : QStringLiteral("quit takes a whole number");
    }
    if (verb == QLatin1String("wait")) {
        bool ok = false;
        if (args.size() == 1 && (args[0] == QLatin1String("idle") || args[0].toInt(&ok) >= 0) &&
            (ok || args[0] == QLatin1String("idle")))
            return {};
        return QStringLiteral("wait takes 'idle' or a number of milliseconds");
    }
    const StepShape *shape = shapeOf(verb);
    const int needed = shape->fixed + (shape->freeText ? 1 : 0);
    if (args.size() != needed)
        return QStringLiteral("%1 takes %2 argument(s)").arg(verb).arg(needed);
    return {};
}

// Takes the first blank-separated word off the text.
QString takeWord(QString &rest) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const int end = rest.indexOf(blanks);
    const QString word = end < 0 ? rest : rest.left(end);
    rest = end < 0 ? QString() : rest.mid(end).trimmed();
    return word;
}

// "wait until [window] WINDOW [CONTROL] FIELD VALUE [timeout MS]", the text
// after "until". Fills args as ScriptStep describes; returns an error text.
QString parseWaitUntil(QString rest, QStringList &args) {
    const QString usage = QStringLiteral("wait until takes WINDOW CONTROL FIELD VALUE, or window WINDOW FIELD VALUE, "
                                         "and optionally timeout MS");
    args = {QStringLiteral("until")};
    QString word = takeWord(rest);
    const bool ofWindow = word.compare(QLatin1String("window"), Qt::CaseInsensitive) == 0;
    if (ofWindow) {
        args.append(QStringLiteral("window"));
        word = takeWord(rest);
    }
    args.append(word);  // WINDOW
    for (int n = ofWindow ? 1 : 2; n > 0; --n)
        args.append(takeWord(rest));  // CONTROL and FIELD, or FIELD
    for (const QString &arg : std::as_const(args))
        if (arg.isEmpty())
            return usage;
    if (args[3].split(QLatin1Char('.')).contains(QString()))
        return QStringLiteral("wait until: '%1' is no field path").arg(args[3]);

    // The line may end in "timeout MS"; what stands before it is the value.
    int timeout = kWaitUntilDefaultMs;
    static const QRegularExpression timeoutAtEnd(QStringLiteral("(?:^|\\s)timeout\\s+(\\d+)$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch match = timeoutAtEnd.match(rest); match.hasMatch()) {
        bool ok = false;
        timeout = match.captured(1).toInt(&ok);
        if (!ok)
            return QStringLiteral("wait until: timeout %1 is too long").arg(match.captured(1));
        rest = rest.left(match.capturedStart()).trimmed();
    }
    if (rest.isEmpty())
        return usage;
    // A value in double quotes is a JSON string: the way to wait for an empty
    // text, blanks at either end, or a text ending in "timeout" and a number.
    if (rest.startsWith(QLatin1Char('"'))) {
        const QJsonDocument quoted = QJsonDocument::fromJson('[' + rest.toUtf8() + ']');
        if (!quoted.isArray() || quoted.array().size() != 1 || !quoted.array().first().isString())
            return QStringLiteral("wait until: %1 is no quoted text").arg(rest);
        rest = quoted.array().first().toString();
    }
    args.append(rest);
    args.append(QString::number(timeout));
    return {};
}

}  // namespace

std::optional<QJsonValue> dumpField(const QJsonObject &object, const QString &path) {
    QJsonValue value = object;
    for (const QString &name : path.split(QLatin1Char('.'))) {
        if (value.isObject()) {
            const QJsonObject inner = value.toObject();
            if (!inner.contains(name))
                return std::nullopt;
            value = inner.value(name);
        } else if (value.isArray()) {
            bool ok = false;
            const int index = name.toInt(&ok);
            const QJsonArray inner = value.toArray();
            if (!ok || index < 0 || index >= inner.size())
                return std::nullopt;
            value = inner.at(index);
        } else {
            return std::nullopt;
        }
    }
    return value;
}

QString dumpValueText(const QJsonValue &value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default: {
        // Numbers, booleans and null exactly as the dump file writes them.
        const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(json.mid(1, json.size() - 2));
    }
    }
}

ScriptParse parseScript(const QString &text) {
    ScriptParse parse;
    const QStringList lines = text.split(QLatin1Char('\n'));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        ScriptStep step;
        step.line = i + 1;
        QString rest = line;
        const int verbEnd = rest.indexOf(blanks);
        step.verb = (verbEnd < 0 ? rest : rest.left(verbEnd)).toLower();
        rest = verbEnd < 0 ? QString() : rest.mid(verbEnd).trimmed();
        QString afterUntil = rest;
        if (step.verb == QLatin1String("wait") &&
            takeWord(afterUntil).compare(QLatin1String("until"), Qt::CaseInsensitive) == 0) {
            const QString error = parseWaitUntil(afterUntil, step.args);
            if (!error.isEmpty()) {
                parse.error = error;
                parse.errorLine = step.line;
                return parse;
            }
            parse.steps.append(step);
            continue;
        }
        const StepShape *shape = shapeOf(step.verb);
        if (!shape) {
            parse.error = QStringLiteral("unknown step '%1'").arg(step.verb);
            parse.errorLine = step.line;
            return parse;
        }
        for (int n = 0; n < shape->fixed && !rest.isEmpty(); ++n) {
            const int end = rest.indexOf(blanks);
            step.args.append(end < 0 ? rest : rest.left(end));
            rest = end < 0 ? QString() : rest.mid(end).trimmed();
        }
        if (!rest.isEmpty()) {
            if (!shape->freeText) {
                parse.error = QStringLiteral("%1: unexpected '%2'").arg(step.verb, rest);
                parse.errorLine = step.line;
                return parse;
            }
            step.args.append(rest);
        }
        const QString error = checkStep(step);
        if (!error.isEmpty()) {
            parse.error = error;
            parse.errorLine = step.line;
            return parse;
        }
        parse.steps.append(step);
    }
    return parse;
}

namespace {

struct Target {
    TSkForm *form = nullptr;
    TSkStract *stract = nullptr;
};

QString fileOf(const TSkStract *stract) {
    if (!stract->FileName.isEmpty())
        return stract->FileName;
    return stract->Form ? stract->Form->StructFile : QString();
}

// The interpreter whose page the window shows.
TSkStract *activeInterpreter(TSkForm *form) {
    TSkStract *last = nullptr;
    for (TSkStract *stract : TSkStract::allInterpreters()) {
        if (stract->Form != form)
            continue;
        if (stract->PageIndex == form->currentPage())
            return stract;
        last = stract;
    }
    return last;
}

// How often "wait until" looks at its field again.
constexpr int kUntilPollMs = 20;

class ScriptRunner : public QObject {
public:
    ScriptRunner(TSkForm *mainWindow, const QString &file) : QObject(qApp), m_main(mainWindow), m_file(file) {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        QFile script(file);
        if (!script.open(QIODevice::ReadOnly)) {
            m_loadError = QStringLiteral("cannot read the script: %1").arg(script.errorString());
        } else {
            const ScriptParse parse = parseScript(QString::fromUtf8(script.readAll()));
            m_steps = parse.steps;
            if (!parse.error.isEmpty()) {
                m_loadError = parse.error;
                m_loadErrorLine = parse.errorLine;
            }
            qCInfo(lcShell, "Script %s: %d steps", qUtf8Printable(file), int(m_steps.size()));
        }
        if (mainWindow && !mainWindow->isVisible())
            mainWindow->installEventFilter(this);
        else
            m_timer.start(0);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_main && event->type() == QEvent::Show) {
            m_main->removeEventFilter(this);
            m_timer.start(0);
        }
        return false;
    }

private:
    // What is open right now; a step that opens a modal window or a pop-up
    // menu changes it.
    struct Context {
        QWidget *modal = nullptr;
        QWidget *popup = nullptr;
        QSet<QWidget *> windows;
        bool operator==(const Context &) const = default;
    };
    static Context currentContext() {
        Context context{QApplication::activeModalWidget(), QApplication::activePopupWidget(), {}};
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible())
                context.windows.insert(window);
        return context;
    }

    void tick() {
        if (m_done)
            return;
        if (TPrnStatusForm::JobRunning()) {
            m_timer.start(0);
            return;
        }
        if (!m_loadError.isEmpty()) {
            fail(m_loadErrorLine, m_loadError);
            return;
        }
        if (m_idleRounds > 0) {
            --m_idleRounds;
            QCoreApplication::sendPostedEvents();
            m_timer.start(0);
            return;
        }
        if (m_until) {
            // Looked at again on every turn of the poll, never waited for in a
            // loop of our own: what the script waits for happens meanwhile.
            if (conditionHolds(m_until->step.args, &m_until->lastSeen)) {
                m_until.reset();
            } else if (m_until->deadline.hasExpired()) {
                const ScriptStep step = m_until->step;
                fail(step.line, QStringLiteral("gave up waiting after %1 ms for %2 to be '%3'; last seen: %4")
                                    .arg(step.args[5], conditionSubject(step.args), step.args[4], m_until->lastSeen));
                return;
            } else {
                m_timer.start(kUntilPollMs);
                return;
            }
        }
        // A step still running has let the event loop turn. Go on only when
        // that loop belongs to a window or menu the step opened (the reader
        // acts inside it); otherwise wait for the step to finish.
        if (!m_running.isEmpty() && m_running.last() == currentContext()) {
            m_timer.start(5);
            return;
        }
        if (m_next >= m_steps.size()) {
            finish(0);
            return;
        }
        const ScriptStep step = m_steps[m_next++];
        qCDebug(lcShell, "Script line %d: %s", step.line,
                qUtf8Printable((QStringList{step.verb} + step.args).join(QLatin1Char(' '))));
        // Armed before the step runs: a step that opens a modal window returns
        // only when it closes, and the script must go on inside it.
        m_timer.start(0);
        m_running.append(currentContext());
        const QString error = run(step);
        m_running.removeLast();
        if (!error.isEmpty())
            fail(step.line, error);
    }

    QString run(const ScriptStep &step) {
        const QString &verb = step.verb;
        const QStringList &args = step.args;
        if (verb == QLatin1String("wait")) {
            if (args[0] == QLatin1String("until"))
                m_until = UntilWait{step, QDeadlineTimer(args[5].toInt()), QStringLiteral("nothing yet")};
            else if (args[0] == QLatin1String("idle"))
                m_idleRounds = 5;
            else
                m_timer.start(args[0].toInt());
            return {};
        }
        if (verb == QLatin1String("answer")) {
            if (args[0] == QLatin1String("cancel"))
                m_ui.queueCancel();
            else
                m_ui.queueAnswer(args[0]);
            return {};
        }
        if (verb == QLatin1String("dump"))
            return writeStateDump(args[0]);
        if (verb == QLatin1String("quit")) {
            finish(args.isEmpty() ? 0 : args[0].toInt());
            return {};
        }
        if (verb == QLatin1String("menu"))
            return chooseMenuItem(args[0]);

        QString error;
        const std::optional<Target> target = findWindow(args[0], &error);
        if (!target)
            return error;
        if (verb == QLatin1String("action")) {
            if (!target->stract)
                return QStringLiteral("window '%1' has no interpreter").arg(args[0]);
            target->stract->RunActionText(args[1]);
            return {};
        }
        if (verb == QLatin1String("screenshot")) {
            if (!target->form->grab().save(args[1], "PNG"))
                return QStringLiteral("cannot write %1").arg(args[1]);
            return {};
        }
        if (verb == QLatin1String("move")) {
            // Where a reader would drag (and size) the window.
            QRect geometry = target->form->geometry();
            geometry.moveTo(args[1].toInt(), args[2].toInt());
            if (args.size() == 5)
                geometry.setSize(QSize(args[3].toInt(), args[4].toInt()));
            target->form->setGeometry(geometry);
            return {};
        }
        if (verb == QLatin1String("key")) {
            if (args.size() == 3) {
                QWidget *control = findControl(*target, args[0], args[1], &error);
                if (!control)
                    return error;
                control->setFocus(Qt::OtherFocusReason);
            }
            sendKey(target->form, *keyFromText(args.last()));
            return {};
        }
        QWidget *control = findControl(*target, args[0], args[1], &error);
        if (!control)
            return error;
        if (!control->isVisible())
            return QStringLiteral("control '%1' is not on screen").arg(args[1]);
        if (verb == QLatin1String("click") || verb == QLatin1String("dblclick")) {
            click(control, verb == QLatin1String("dblclick"));
            return {};
        }
        if (verb == QLatin1String("link")) {
            // What a reader's click on a link with that address does, without
            // having to find where on the page the link is drawn.
            auto *view = qobject_cast<TSkHtml *>(control);
            if (!view)
                return QStringLiteral("control '%1' is no page view").arg(args[1]);
            emit view->Viewer->anchorClicked(QUrl(args[2]));
            return {};
        }
        // type
        if (!qobject_cast<QLineEdit *>(control) && !qobject_cast<QTextEdit *>(control) &&
            !qobject_cast<QPlainTextEdit *>(control))
            return QStringLiteral("control '%1' is no edit box").arg(args[1]);
        control->setFocus(Qt::OtherFocusReason);
        for (const QChar ch : args[2])
            sendKey(control->window(), QKeyCombination(Qt::Key(ch.toUpper().unicode())), QString(ch));
        return {};
    }

    // "WINDOW CONTROL FIELD" or "window WINDOW FIELD", as the step wrote it.
    static QString conditionSubject(const QStringList &args) { return args.mid(1, 3).join(QLatin1Char(' ')); }

    // Whether the field named by a "wait until" step reads as its value in
    // the state dump; what it reads (or why there is nothing to read) goes
    // to seen. The dump itself is looked at, so a step waits for exactly
    // what a dump would show.
    bool conditionHolds(const QStringList &args, QString *seen) {
        const bool ofWindow = args[1] == QLatin1String("window");
        const QString &windowName = ofWindow ? args[2] : args[1];
        QString error;
        const std::optional<Target> target = findWindow(windowName, &error);
        if (!target) {
            *seen = error;
            return false;
        }
        const QJsonObject dump = stateDump();
        QJsonObject subject;
        if (ofWindow) {
            // The dump lists the windows in the order allForms() keeps.
            subject = dump[QLatin1String("windows")][TSkForm::allForms().indexOf(target->form)].toObject();
        } else {
            subject = dumpedObject(dump, *target, args[2]);
            if (subject.isEmpty()) {
                *seen = QStringLiteral("no object '%1' in %2").arg(args[2], windowName);
                return false;
            }
        }
        const std::optional<QJsonValue> value = dumpField(subject, args[3]);
        if (!value) {
            *seen = QStringLiteral("no field '%1'").arg(args[3]);
            return false;
        }
        const QString text = dumpValueText(*value);
        *seen = QLatin1Char('\'') + (text.size() > 200 ? text.left(200) + QStringLiteral("…") : text) + QLatin1Char('\'');
        return text == args[4];
    }

    // The object's entry in the dump, looked up as findControl looks up the
    // control (the target's interpreter first, then the window's others), but
    // any object counts: menus and their items are not widgets.
    static QJsonObject dumpedObject(const QJsonObject &dump, const Target &target, const QString &name) {
        const QList<TSkStract *> all = TSkStract::allInterpreters();
        QList<qsizetype> order;
        if (target.stract && all.contains(target.stract))
            order.append(all.indexOf(target.stract));
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all[i]->Form == target.form && all[i] != target.stract)
                order.append(i);
        const QJsonArray interpreters = dump[QLatin1String("interpreters")].toArray();
        for (const qsizetype i : order)
            for (const QJsonValue &object : interpreters[i][QLatin1String("objects")].toArray())
                if (object[QLatin1String("name")].toString().compare(name, Qt::CaseInsensitive) == 0)
                    return object.toObject();
        return {};
    }

    std::optional<Target> findWindow(const QString &name, QString *error) {
        if (name.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0) {
            if (!m_main)
                return *error = QStringLiteral("the main window is gone"), std::nullopt;
            return Target{m_main, activeInterpreter(m_main)};
        }
        if (name.compare(QLatin1String("active"), Qt::CaseInsensitive) == 0) {
            TSkForm *form = qobject_cast<TSkForm *>(QApplication::activeModalWidget());
            if (!form)
                form = qobject_cast<TSkForm *>(QApplication::activeWindow());
            if (!form) {
                const QList<TSkForm *> forms = TSkForm::allForms();
                for (auto it = forms.rbegin(); it != forms.rend() && !form; ++it)
                    if ((*it)->isVisible())
                        form = *it;
            }
            if (!form)
                return *error = QStringLiteral("no window is active"), std::nullopt;
            return Target{form, activeInterpreter(form)};
        }
        // A structure file: the newest interpreter that read it, since a
        // window opened again builds a new one.
        const QList<TSkStract *> all = TSkStract::allInterpreters();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if ((*it)->Form && fileOf(*it).compare(name, Qt::CaseInsensitive) == 0)
                return Target{(*it)->Form, *it};
        *error = QStringLiteral("no window built from '%1'").arg(name);
        return std::nullopt;
    }

    // The control of that name: in the target's interpreter first, then in
    // the other interpreters of the same window.
    QWidget *findControl(const Target &target, const QString &window, const QString &name, QString *error) {
        QList<TSkStract *> order;
        if (target.stract)
            order.append(target.stract);
        for (TSkStract *stract : TSkStract::allInterpreters())
            if (stract->Form == target.form && stract != target.stract)
                order.append(stract);
        for (TSkStract *stract : order)
            for (const QPointer<QObject> &object : stract->Objects)
                if (object && object->objectName().compare(name, Qt::CaseInsensitive) == 0) {
                    if (auto *widget = qobject_cast<QWidget *>(object.data()))
                        return widget;
                    *error = QStringLiteral("'%1' in %2 is no control").arg(name, window);
                    return nullptr;
                }
        *error = QStringLiteral("no control '%1' in %2").arg(name, window);
        return nullptr;
    }

    static void click(QWidget *control, bool twice) {
        // A reader's click lands on the deepest widget under the pointer (a
        // list's rows take clicks through its inner viewport, not the frame).
        const QPoint centre = control->rect().center();
        QWidget *target = control->childAt(centre);
        if (!target) target = control;
        const QPointF global = control->mapToGlobal(QPointF(centre));
        const QPointF local = target->mapFromGlobal(global);
        const QPointF scene = control->window()->mapFromGlobal(global);
        auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            QMouseEvent event(type, local, scene, global, Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        };
        QPointer<QWidget> alive = target;
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        if (alive)
            send(QEvent::MouseButtonRelease, Qt::NoButton);
        if (twice && alive) {
            send(QEvent::MouseButtonDblClick, Qt::LeftButton);
            if (alive)
                send(QEvent::MouseButtonRelease, Qt::NoButton);
        }
    }

    // Delivered to the window as the platform delivers a reader's key: the
    // window sees it first (hot keys), then its focused control.
    static void sendKey(QWidget *window, QKeyCombination key, const QString &text = {}) {
        QObject *receiver = window->windowHandle() ? static_cast<QObject *>(window->windowHandle()) : window;
        QString typed = text;
        const Qt::KeyboardModifiers chordKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        if (typed.isEmpty() && key.key() < Qt::Key_Escape && !(key.keyboardModifiers() & chordKeys)) {
            const QChar ch(int(key.key()));
            typed = key.keyboardModifiers() & Qt::ShiftModifier ? QString(ch) : QString(ch.toLower());
        }
        QPointer<QObject> alive = receiver;
        QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers(), typed);
        QApplication::sendEvent(receiver, &press);
        if (!alive)
            return;
        QKeyEvent release(QEvent::KeyRelease, key.key(), key.keyboardModifiers(), typed);
        QApplication::sendEvent(receiver, &release);
    }

    static QString withoutMnemonics(QString caption) {
        caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
        caption.remove(QLatin1Char('&'));
        caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        return caption;
    }

    QString chooseMenuItem(const QString &caption) {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return QStringLiteral("no pop-up menu is open");
        QStringList captions;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const QString shown = withoutMnemonics(action->text());
            captions.append(shown);
            if (shown != caption)
                continue;
            if (!action->isEnabled())
                return QStringLiteral("menu item '%1' is disabled").arg(caption);
            // Chosen the way the keyboard chooses it, so the menu closes and
            // reports the item exactly as it does for a reader.
            menu->setActiveAction(action);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(menu, &press);
            return {};
        }
        return QStringLiteral("the open menu has no item '%1' (items: %2)").arg(caption, captions.join(QLatin1String(", ")));
    }

    void fail(int line, const QString &message) {
        const QByteArray text = QStringLiteral("%1:%2: %3\n").arg(m_file).arg(line).arg(message).toUtf8();
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
        std::fflush(stderr);
        finish(kScriptFailedExitCode);
    }

    // Every event loop, nested ones included, ends with this code; the
    // program then closes the main window as it does at any end.
    void finish(int code) {
        qCInfo(lcShell, "Script %s ends with code %d", qUtf8Printable(m_file), code);
        m_done = true;
        m_timer.stop();
        std::fflush(stdout);
        QCoreApplication::exit(code);
    }

    QPointer<TSkForm> m_main;
    QString m_file;
    QList<ScriptStep> m_steps;
    QString m_loadError;
    int m_loadErrorLine = 0;
    int m_next = 0;
    int m_idleRounds = 0;
    bool m_done = false;
    QList<Context> m_running;  // the context each running step started in, outermost first
    // A "wait until" in progress.
    struct UntilWait {
        ScriptStep step;
        QDeadlineTimer deadline;
        QString lastSeen;
    };
    std::optional<UntilWait> m_until;
    QTimer m_timer;
    AutomationUi m_ui;
};

}  // namespace

void runScriptWhenReady(TSkForm *mainWindow, const QString &file) { new ScriptRunner(mainWindow, file); }
