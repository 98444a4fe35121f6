/*
 * Turns key texts and key events into one comparable integer and keeps a list of hot-key entries,
 * each holding a page, an action text and that integer; Add fills the list from 'key*action' texts
 * and Match searches it for a pressed key.
 */
#include "language/SkHotKey.h"

#include "base/TextUtils.h"

#include <QKeySequence>

namespace {
constexpr Qt::KeyboardModifiers kComparedModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
}

int ShortCutFromKey(int key, Qt::KeyboardModifiers modifiers) {
    // 0 and Key_unknown both give 0, which Match treats as no key, so an unnamed key never fires
    // an entry.
    if (key == 0 || key == Qt::Key_unknown) return 0;
    return QKeyCombination(modifiers & kComparedModifiers, Qt::Key(key)).toCombined();
}

int TextToShortCut(const QString &text) {
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    // A chord of several keys cannot be pressed at once, so it names no shortcut.
    if (sequence.count() != 1) return 0;
    return ShortCutFromKey(sequence[0]);
}

void TSkHotKey::Add(const QString &text, int page) {
    QString action = text;
    QString keyText;
    SplitFirst(action, QStringLiteral("*"), keyText);
    Entries.append(TData{page, action, TextToShortCut(keyText)});
}

int TSkHotKey::PageAt(int index) const { return valid(index) ? Entries[index].Page : 0; }
int TSkHotKey::ShortCutAt(int index) const { return valid(index) ? Entries[index].ShortCut : 0; }
QString TSkHotKey::ActionAt(int index) const { return valid(index) ? Entries[index].Action : QString(); }

int TSkHotKey::Match(QKeyCombination pressed, int currentPage) const {
    const int value = ShortCutFromKey(pressed);
    if (value == 0) return -1;
    for (qsizetype i = 0; i < Entries.size(); ++i) {
        const TData &entry = Entries[i];
        // Entries are scanned in registration order, so an earlier entry for every page (-1) wins
        // over a later one for the current page.
        if (entry.ShortCut == value && (entry.Page == -1 || entry.Page == currentPage)) return int(i);
    }
    return -1;
}
