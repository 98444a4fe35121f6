/*
 * Builds the checkable tree from a parsed description and hangs each item's own record on the item
 * as a raw pointer into Nodes, stored under kDataRole. Check state lives both on the item and in
 * its record, kept in step by the itemChanged handler and by setItemChecked. Selecting an item may
 * open it and emits ItemSelected, and expanding a top-level branch closes the others. Every key
 * press goes out through KeyDown, and the space bar is left to the key handler.
 */
#include "views/SkTreeEx.h"

#include "archive/Archive.h"
#include "archive/Pack.h"
#include "base/TextUtils.h"
#include "text/TreeDescription.h"
#include "views/Logging.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

constexpr int kDataRole = Qt::UserRole + 1;

// The item under the pointer in the tree's tracking colour.
class TrackDelegate : public QStyledItemDelegate {
public:
    explicit TrackDelegate(TSkTreeEx *tree) : QStyledItemDelegate(tree), m_tree(tree) {}
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if ((option->state & QStyle::State_MouseOver) && m_tree->TrackColor.isValid())
            option->palette.setColor(QPalette::Text, m_tree->TrackColor);
    }

private:
    TSkTreeEx *m_tree;
};

}  // namespace

TSkTreeEx::TSkTreeEx(QWidget *parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(false);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    setItemDelegate(new TrackDelegate(this));
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) {
        // Only items that show a check box copy their state into the record; a checkable flag
        // without a stored state is ignored.
        if (TData *data = DataOf(item); data && ShowsCheckBox(item))
            data->Checked = item->checkState(0) == Qt::Checked;
    });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { oneOpenBranch(item); });
    connect(this, &QTreeWidget::itemClicked, this, [this] { emit Click(); });
    // After the selection, not the current item: a mouse press moves the
    // current item before it selects.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        QTreeWidgetItem *item = Focused();
        if (!item) return;
        // With AutoExpand on, reaching an item with children opens it, and for a top-level item
        // that closes the other branches through oneOpenBranch.
        if (AutoExpand && item->childCount() > 0) item->setExpanded(true);
        emit ItemSelected(item, true);
    });
}

TSkTreeEx::~TSkTreeEx() {
    disconnect(this, nullptr, this, nullptr);
}

void TSkTreeEx::LoadDescription(const QString &file) {
    // A second description replaces the first: no record outlives its item.
    clear();
    Nodes.clear();
    const std::unique_ptr<TPack> pack = resourcesOrDefault(Resources).openPack(file);
    const TreeDescription description = ParseTreeDescriptionBytes(pack->bytes(), TreeLineStyle::Checkable);

    // The tree's signals are blocked while items are built and given check boxes, so neither
    // itemChanged nor itemExpanded runs during loading.
    const QSignalBlocker blocker(this);
    QList<QTreeWidgetItem *> items, roots;
    items.reserve(description.nodes.size());
    for (const TreeDescriptionNode &node : description.nodes) {
        QTreeWidgetItem *parent = node.parent >= 0 ? items.at(node.parent) : nullptr;
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem();
        item->setText(0, node.caption);
        // Items start selectable but not checkable; only items with an own record can gain a box
        // below.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (!parent) roots.append(item);
        items.append(item);
    }
    for (const TreeDescriptionRecord &record : description.records) {
        // Records with an empty link are dropped, so Nodes holds only linked lines and items
        // without a link get no record.
        if (record.link.isEmpty()) continue;
        QTreeWidgetItem *item = items.at(record.node);
        Nodes.push_back(std::make_unique<TData>(TData{record.link, item, false}));
        // An item answers with the record of its own line; one that attaches
        // only lends its link to the lookups.
        if (!record.made || item->data(0, kDataRole).isValid()) continue;
        // Only the first own line of an item stores its record on it; later own lines stay in
        // Nodes for lookups alone.
        item->setData(0, kDataRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(Nodes.back().get())));
        // ShowCheckBoxes is read here, so changing it after loading leaves these items as they
        // are.
        if (ShowCheckBoxes) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        }
    }
    addTopLevelItems(roots);
    qCInfo(lcViews, "Checkable tree %s: %d items from %s", qUtf8Printable(objectName()), int(description.nodes.size()),
           qUtf8Printable(file));
}

TSkTreeEx::TData *TSkTreeEx::DataOf(const QTreeWidgetItem *item) const {
    if (!item) return nullptr;
    const QVariant value = item->data(0, kDataRole);
    // The pointer is cast back from quintptr and means something only while Nodes still holds the
    // record, which is why LoadDescription clears the items together with Nodes.
    return value.isValid() ? reinterpret_cast<TData *>(value.value<quintptr>()) : nullptr;
}

bool TSkTreeEx::ShowsCheckBox(const QTreeWidgetItem *item) {
    // Both are needed: the checkable flag and a stored check state, since the flag alone shows no
    // box.
    return item && (item->flags() & Qt::ItemIsUserCheckable) && item->data(0, Qt::CheckStateRole).isValid();
}

QTreeWidgetItem *TSkTreeEx::Focused() const {
    const QList<QTreeWidgetItem *> items = selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

QString TSkTreeEx::SelectedLink() const {
    const TData *data = DataOf(Focused());
    return data ? data->Link : QString();
}

QTreeWidgetItem *TSkTreeEx::FindItemByLink(const QString &text) const {
    for (const auto &data : Nodes)
        if (sameLatinCase(data->Link, text)) return data->Item;
    return nullptr;
}

void TSkTreeEx::FocusItem(QTreeWidgetItem *item) {
    if (!item) {
        setCurrentItem(nullptr);
        clearSelection();
        return;
    }
    // The item is scrolled to, then made current and selected, which fires itemSelectionChanged
    // and so ItemSelected.
    scrollToItem(item);
    setCurrentItem(item);
    item->setSelected(true);
}

void TSkTreeEx::SelectNext() {
    // AutoExpand is off while stepping, so moving row by row opens no branch it passes; it is on
    // again afterwards.
    AutoExpand = false;
    if (QTreeWidgetItem *item = Focused())
        if (QTreeWidgetItem *next = itemBelow(item)) FocusItem(next);
    AutoExpand = true;
}

void TSkTreeEx::SelectPrev() {
    AutoExpand = false;
    if (QTreeWidgetItem *item = Focused())
        if (QTreeWidgetItem *previous = itemAbove(item)) FocusItem(previous);
    AutoExpand = true;
}

void TSkTreeEx::setItemChecked(QTreeWidgetItem *item, bool value) {
    // The record follows through itemChanged; set here as well so that it
    // holds even while signals are blocked.
    item->setCheckState(0, value ? Qt::Checked : Qt::Unchecked);
    if (TData *data = DataOf(item)) data->Checked = value;
}

void TSkTreeEx::SetChecked(bool value) {
    QTreeWidgetItem *item = Focused();
    // Items without a box are left unchanged.
    if (ShowsCheckBox(item)) setItemChecked(item, value);
}

void TSkTreeEx::ToggleCheck() {
    QTreeWidgetItem *item = Focused();
    if (ShowsCheckBox(item)) setItemChecked(item, item->checkState(0) != Qt::Checked);
}

void TSkTreeEx::CheckAll() {
    // QTreeWidgetItemIterator visits every item, collapsed branches included.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (ShowsCheckBox(*it)) setItemChecked(*it, true);
}

void TSkTreeEx::UncheckAll() {
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (ShowsCheckBox(*it)) setItemChecked(*it, false);
}

void TSkTreeEx::ToggleVisible() { setVisible(isHidden()); }

void TSkTreeEx::setScrollColor(const QColor &color) {
    // Both scroll bars take the colour in their Button and Window roles, for every colour group.
    for (QScrollBar *bar : {verticalScrollBar(), horizontalScrollBar()}) {
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Button, color);
        palette.setColor(QPalette::Window, color);
        bar->setPalette(palette);
    }
}

void TSkTreeEx::oneOpenBranch(QTreeWidgetItem *item) {
    // Only a top-level item closes the others. m_collapsing stops the recursion caused by
    // setExpanded below emitting itemExpanded again.
    if (m_collapsing || item->parent()) return;
    m_collapsing = true;
    collapseAll();
    item->setExpanded(true);
    m_collapsing = false;
}

void TSkTreeEx::keyPressEvent(QKeyEvent *event) {
    // KeyDown goes out for every key before any handling, so the family's key handler sees the
    // space bar too.
    emit KeyDown(event->key());
    // The space bar's flip is the key handler's; the view must not flip the
    // box a second time.
    if (event->key() == Qt::Key_Space) {
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void TSkTreeEx::mouseDoubleClickEvent(QMouseEvent *event) {
    event->accept();
    // A double-click flips the focused item's box and neither expands nor collapses it.
    ToggleCheck();
}
