// The contents tree and the checkable tree as the interpreter sees them:
// how they are built, the keys of their sections, what a click or a key on
// them runs, the commands that drive them and what the state dump shows.

#include "base/Align.h"
#include "base/TextUtils.h"
#include "controls/SkButtons.h"
#include "interpreter/ControlFamily.h"
#include "interpreter/KeyValues.h"
#include "interpreter/SkPopMenu.h"
#include "interpreter/SkStract.h"
#include "language/Arguments.h"
#include "toolkit/Layout.h"
#include "toolkit/OwnFont.h"
#include "toolkit/Theme.h"
#include "views/SkHtml.h"
#include "views/SkTree.h"
#include "views/SkTreeEx.h"

#include <QJsonArray>

namespace {

// These are the type words the commands pass when they look a control up by name.
const QString kTree = QStringLiteral("tree");
const QString kTreeEx = QStringLiteral("tree_ex");

// --- keys -------------------------------------------------------------------

bool setConstraintKey(QWidget *widget, const QString &key, const QString &value) {
    // Returns false for any other key, so the caller can try further keys.
    if (key == QLatin1String("min_width")) SetConstraintText(widget, &Layout::Constraints::minWidth, value);
    else if (key == QLatin1String("min_height")) SetConstraintText(widget, &Layout::Constraints::minHeight, value);
    else if (key == QLatin1String("max_width")) SetConstraintText(widget, &Layout::Constraints::maxWidth, value);
    else if (key == QLatin1String("max_height")) SetConstraintText(widget, &Layout::Constraints::maxHeight, value);
    else return false;
    return true;
}

// Only the Active and Inactive groups change; the Disabled colours stay as they were.
void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
    widget->setPalette(palette);
}

void setBorder(QFrame *frame, const QString &value) {
    // TextToBool gets true as its default; a resulting single border becomes a styled panel, and
    // any other border leaves no frame.
    frame->setFrameShape(BoolToBorder(TextToBool(value, true)) == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
}

TSkHtml *viewNamed(TSkStract &sk, const QString &name) {
    // Gives nullptr when the name yields no component, or one that is not a page view, and
    // link_html then does nothing.
    return qobject_cast<TSkHtml *>(sk.GetComponent(name, QStringLiteral("html")));
}

bool setTreeKey(TSkStract &sk, TSkTree *tree, const QString &key, const QString &value) {
    // The size constraints are tried first; each key matched below returns true, and an unknown
    // key returns false.
    if (setConstraintKey(tree, key, value)) return true;
    // load reads the description at once, and open_block can come before or after it:
    // LoadDescription expands when OpenBlock is set, and SetOpenBlock expands a tree already
    // loaded.
    if (key == QLatin1String("action")) tree->Action = value;
    else if (key == QLatin1String("load")) tree->LoadDescription(value);
    else if (key == QLatin1String("bordur")) setBorder(tree, value);
    else if (key == QLatin1String("open_block")) tree->SetOpenBlock(TextToBool(value, false));
    else if (key == QLatin1String("link_html")) {
        // The page view keeps the tree so that the pages it shows can select the matching node.
        if (TSkHtml *view = viewNamed(sk, value)) view->LinkTree = tree;
    } else if (key == QLatin1String("color")) setColour(tree, QPalette::Base, TextToColor(value));
    else if (key == QLatin1String("font")) {
        QColor colour;
        // ParseFont starts from the tree's current font; a colour in the value, when valid,
        // becomes the text colour.
        setOwnFont(tree, TSkStract::ParseFont(tree->font(), value, &colour));
        if (colour.isValid()) setColour(tree, QPalette::Text, colour);
        // HotFont is rebuilt from the new font, so hover keeps the face and size and only adds the
        // underline.
        tree->HotFont = tree->font();
        tree->HotFont.setUnderline(true);
    } else if (key == QLatin1String("color_select")) tree->SelectColor = TextToColor(value);
    else if (key == QLatin1String("but_next")) tree->NextButton = sk.Get<TSkSpeedButton>(value);
    else if (key == QLatin1String("but_prev")) tree->PrevButton = sk.Get<TSkSpeedButton>(value);
    else if (key == QLatin1String("skin")) {
        // The theme object is taken from StarField(value, 1); an empty field changes nothing.
        const QString object = StarField(value, 1);
        if (!object.isEmpty()) setThemeObject(tree, object);
    } else return false;
    return true;
}

bool setTreeExKey(TSkStract &sk, TSkTreeEx *tree, const QString &key, const QString &value) {
    // Only the minimum sizes are accepted here; max_width and max_height fall through the chain
    // below and return false.
    if (key == QLatin1String("min_width") || key == QLatin1String("min_height"))
        return setConstraintKey(tree, key, value);
    if (key == QLatin1String("action")) tree->Action = value;
    else if (key == QLatin1String("load")) tree->LoadDescription(value);
    else if (key == QLatin1String("check")) tree->ShowCheckBoxes = TextToBool(value, true);
    else if (key == QLatin1String("color_bg")) setColour(tree, QPalette::Base, TextToColor(value));
    else if (key == QLatin1String("color_bg_select")) setColour(tree, QPalette::Highlight, TextToColor(value));
    else if (key == QLatin1String("color_text")) setColour(tree, QPalette::Text, TextToColor(value));
    else if (key == QLatin1String("color_text_select")) setColour(tree, QPalette::HighlightedText, TextToColor(value));
    else if (key == QLatin1String("color_track")) tree->TrackColor = TextToColor(value);
    else if (key == QLatin1String("color_scroll")) tree->setScrollColor(TextToColor(value));
    else if (key == QLatin1String("bordur")) setBorder(tree, value);
    else if (key == QLatin1String("link_html")) {
        if (TSkHtml *view = viewNamed(sk, value)) view->LinkTreeEx = tree;
    } else return false;
    return true;
}

// --- commands ---------------------------------------------------------------

TSkTree *treeOf(CommandCall &c) { return qobject_cast<TSkTree *>(c.sk.GetComponent(c.a1, kTree)); }
// Both helpers look the control up by the call's first argument and a type word; a mismatch gives
// nullptr, and the command then does nothing.
TSkTreeEx *treeExOf(CommandCall &c) { return qobject_cast<TSkTreeEx *>(c.sk.GetComponent(c.a1, kTreeEx)); }

// Opens or closes every node while the tree is out of sight, so it is drawn
// once; a tree the reader had hidden stays hidden.
void rebuildOutOfSight(QTreeWidget *tree, bool expand) {
    // isHidden is tested, not isVisible, so a tree hidden only because its window is hidden still
    // counts as shown and is shown again.
    const bool shown = !tree->isHidden();
    tree->hide();
    expand ? tree->expandAll() : tree->collapseAll();
    if (shown) tree->show();
}

void registerTreeCommands() {
    // A tree's favorite is its selected node's action, so choosing it later
    // shows the page the way the tree would; a checkable tree's is the link.
    RegisterCommand(QStringLiteral("tree_add_favorite"), [](CommandCall &c) {
        // A favorite needs a selected node with a link, and its entry is caption=action.
        auto *tree = c.sk.Get<TSkTree>(c.a1);
        if (!tree || tree->SelectedLink().isEmpty()) return;
        c.sk.AddFavorite(tree->Selected()->text(0) + QLatin1Char('=') + tree->SelectedAction());
    });
    RegisterCommand(QStringLiteral("tree_del_favorite"), [](CommandCall &c) {
        auto *tree = c.sk.Get<TSkTree>(c.a1);
        if (!tree || tree->SelectedLink().isEmpty()) return;
        // Removal matches the same action the add stored.
        c.sk.DelFavorite(tree->SelectedAction());
    });
    RegisterCommand(QStringLiteral("treeex_add_favorite"), [](CommandCall &c) {
        auto *tree = c.sk.Get<TSkTreeEx>(c.a1);
        if (!tree) return;
        const QString link = tree->SelectedLink();
        if (link.isEmpty()) return;
        c.sk.AddFavorite(tree->Focused()->text(0) + QLatin1Char('=') + link);
    });
    RegisterCommand(QStringLiteral("tree_go"), [](CommandCall &c) {
        if (TSkTree *tree = treeOf(c)) {
            tree->setFocus();
            // An empty or unknown link clears the selection; a found node is selected and recorded
            // in the history, but no Click goes out.
            tree->SelectNode(tree->FindNodeByLink(c.a2));
        }
    });
    RegisterCommand(QStringLiteral("tree_go_history"), [](CommandCall &c) {
        // The second argument is a history position, 0 for the newest entry, in the same form the
        // history menu writes.
        if (TSkTree *tree = treeOf(c)) tree->GoHistory(TextToInt(c.a2));
    });
    RegisterCommand(QStringLiteral("tree_back"), [](CommandCall &c) {
        // Back is one step older, a larger position, and forward is one step newer; past either
        // end HistoryAction gives nothing and the tree stays put.
        if (TSkTree *tree = treeOf(c)) tree->GoHistory(tree->HistoryPos + 1);
    });
    RegisterCommand(QStringLiteral("tree_forward"), [](CommandCall &c) {
        if (TSkTree *tree = treeOf(c)) tree->GoHistory(tree->HistoryPos - 1);
    });
    RegisterCommand(QStringLiteral("tree_next"), [](CommandCall &c) {
        if (TSkTree *tree = treeOf(c)) tree->SelectNext();
    });
    RegisterCommand(QStringLiteral("tree_prev"), [](CommandCall &c) {
        if (TSkTree *tree = treeOf(c)) tree->SelectPrev();
    });
    RegisterCommand(QStringLiteral("tree_expand"), [](CommandCall &c) {
        if (TSkTree *tree = treeOf(c)) {
            rebuildOutOfSight(tree, true);
            // After expanding, the selected node is scrolled back into view.
            if (QTreeWidgetItem *node = tree->Selected()) tree->scrollToItem(node);
        }
    });
    RegisterCommand(QStringLiteral("tree_collapse"), [](CommandCall &c) {
        if (TSkTree *tree = treeOf(c)) rebuildOutOfSight(tree, false);
    });
    RegisterCommand(QStringLiteral("tree_show_or_hide"), [](CommandCall &c) {
        if (TSkTree *tree = treeOf(c)) tree->ToggleVisible();
    });
    RegisterCommand(QStringLiteral("treeex_go"), [](CommandCall &c) {
        if (TSkTreeEx *tree = treeExOf(c)) {
            tree->setFocus();
            // No match clears the focus; a found item is focused, which emits ItemSelected and so
            // runs the tree's click.
            tree->FocusItem(tree->FindItemByLink(c.a2));
        }
    });
    RegisterCommand(QStringLiteral("treeex_next"), [](CommandCall &c) {
        if (TSkTreeEx *tree = treeExOf(c)) tree->SelectNext();
    });
    RegisterCommand(QStringLiteral("treeex_prev"), [](CommandCall &c) {
        if (TSkTreeEx *tree = treeExOf(c)) tree->SelectPrev();
    });
    RegisterCommand(QStringLiteral("treeex_check_all"), [](CommandCall &c) {
        if (TSkTreeEx *tree = treeExOf(c)) tree->CheckAll();
    });
    RegisterCommand(QStringLiteral("treeex_un_check_all"), [](CommandCall &c) {
        if (TSkTreeEx *tree = treeExOf(c)) tree->UncheckAll();
    });
    RegisterCommand(QStringLiteral("treeex_show_or_hide"), [](CommandCall &c) {
        if (TSkTreeEx *tree = treeExOf(c)) tree->ToggleVisible();
    });
}

// --- state dump -------------------------------------------------------------

QString captionOf(const QTreeWidgetItem *item) { return item ? item->text(0) : QString(); }

void dumpTree(const TSkTree *tree, QJsonObject &json) {
    json["selected"] = captionOf(tree->Selected());
    json["selectedLink"] = tree->SelectedLink();
    json["historyPos"] = tree->HistoryPos;
    // Both history lists are dumped as stored: the actions oldest first and the captions newest
    // first.
    json["historyActions"] = QJsonArray::fromStringList(tree->HistoryActions);
    json["historyCaptions"] = QJsonArray::fromStringList(tree->HistoryCaptions);
    json["nodeCount"] = int(tree->Nodes.size());
    json["openBlock"] = tree->OpenBlock;
    json["descriptionFile"] = tree->DescriptionFile;
}

void dumpTreeEx(const TSkTreeEx *tree, QJsonObject &json) {
    json["selected"] = captionOf(tree->Focused());
    json["selectedLink"] = tree->SelectedLink();
    QJsonArray checks;
    // Each check box is reported once: only records that are their item's own and whose item shows
    // a box are listed.
    for (const auto &data : tree->Nodes)
        if (TSkTreeEx::ShowsCheckBox(data->Item) && tree->DataOf(data->Item) == data.get())
            checks.append(QJsonObject{{"caption", data->Item->text(0)}, {"link", data->Link}, {"checked", data->Checked}});
    json["checks"] = checks;
    // nodeCount counts the linked records, which can be more than the items with boxes.
    json["nodeCount"] = int(tree->Nodes.size());
}

// Position 0 is the newest entry.
bool fillHistoryMenu(QObject *control, TSkPopMenu &menu) {
    auto *tree = qobject_cast<TSkTree *>(control);
    if (!tree) return false;
    // With count 5 and current 1, HistoryBack adds positions 2 to 4 (older) and HistoryPrev adds 0
    // (newer). HistoryFull lists 0 to 4 and checks the entry whose action is the selected node's.
    const int current = tree->HistoryPos, count = int(tree->HistoryActions.size());
    const QString selected = tree->SelectedAction();
    const auto add = [&](int i, bool markCurrent) {
        const QString action = tree->HistoryAction(i);
        if (action.isEmpty()) return;
        // Each entry runs tree_go_history with the menu's target and its position; HistoryCaptions
        // is indexed by that same position because it is stored newest first.
        TSkItem *item = menu.AddItem(tree->HistoryCaptions.value(i),
                                     QStringLiteral("tree_go_history*%1*%2").arg(menu.HistoryTarget).arg(i), QString());
        if (markCurrent) {
            item->setCheckable(true);
            // The check goes on every entry whose action equals the selected node's, which is more
            // than one when a page was chosen twice.
            item->setChecked(selected == action);
        }
    };
    if (menu.HistoryBack)
        for (int i = current + 1; i < count; ++i) add(i, false);
    if (menu.HistoryPrev)
        for (int i = 0; i < current; ++i) add(i, false);
    if (menu.HistoryFull)
        for (int i = 0; i < count; ++i) add(i, true);
    return true;
}

}  // namespace

void registerTreeFamily() {
    ControlFamily family;
    family.name = QStringLiteral("trees");
    family.types = {kTree, kTreeEx};
    family.defaultStyled = {kTree};
    family.fillHistoryMenu = fillHistoryMenu;
    family.create = [](TSkStract &sk, const QString &type, QWidget *container) -> QWidget * {
        // Any type other than kTree builds a checkable tree, and both kinds take the interpreter's
        // resource provider.
        if (type == kTree) {
            auto *tree = new TSkTree(container);
            tree->Resources = sk.Resources;
            // A Click from the tree goes to the interpreter's ControlClick for this control.
            QObject::connect(tree, &TSkTree::Click, &sk, [&sk, tree] { sk.ControlClick(tree); });
            return tree;
        }
        auto *tree = new TSkTreeEx(container);
        tree->Resources = sk.Resources;
        QObject::connect(tree, &TSkTreeEx::Click, &sk, [&sk, tree] { sk.ControlClick(tree); });
        QObject::connect(tree, &TSkTreeEx::KeyDown, &sk, [&sk, tree](int key) { sk.ControlKeyDown(tree, key); });
        // TreeExItemSelected: focusing an item runs the tree's click.
        QObject::connect(tree, &TSkTreeEx::ItemSelected, &sk, [&sk, tree](QTreeWidgetItem *, bool selected) {
            if (selected) sk.ControlClick(tree);
        });
        return tree;
    };
    family.setKey = [](TSkStract &sk, QObject *control, const QString &type, const QString &key,
                       const QString &value) {
        // Both the control's class and the section's type word must match, so a key meant for one
        // kind of tree is never applied to the other.
        if (auto *tree = qobject_cast<TSkTree *>(control); tree && type == kTree)
            return setTreeKey(sk, tree, key, value);
        if (auto *tree = qobject_cast<TSkTreeEx *>(control); tree && type == kTreeEx)
            return setTreeExKey(sk, tree, key, value);
        return false;
    };
    family.click = [](TSkStract &, QObject *control, RHelpAction &action) {
        QString link, templ;
        if (auto *tree = qobject_cast<TSkTree *>(control)) {
            link = tree->SelectedLink();
            templ = tree->Action;
        } else if (auto *tree = qobject_cast<TSkTreeEx *>(control)) {
            link = tree->SelectedLink();
            templ = tree->Action;
        } else {
            return false;
        }
        // The selected link is put into the tree's Action template; with no link the action's text
        // is left as it was, yet true still marks the control as handled.
        if (!link.isEmpty()) action.Text = InsertValue(templ, link, true);
        return true;
    };
    family.keyDown = [](TSkStract &, QObject *control, int key, RHelpAction &) {
        auto *tree = qobject_cast<TSkTreeEx *>(control);
        if (!tree) return false;
        // Space flips the focused item's box, and every key on a checkable tree is reported
        // handled; keys on the contents tree are left to others.
        if (key == Qt::Key_Space) tree->ToggleCheck();
        return true;
    };
    // The fields dumped are picked by class, and any other control is refused with false.
    family.dump = [](const QObject *control, QJsonObject &json) {
        if (auto *tree = qobject_cast<const TSkTree *>(control)) dumpTree(tree, json);
        else if (auto *tree = qobject_cast<const TSkTreeEx *>(control)) dumpTreeEx(tree, json);
        else return false;
        return true;
    };
    RegisterControlFamily(family);
    registerTreeCommands();
}
