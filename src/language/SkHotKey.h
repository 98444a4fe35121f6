#pragma once
// The keyboard shortcuts of one window. Each entry binds a key to an action
// text and, when the window shows several pages, to the page whose structure
// file registered it, so the same key can do different things per page.

#include <QKeyCombination>
#include <QList>
#include <QString>
#include <Qt>

// A key and modifiers as one comparable value: the key with Shift, Ctrl, Alt
// and Meta. The keypad flag and the like are dropped, so the digits and
// arrows of the keypad fire the same entries as the main keys. 0 for no key.
int ShortCutFromKey(int key, Qt::KeyboardModifiers modifiers);
inline int ShortCutFromKey(QKeyCombination combination) {
    return ShortCutFromKey(int(combination.key()), combination.keyboardModifiers());
}

// The shortcut named by a key text such as 'F1', 'Ctrl+F' or 'Shift+Ctrl+P';
// 0 when the text names no single known key.
int TextToShortCut(const QString &text);

class TSkHotKey {
public:
    struct TData {
        int Page = -1;      // the page that registered it; -1 applies on every page
        QString Action;     // the action text the key runs
        int ShortCut = 0;   // ShortCutFromKey value; 0 never matches
    };

    // text is 'key*action'; everything after the first "*" is the action,
    // which keeps its own "*" and "//". Entries are never rejected.
    void Add(const QString &text, int page);

    int Count() const { return int(Entries.size()); }
    // Past the end (or before the start) these give 0, 0 and empty.
    int PageAt(int index) const;
    int ShortCutAt(int index) const;
    QString ActionAt(int index) const;

    // The first entry registered for the key on the page shown, or -1.
    int Match(QKeyCombination pressed, int currentPage) const;

    QList<TData> Entries;

private:
    bool valid(int index) const { return index >= 0 && index < Entries.size(); }
};
