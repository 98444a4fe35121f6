#pragma once
// TSkTree: the manual's table of contents. Nodes come from a description
// file; each carries the link of its page, and the tree's action template
// turns the selected node's link into the action that shows the page. The
// tree keeps its own history of the nodes chosen (20 entries), drives the
// next and previous buttons and answers searches in its captions.

#include "controls/SkButtons.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTreeWidget>
#include <memory>
#include <vector>


class ResourceProvider;

class TSkTree : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr QLatin1String TypeWord{"tree"};
    // Where descriptions and pictures are read from (not owned); the
    // process's default archive when not set.
    const ResourceProvider *Resources = nullptr;
    // A node's record: the link of the description line. A node may have
    // more than one (lines that attach to it); its own is the first.
    struct TData {
        QString Link;
        QTreeWidgetItem *Node = nullptr;
    };

    static constexpr int kHistoryLimit = 20;

    explicit TSkTree(QWidget *parent = nullptr);
    ~TSkTree() override;

    QList<QIcon> Images;
    QHash<QString, int> ImageIndex;  // trimmed, lower-cased picture name -> index in Images
    std::vector<std::unique_ptr<TData>> Nodes;  // file order
    int SavedLeft = 0;
    int SavedTop = 0;
    bool OpenBlock = false;
    QString Action;
    int HistoryPos = 0;
    bool RecordHistory = true;
    QStringList HistoryCaptions;  // newest first
    QString DescriptionFile;
    QPointer<TSkSpeedButton> NextButton;
    QPointer<TSkSpeedButton> PrevButton;
    // A speed button's "but_next_tree"/"but_prev_tree" key names the tree.
    Q_INVOKABLE void LinkHistoryButton(bool next, TSkSpeedButton *button);
    QFont HotFont;
    QColor HotColor;
    QColor SelectColor;
    QStringList HistoryActions;   // oldest first

    void LoadDescription(const QString &file);
    void Clear();
    int AddImage(const QString &name);
    QTreeWidgetItem *Selected() const;
    QString SelectedLink() const;
    QString SelectedAction() const;
    QTreeWidgetItem *FindNodeByLink(const QString &text) const;
    QTreeWidgetItem *FindNodeByAction(const QString &text) const;
    void FindByCaption(const QString &text, QStringList &list) const;
    QString HistoryAction(int p) const;
    void GoHistory(int p);
    void SelectNext();
    void SelectPrev();
    void ToggleVisible();
    void SetOpenBlock(bool value);
    void UpdateNavButtons();
    // Selects the node (none for nullptr) the way a reader's choice does:
    // recorded in the history, shown, but no click.
    void SelectNode(QTreeWidgetItem *node);
    // The node's own record (its first), or nullptr.
    TData *DataOf(const QTreeWidgetItem *node) const;
    bool ExpandButtonsShown() const { return !OpenBlock; }

signals:
    // The tree's click: a mouse click on a node, a key released in the tree,
    // a move by next/previous or through the history.
    void Click();

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;

private:
    void recordSelection(QTreeWidgetItem *node);
    QHash<const QTreeWidgetItem *, TData *> m_own;  // each node's own record
};
