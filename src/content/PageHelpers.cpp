/*
 * Helpers for the interpreter and page view: argument lists, action templates, alignment words and
 * page markup. An 'open_file(...)' argument opens the file dialog of the installed UiServices
 * through OpenFileDialog. AddHtmlHead and AddHtmlTail wrap a list of body lines from the front and
 * the back.
 */
#include "PageHelpers.h"

#include "archive/PathUtils.h"
#include "archive/TextUtils.h"
#include "archive/UiServices.h"

QString FetchArgument(const QStringList &args, int index) {
    if (index < 0 || index >= args.size()) return {};
    const QString &item = args[index];
    QString afterParen = item.toLower();
    QString word;
    // A copy in lower case is split at the first '('; an argument without one ends up whole in
    // word, so a bare "open_file" also matches and gets the filter "*" alone.
    SplitFirst(afterParen, QStringLiteral("("), word);
    // Any other argument is returned as written, not lowered.
    if (word != QLatin1String("open_file")) return item;
    QString pattern;
    SplitFirst(afterParen, QStringLiteral(")"), pattern);
    // "Open_File(.AVI)" gives the filter "*.avi", because the pattern is cut from the lowered
    // copy.
    return OpenFileDialog(QLatin1Char('*') + pattern);
}

QString InsertValue(const QString &templateText, const QString &value, bool append) {
    if (templateText.isEmpty()) return {};
    const QString word = QStringLiteral("insert");
    // Decided on the template, not on the result: a value that is itself
    // "insert" must not make a filled template look unfilled.
    if (templateText.contains(word, Qt::CaseSensitive))
        return QString(templateText).replace(word, value, Qt::CaseSensitive);
    if (!append) return templateText;
    QString result = templateText;
    // The value follows a '*' separator, which is added only when missing: "play" and "play*" both
    // become "play*x".
    if (!result.endsWith(QLatin1Char('*'))) result += QLatin1Char('*');
    return result + value;
}

QString StarField(const QString &text, int n) {
    if (n < 1) return {};
    const QStringList fields = text.split(QLatin1Char('*'));
    return n <= fields.size() ? fields[n - 1] : QString();
}

QString StripExeDir(const QString &path) {
    // A ':' anywhere marks a rooted Windows path; a native absolute path is
    // rooted too.
    if (!path.contains(QLatin1Char(':')) && !HasDrive(path)) return path;
    return path.mid(GetExeDir().size());
}

Qt::Alignment TextToAlignment(const QString &word) {
    if (word.compare(QLatin1String("left"), Qt::CaseInsensitive) == 0) return Qt::AlignLeft;
    if (word.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0) return Qt::AlignRight;
    return Qt::AlignHCenter;
}

TAlign TextToAlign(const QString &word) {
    static const struct {
        const char *word;
        TAlign align;
    } kWords[] = {
        {"bottom", alBottom}, {"client", alClient}, {"custom", alCustom}, {"left", alLeft},
        {"none", alNone},     {"right", alRight},   {"top", alTop},
    };
    // A word matches only as a whole: "top " with a trailing space gives alNone.
    for (const auto &entry : kWords)
        if (word.compare(QLatin1String(entry.word), Qt::CaseInsensitive) == 0) return entry.align;
    return alNone;
}

TBorderStyle BoolToBorder(bool border) { return border ? bsSingle : bsNone; }

void AddHtmlHead(QStringList &lines, const QString &bodyAttributes) {
    // Each line goes in at index 0, so inserting in reverse order leaves the list starting
    // "<html>", "<head></head>", "<body ...>".
    lines.insert(0, QStringLiteral("<body ") + bodyAttributes + QLatin1Char('>'));
    lines.insert(0, QStringLiteral("<head></head>"));
    lines.insert(0, QStringLiteral("<html>"));
}

void AddHtmlTail(QStringList &lines) {
    lines << QStringLiteral("</body>") << QStringLiteral("</html>");
}

QString OpenFileDialog(const QString &filter) { return uiServices().openFileDialog(filter); }
