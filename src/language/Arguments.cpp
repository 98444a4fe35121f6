#include "language/Arguments.h"

#include "base/TextUtils.h"
#include "base/UiServices.h"

QString FetchArgument(const QStringList &args, int index) {
    if (index < 0 || index >= args.size()) return {};
    const QString &item = args[index];
    QString afterParen = item.toLower();
    QString word;
    SplitFirst(afterParen, QStringLiteral("("), word);
    if (word != QLatin1String("open_file")) return item;
    QString pattern;
    SplitFirst(afterParen, QStringLiteral(")"), pattern);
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
    if (!result.endsWith(QLatin1Char('*'))) result += QLatin1Char('*');
    return result + value;
}
