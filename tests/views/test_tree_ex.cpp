/*
 * Tests the checkable "tree_ex" view. When check boxes are on at load time, items with a link get
 * a box and a record in Nodes whose Checked flag follows the box, while headings get neither.
 * Opening a top-level branch closes the others. Focusing an item runs the action with its link
 * appended, and a mouse click on a new item runs it twice. The tests also cover the check-all,
 * space bar and double-click toggles, show or hide, and the state dump. checks() reads the boxes
 * and at the same time asserts that every record agrees with its box.
 */
#include "views/TreeFixture.h"

#include "interpreter/ControlFamily.h"
#include "views/SkTreeEx.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// In this list the text after the second semicolon stays part of the link, so Discs links to
// "a.htm;x".
const char *kChecklist =
    "Engine\n"
    "\tPistons;eng\\p.htm\n"
    "\tRings;eng\\r.htm\n"
    "Brakes\n"
    "\tPads;br\\p.htm\n"
    "\t\tDiscs;a.htm;x\n";

class TreeExTest : public TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        write(QStringLiteral("list.txt"), kChecklist);
    }

    TSkTreeEx *loadTree(const char *keys) {
        // The keys follow a fixed header in the order given, and that order matters: check= only
        // has an effect when it comes before load=.
        const QByteArray text = QByteArray("[main]\ntype=form\n[list]\ntype=tree_ex\nwidth=250\nheight=300\n") + keys;
        load(text.constData());
        tree = qobject_cast<TSkTreeEx *>(sk->GetComponent(QStringLiteral("list"), QStringLiteral("tree_ex")));
        return tree;
    }

    QTreeWidgetItem *item(const char *caption) const {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == QString::fromUtf8(caption)) return *it;
        ADD_FAILURE() << "no item " << caption;
        return nullptr;
    }

    // Caption and check state of every item with a box; the records agree.
    QStringList checks() const {
        QStringList out;
        // The boxes are listed in the order of Nodes, which is the file's order: Pistons, Rings,
        // Pads, Discs.
        for (const auto &data : tree->Nodes) {
            if (!TSkTreeEx::ShowsCheckBox(data->Item)) continue;
            EXPECT_EQ(data->Checked, data->Item->checkState(0) == Qt::Checked) << data->Link.toStdString();
            out << data->Item->text(0) + (data->Checked ? QStringLiteral("+") : QStringLiteral("-"));
        }
        return out;
    }

    void run(const QString &text) { sk->RunActionText(text); }

    TSkTreeEx *tree = nullptr;
};

TEST_F(TreeExTest, ItemsWithLinksGetBoxesHeadingsDoNot) {
    ASSERT_TRUE(loadTree("check=1\nload=list.txt\n"));
    EXPECT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_FALSE(TSkTreeEx::ShowsCheckBox(item("Engine")));
    EXPECT_FALSE(TSkTreeEx::ShowsCheckBox(item("Brakes")));
    EXPECT_EQ(checks(), (QStringList{"Pistons-", "Rings-", "Pads-", "Discs-"}));
    EXPECT_EQ(tree->DataOf(item("Discs"))->Link, QStringLiteral("a.htm;x"));
}

TEST_F(TreeExTest, CheckAfterLoadComesTooLate) {
    // Boxes are made while loading using the default setting, so a later check=0 leaves all four
    // boxes.
    ASSERT_TRUE(loadTree("load=list.txt\ncheck=0\n"));
    EXPECT_TRUE(checks().size() == 4);  // boxes made while loading, with the default
    ASSERT_TRUE(loadTree("check=0\nload=list.txt\n"));
    EXPECT_TRUE(checks().isEmpty());
    // Records exist only for the four linked items; the two headings have none.
    EXPECT_EQ(tree->Nodes.size(), 4u);  // the records are there all the same
}

TEST_F(TreeExTest, OnlyOneTopLevelBranchStaysOpen) {
    ASSERT_TRUE(loadTree("load=list.txt\n"));
    item("Engine")->setExpanded(true);
    item("Pads")->setExpanded(true);
    // Opening Brakes closes Engine and first folds every level below it, so Pads ends up closed as
    // well.
    item("Brakes")->setExpanded(true);
    EXPECT_FALSE(item("Engine")->isExpanded());
    EXPECT_TRUE(item("Brakes")->isExpanded());
    EXPECT_FALSE(item("Pads")->isExpanded());  // collapsed at every level first
    item("Pads")->setExpanded(true);           // below the top level: nothing else closes
    EXPECT_TRUE(item("Brakes")->isExpanded());
}

TEST_F(TreeExTest, FocusingAnItemRunsTheActionWithItsLinkAppended) {
    ASSERT_TRUE(loadTree("action=test*view\nload=list.txt\n"));
    struct Case {
        const char *command;
        const char *focused;  // nullptr: nothing focused
        QStringList messages;
    } cases[] = {
        {"treeex_go*list*ENG\\P.HTM", "Pistons", {"view*eng\\p.htm"}},
        {"treeex_next*list", "Rings", {"view*eng\\r.htm"}},
        {"treeex_next*list", "Brakes", {}},  // a heading has no link
        {"treeex_prev*list", "Rings", {"view*eng\\r.htm"}},
        {"treeex_go*list*missing.htm", nullptr, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        takeMessages();
        run(QString::fromUtf8(c.command));
        EXPECT_EQ(tree->Focused(), c.focused ? item(c.focused) : nullptr);
        EXPECT_EQ(takeMessages(), c.messages);
    }
    // Next and previous do not open the branch they pass.
    EXPECT_FALSE(item("Brakes")->isExpanded());
}

TEST_F(TreeExTest, AMouseClickOnANewItemRunsTheActionTwice) {
    ASSERT_TRUE(loadTree("action=test*view*insert\nload=list.txt\n"));
    run(QStringLiteral("treeex_go*list*eng\\p.htm"));
    takeMessages();
    const QRect rect = tree->visualItemRect(item("Rings"));
    // The click lands near the right end of Rings' row, inside the row.
    mouseClick(tree->viewport(), QPoint(rect.right() - 5, rect.center().y()));
    // The same message arrives twice for one click on a newly focused item.
    EXPECT_EQ(takeMessages(), (QStringList{"view*eng\\r.htm", "view*eng\\r.htm"}));
}

TEST_F(TreeExTest, CheckCommandsSpaceBarAndDoubleClick) {
    ASSERT_TRUE(loadTree("load=list.txt\n"));
    run(QStringLiteral("treeex_check_all*list"));
    EXPECT_EQ(checks(), (QStringList{"Pistons+", "Rings+", "Pads+", "Discs+"}));
    EXPECT_FALSE(TSkTreeEx::ShowsCheckBox(item("Engine")));

    run(QStringLiteral("treeex_go*list*eng\\r.htm"));
    const QPoint at = tree->visualItemRect(item("Rings")).center();
    // A double click flips the box of the item under the mouse.
    mouseDoubleClick(tree->viewport(), at);
    EXPECT_EQ(checks(), (QStringList{"Pistons+", "Rings-", "Pads+", "Discs+"}));

    tree->setFocus();
    // The space bar flips the focused box exactly once, turning Rings back on.
    keyClick(tree, Qt::Key_Space);  // flips once, not twice
    EXPECT_EQ(checks(), (QStringList{"Pistons+", "Rings+", "Pads+", "Discs+"}));

    run(QStringLiteral("treeex_un_check_all*list"));
    EXPECT_EQ(checks(), (QStringList{"Pistons-", "Rings-", "Pads-", "Discs-"}));

    // A heading has no box: the space bar leaves everything as it was.
    tree->FocusItem(item("Brakes"));
    keyClick(tree, Qt::Key_Space);
    // SetChecked on a focused heading changes nothing, because a heading has no box.
    tree->SetChecked(true);
    EXPECT_EQ(checks(), (QStringList{"Pistons-", "Rings-", "Pads-", "Discs-"}));
}

TEST_F(TreeExTest, ClickOnTheBoxUpdatesTheRecord) {
    ASSERT_TRUE(loadTree("load=list.txt\n"));
    item("Engine")->setExpanded(true);
    // Setting the check state directly is enough for the record to follow.
    item("Pistons")->setCheckState(0, Qt::Checked);  // what a click on the box does
    EXPECT_TRUE(tree->DataOf(item("Pistons"))->Checked);
}

TEST_F(TreeExTest, ShowOrHideAndStateDump) {
    ASSERT_TRUE(loadTree("load=list.txt\n"));
    run(QStringLiteral("treeex_show_or_hide*list"));
    EXPECT_TRUE(tree->isHidden());
    run(QStringLiteral("treeex_show_or_hide*list"));
    EXPECT_FALSE(tree->isHidden());

    run(QStringLiteral("treeex_go*list*br\\p.htm"));
    tree->SetChecked(true);
    QJsonObject json;
    for (const ControlFamily &family : controlFamilies())
        if (family.dump && family.dump(tree, json)) break;
    EXPECT_EQ(json["selected"].toString(), QStringLiteral("Pads"));
    const QJsonArray boxes = json["checks"].toArray();
    ASSERT_EQ(boxes.size(), 4);
    // Index 2 of "checks" is Pads, the item whose box was set; the array follows the record order.
    EXPECT_TRUE(boxes[2].toObject()["checked"].toBool());
    EXPECT_FALSE(boxes[0].toObject()["checked"].toBool());
}

}  // namespace
