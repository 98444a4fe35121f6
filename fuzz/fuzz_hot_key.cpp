// Hot key texts come from structure files. Input: lines of 'page:key*action'
// registered in turn, then every entry's own key pressed on its own page.

#include "language/SkHotKey.h"

#include <cstdint>
#include <cstdlib>

#include <QString>
#include <QStringList>

static void require(bool condition) {
    if (!condition) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    TSkHotKey keys;
    const QStringList lines = input.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // A leading digit picks the page, '-' stands for "every page".
        int page = 0;
        QString text = line;
        if (!text.isEmpty() && text[0] == QLatin1Char('-')) {
            page = -1;
            text.remove(0, 1);
        } else if (!text.isEmpty() && text[0].isDigit() && text[0].unicode() < 128) {
            page = text[0].unicode() - '0';
            text.remove(0, 1);
        }
        keys.Add(text, page);
        const int index = keys.Count() - 1;
        const qsizetype star = text.indexOf(QLatin1Char('*'));
        require(keys.ActionAt(index) == (star < 0 ? QString() : text.mid(star + 1)));
        require(keys.PageAt(index) == page);
    }
    require(keys.Count() == lines.size());

    for (int i = 0; i < keys.Count(); ++i) {
        const int shortCut = keys.ShortCutAt(i);
        const int page = keys.PageAt(i) == -1 ? 3 : keys.PageAt(i);
        if (shortCut == 0) continue;
        const QKeyCombination pressed = QKeyCombination::fromCombined(shortCut);
        require(pressed.key() != Qt::Key_unknown);
        require(!(pressed.keyboardModifiers() & Qt::KeypadModifier));
        // The entry itself or an earlier one for the same key answers.
        const int found = keys.Match(pressed, page);
        require(found >= 0 && found <= i);
        require(keys.ShortCutAt(found) == shortCut);
        // The keypad variant of the key fires the same entry.
        require(keys.Match(QKeyCombination::fromCombined(shortCut | Qt::KeypadModifier), page) == found);
    }
    require(keys.Match(QKeyCombination(Qt::Key_unknown), 0) == -1);
    return 0;
}
