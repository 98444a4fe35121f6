#pragma once
// TSkTreeEx: the checkable tree. Items come from a description file like the
// contents tree's; items with a link carry a check box (unless check boxes
// are switched off before loading) and run the tree's action when focused.
// Only one top-level branch is open at a time.

#include <QColor>
#include <QTreeWidget>
#include <memory>
#include <vector>

class ResourceProvider;

class TSkTreeEx : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr QLatin1String TypeWord{"tree_ex"};
    // Where descriptions and pictures are read from (not owned); the
    // process's default archive when not set.
    const ResourceProvider *Resources = nullptr;
    struct TData {
        QString Link;
        QTreeWidgetItem *Item = nullptr;
        bool Checked = false;
    };

    explicit TSkTreeEx(QWidget *parent = nullptr);
    ~TSkTreeEx() override;

    QString Action;
    std::vector<std::unique_ptr<TData>> Nodes;  // items with a link, file order
    bool ShowCheckBoxes = true;  // read while loading ("check" before "load")
    bool AutoExpand = true;      // focusing an item opens it
    QColor TrackColor;           // text of the item under the pointer; invalid: unchanged

    void LoadDescription(const QString &file);
    QTreeWidgetItem *Focused() const;
    QString SelectedLink() const;
    QTreeWidgetItem *FindItemByLink(const QString &text) const;
    void SelectNext();
    void SelectPrev();
    void SetChecked(bool value);
    void ToggleCheck();
    void CheckAll();
    void UncheckAll();
    void ToggleVisible();
    // Focuses the item (none for nullptr) and shows it.
    void FocusItem(QTreeWidgetItem *item);
    TData *DataOf(const QTreeWidgetItem *item) const;
    static bool ShowsCheckBox(const QTreeWidgetItem *item);
    void setScrollColor(const QColor &color);

signals:
    void Click();             // a mouse click on an item
    void KeyDown(int key);    // every key pressed in the tree
    void ItemSelected(QTreeWidgetItem *item, bool selected);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void setItemChecked(QTreeWidgetItem *item, bool value);
    void oneOpenBranch(QTreeWidgetItem *item);
    bool m_collapsing = false;
};
