/*
 * Builds the contents tree from a parsed description and keeps one record per description line, so
 * lookups by link or action see every line while a node answers only with its own record.
 * Selection changes feed a history of actions, where position 0 is the newest, capped at
 * kHistoryLimit; Clear and GoHistory switch RecordHistory off so their own selection changes are
 * not recorded. Click goes out for mouse clicks, key releases and moves by next, previous or
 * history. The delegate paints selection and hover from the tree's own colours.
 */
#include "views/SkTree.h"

#include "archive/Archive.h"
#include "archive/Pack.h"
#include "base/TextUtils.h"
#include "controls/SkButtons.h"
#include "language/Arguments.h"
#include "text/TreeDescription.h"
#include "toolkit/Layout.h"
#include "views/Logging.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// The selected node on the tree's selection colour, the node under the
// pointer in the hot font.
class TreeDelegate : public QStyledItemDelegate {
public:
    explicit TreeDelegate(TSkTree *tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        // The selection is filled by hand with SelectColor and the selected state is cleared, so
        // the style draws no highlight of its own over it.
        if (opt.state & QStyle::State_Selected) {
            painter->fillRect(opt.rect, m_tree->SelectColor);
            opt.state &= ~QStyle::State_Selected;
            opt.backgroundBrush = QBrush();
        }
        // Hover swaps in HotFont and HotColor for the style's hover look; the mouse tracking and
        // WA_Hover set in the constructor are what deliver this state.
        if (opt.state & QStyle::State_MouseOver) {
            opt.font = m_tree->HotFont;
            opt.palette.setColor(QPalette::Text, m_tree->HotColor);
            opt.state &= ~QStyle::State_MouseOver;
        }
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }

private:
    TSkTree *m_tree;
};

}  // namespace

TSkTree::TSkTree(QWidget *parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(false);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    // The selection colour starts as the active palette highlight, and HotFont starts as the
    // tree's font underlined.
    SelectColor = palette().color(QPalette::Active, QPalette::Highlight);
    HotFont = font();
    HotFont.setUnderline(true);
    HotColor = Qt::red;
    setItemDelegate(new TreeDelegate(this));
    // After the selection, not the current item: a mouse press moves the
    // current item before it selects.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { recordSelection(Selected()); });
    connect(this, &QTreeWidget::itemClicked, this, [this] { emit Click(); });
}

TSkTree::~TSkTree() {
    // No history is recorded for the items the base class removes.
    disconnect(this, nullptr, this, nullptr);
}

void TSkTree::Clear() {
    // RecordHistory is saved and restored around clear(), because clearing drops the selection and
    // would otherwise run recordSelection.
    const bool saved = RecordHistory;
    RecordHistory = false;
    clear();
    RecordHistory = saved;
    m_own.clear();
    Nodes.clear();
}

void TSkTree::LoadDescription(const QString &file) {
    Clear();
    DescriptionFile = file;
    const std::unique_ptr<TPack> pack = resourcesOrDefault(Resources).openPack(file);
    const TreeDescription description = ParseTreeDescriptionBytes(pack->bytes(), TreeLineStyle::Contents);

    QList<QTreeWidgetItem *> items;
    items.reserve(description.nodes.size());
    QList<QTreeWidgetItem *> roots;
    for (const TreeDescriptionNode &node : description.nodes) {
        // items.at(node.parent) needs each node's parent to come earlier in description.nodes,
        // since items grows in that same order.
        QTreeWidgetItem *parent = node.parent >= 0 ? items.at(node.parent) : nullptr;
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem();
        item->setText(0, node.caption);
        if (!parent) roots.append(item);
        items.append(item);
    }
    Nodes.reserve(description.records.size());
    for (const TreeDescriptionRecord &record : description.records) {
        QTreeWidgetItem *item = items.at(record.node);
        // Every record is kept in Nodes, lines that only attach included, which is why
        // FindNodeByLink and FindNodeByAction can reach a node through another line's link.
        Nodes.push_back(std::make_unique<TData>(TData{record.link, item}));
        // A line that attaches to a node lends it its link for lookups; the
        // node keeps the link and picture of its own line.
        if (!record.made) continue;
        m_own.insert(item, Nodes.back().get());
        if (!record.picture.isEmpty()) {
            const int index = AddImage(record.picture);
            if (index >= 0) item->setIcon(0, Images.at(index));
        }
    }
    addTopLevelItems(roots);
    if (OpenBlock) expandAll();
    qCInfo(lcViews, "Contents tree %s: %d items from %s", qUtf8Printable(objectName()), int(description.nodes.size()),
           qUtf8Printable(file));
}

// Pictures are cached by trimmed, lower-cased name, so "Book.png" and " book.png" share one icon.
// A picture that is empty or fails to decode is not cached, returns -1 and is reopened on the next
// request.
int TSkTree::AddImage(const QString &name) {
    const QString key = name.trimmed().toLower();
    const auto found = ImageIndex.constFind(key);
    if (found != ImageIndex.constEnd()) return *found;
    const std::unique_ptr<TPack> pack = resourcesOrDefault(Resources).openPack(name);
    QImage image;
    if (pack->bytes().isEmpty() || !image.loadFromData(pack->bytes())) return -1;
    // The pictures share one size: that of the first.
    if (Images.isEmpty()) setIconSize(image.size());
    Images.append(QIcon(QPixmap::fromImage(image)));
    const int index = int(Images.size()) - 1;
    ImageIndex.insert(key, index);
    return index;
}

QTreeWidgetItem *TSkTree::Selected() const {
    const QList<QTreeWidgetItem *> items = selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

TSkTree::TData *TSkTree::DataOf(const QTreeWidgetItem *node) const { return m_own.value(node, nullptr); }

QString TSkTree::SelectedLink() const {
    const TData *data = DataOf(Selected());
    return data ? data->Link : QString();
}

QString TSkTree::SelectedAction() const {
    const QString link = SelectedLink();
    // The link and the Action template go through InsertValue; an empty link gives an empty
    // action, not the bare template.
    return link.isEmpty() ? QString() : InsertValue(Action, link, false);
}

QTreeWidgetItem *TSkTree::FindNodeByLink(const QString &text) const {
    if (text.isEmpty()) return nullptr;
    // The first record in file order that sameLatinCase matches wins, whether it is the node's own
    // or lent.
    for (const auto &data : Nodes)
        if (sameLatinCase(data->Link, text)) return data->Node;
    return nullptr;
}

QTreeWidgetItem *TSkTree::FindNodeByAction(const QString &text) const {
    // Each link is turned into its action just as SelectedAction does, so a history entry finds
    // its node again; records with empty links are skipped.
    for (const auto &data : Nodes)
        if (!data->Link.isEmpty() && sameLatinCase(InsertValue(Action, data->Link, false), text)) return data->Node;
    return nullptr;
}

void TSkTree::FindByCaption(const QString &text, QStringList &list) const {
    // The test is lower-cased substring containment, so an empty text matches every record, and a
    // node with several records is listed once per record as caption=link.
    const QString wanted = text.toLower();
    for (const auto &data : Nodes) {
        const QString caption = data->Node->text(0);
        if (caption.toLower().contains(wanted)) list.append(caption + QLatin1Char('=') + data->Link);
    }
}

QString TSkTree::HistoryAction(int p) const {
    // Entries are appended, so position 0 reads the end of the list. With 3 entries, p 0 reads
    // index 2 and p 2 reads index 0; a negative or too large p gives an empty action.
    const int n = int(HistoryActions.size());
    if (p < 0 || n == 0 || p >= n) return QString();
    return HistoryActions.at(n - p - 1);
}

void TSkTree::GoHistory(int p) {
    if (topLevelItemCount() == 0) return;
    const QString action = HistoryAction(p);
    if (action.isEmpty()) return;
    // With RecordHistory off, the selection below does not append to the history; it is switched
    // on again afterwards.
    RecordHistory = false;
    HistoryPos = p;
    QTreeWidgetItem *node = FindNodeByAction(action);
    SelectNode(node);
    if (node) emit Click();
    RecordHistory = true;
}

void TSkTree::SelectNode(QTreeWidgetItem *node) {
    if (!node) {
        setCurrentItem(nullptr);
        clearSelection();
        return;
    }
    setCurrentItem(node);
    node->setSelected(true);
    scrollToItem(node);
}

void TSkTree::recordSelection(QTreeWidgetItem *node) {
    if (!RecordHistory) return;
    HistoryPos = 0;
    const QString action = SelectedAction();
    // A node without a link records nothing; a non-empty action also means a node is selected, so
    // node is not null below.
    if (!action.isEmpty()) {
        HistoryActions.append(action);
        HistoryCaptions.prepend(node->text(0));
        // Past kHistoryLimit the oldest entry leaves both lists: the front of HistoryActions and
        // the back of HistoryCaptions, which run in opposite orders.
        if (HistoryActions.size() > kHistoryLimit) {
            HistoryActions.removeFirst();
            HistoryCaptions.removeLast();
        }
    }
    UpdateNavButtons();
}

void TSkTree::SelectNext() {
    QTreeWidgetItem *node = Selected();
    if (!node) return;
    // itemBelow walks the visible rows, so children of collapsed nodes are skipped; at the last
    // row nothing changes and no Click goes out.
    if (QTreeWidgetItem *next = itemBelow(node)) {
        SelectNode(next);
        emit Click();
    }
}

void TSkTree::SelectPrev() {
    QTreeWidgetItem *node = Selected();
    if (!node) return;
    if (QTreeWidgetItem *previous = itemAbove(node)) {
        SelectNode(previous);
        emit Click();
    }
}

void TSkTree::UpdateNavButtons() {
    QTreeWidgetItem *node = Selected();
    if (!node) return;
    if (NextButton) NextButton->setEnabled(itemBelow(node) != nullptr);
    if (PrevButton) PrevButton->setEnabled(itemAbove(node) != nullptr);
}

void TSkTree::ToggleVisible() {
    if (!isHidden()) {
        // The position is saved only while the tree is shown, and put back when it is shown again.
        SavedLeft = x();
        SavedTop = y();
    }
    setVisible(isHidden());
    if (!isHidden()) Layout::setBounds(this, QRect(QPoint(SavedLeft, SavedTop), size()));
}

void TSkTree::SetOpenBlock(bool value) {
    OpenBlock = value;
    // An open block hides the root decoration and, through drawBranches, every expand button;
    // updates are held off while all nodes open, so the tree is redrawn once.
    setRootIsDecorated(!value);
    if (value) {
        setUpdatesEnabled(false);
        expandAll();
        setUpdatesEnabled(true);
    }
    viewport()->update();
}

void TSkTree::keyReleaseEvent(QKeyEvent *event) {
    QTreeWidget::keyReleaseEvent(event);
    // Moving with the keyboard shows the page of the node reached.
    emit Click();
}

void TSkTree::mouseDoubleClickEvent(QMouseEvent *event) {
    // One level opens or closes, even in an open block; the view's own
    // double-click handling stays out of it.
    event->accept();
    if (QTreeWidgetItem *node = Selected()) node->setExpanded(!node->isExpanded());
}

void TSkTree::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const {
    // An open block shows no expand buttons.
    if (OpenBlock) return;
    QTreeWidget::drawBranches(painter, rect, index);
}

void TSkTree::LinkHistoryButton(bool next, TSkSpeedButton *button) { (next ? NextButton : PrevButton) = button; }
