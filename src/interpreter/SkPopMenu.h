#pragma once
// Pop-up menus built from structure files. A menu holds fixed items at the
// top (lead) and bottom (tail), the favorites between them, or the history
// of a page view or tree rebuilt each time it pops up.

#include <QAction>
#include <QList>
#include <QMenu>
#include <QPointer>

// A menu item that carries the action text it runs and, for a favorite, the
// link by which the favorite is removed.
class TSkItem : public QAction {
    Q_OBJECT
public:
    explicit TSkItem(QObject *owner = nullptr);
    QString Link;
    QString Action;
};

class TSkPopMenu : public QMenu {
    Q_OBJECT
public:
    static constexpr QLatin1String TypeWord{"pop_menu"};
    explicit TSkPopMenu(QWidget *owner = nullptr);

    QList<QPointer<TSkItem>> ItemList;  // the items in menu order
    QString HistoryTarget;
    bool HistoryBack = false, HistoryPrev = false, HistoryFull = false;
    int CheckIndex = -1;
    QString GlobAction;
    int LeadCount = 0, TailCount = 0;
    int MaxLength = 0;                  // captions shortened to this; 0 = no limit

    TSkItem *AddItem(const QString &caption, const QString &action, const QString &keyText);
    TSkItem *InsertItem(int index, const QString &caption, const QString &keyText, const QString &action);
    void DeleteItem(int index);
    int DeleteByAction(const QString &action);
    int DeleteByLink(const QString &link);
    void ClearItems();
    TSkItem *ItemAt(int index) const;
    int ItemCount() const { return int(ItemList.size()); }

signals:
    // An item was chosen; the interpreter runs its Action.
    void itemChosen(TSkItem *item);
};
