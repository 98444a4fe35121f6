/*
 * Splits text at a separator or after a character count, moving the front part into head and
 * keeping the rest.
 */
#include "TextUtils.h"

void SplitFirst(QString &text, const QString &separator, QString &head) {
    // An empty separator counts as not found, so the whole text goes to head. For example, "a;b;c"
    // split at ";" gives head "a" and leaves text as "b;c".
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    if (at < 0) {
        head = text;
        text.clear();
        return;
    }
    head = text.left(at);
    text.remove(0, at + separator.size());
}

void CutChars(int count, QString &text, QString &head) {
    if (count >= 0 && text.size() >= count) {
        head = text.left(count);
        text.remove(0, count);
        return;
    }
    head = text;
    text.clear();
}

QString TextAfter(const QString &text, const QString &separator) {
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? QString() : text.mid(at + separator.size());
}
