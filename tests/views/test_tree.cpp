/*
 * Tests the "tree" view that is built from a description file in which tabs give the depth and
 * each line reads caption, link and an optional picture. The tests cover how nodes, records and
 * shared pictures are built, and how a choice runs the action and enters a history of the newest
 * twenty. They also cover back, forward and go by position, next and previous together with their
 * buttons, search by link, action and caption, the go, expand and show or hide commands, the
 * open_block mode and the state dump. SetUp writes the picture and the description before each
 * test loads a structure; node() finds items by caption, and takeMessages() collects what the
 * "test" action reports.
 */
#include "views/TreeFixture.h"

#include "controls/SkButtons.h"
#include "interpreter/ControlFamily.h"
#include "views/SkTree.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// The tree names its next and previous buttons through but_next and but_prev. Its action ends in
// "insert", which the chosen node's link replaces.
const char *kStructure = R"([main]
type=form
width=500
height=400

[next]
type=sp_button

[prev]
type=sp_button

[toc]
type=tree
left=10
top=40
width=250
height=340
action=test*show*insert
load=toc.txt
but_next=next
but_prev=prev
)";

// "Valve seats" is indented two levels deeper than the line before it. It gets a record but no
// node of its own, so its link leads to Valves. Pads names the same picture as Head in another
// case and with blanks around it. Heading has no link.
const char *kToc =
    "Engine;eng\\a.htm\n"
    "\tHead;eng\\b.htm;pic\\h.bmp\n"
    "\t\tValves;eng\\c.htm\n"
    "\t\t\t\tValve seats;eng\\seat.htm\n"
    "Brakes;br\\a.htm\n"
    "\tPads;br\\pads.htm; PIC\\H.BMP \n"
    "Heading\n"
    "Пуск;ru\\пуск.htm\n";

class TreeTest : public TreeFixture {
protected:
    // The 16x16 BMP is saved in memory and written as pic/h.bmp, the picture file the description
    // names.
    void SetUp() override {
        TreeFixture::SetUp();
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "BMP"));
        dir.write(QStringLiteral("pic/h.bmp"), bytes);
        write(QStringLiteral("toc.txt"), kToc);
    }

    // qobject_cast gives nullptr when "toc" is not a TSkTree, so ASSERT_TRUE(loadTree()) stops the
    // test.
    TSkTree *loadTree(const char *structure = kStructure) {
        load(structure);
        tree = qobject_cast<TSkTree *>(sk->GetComponent(QStringLiteral("toc"), QStringLiteral("tree")));
        return tree;
    }

    // Returns the first item in iteration order with that caption, and records a failure when none
    // has it.
    QTreeWidgetItem *node(const char *caption) const {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == QString::fromUtf8(caption)) return *it;
        ADD_FAILURE() << "no node " << caption;
        return nullptr;
    }

    // A reader's mouse click on the node.
    void click(QTreeWidgetItem *item) {
        // Scrolling first puts the item inside the viewport, so the centre of its rectangle hits
        // it.
        tree->scrollToItem(item);
        const QRect rect = tree->visualItemRect(item);
        mouseClick(tree->viewport(), rect.center());
    }

    void run(const QString &text) { sk->RunActionText(text); }

    TSkTree *tree = nullptr;
};

TEST_F(TreeTest, BuildsNodesRecordsAndSharedPictures) {
    ASSERT_TRUE(loadTree());
    EXPECT_EQ(tree->topLevelItemCount(), 4);
    EXPECT_EQ(node("Head")->parent(), node("Engine"));
    EXPECT_EQ(node("Valves")->parent(), node("Head"));
    EXPECT_EQ(node("Pads")->parent(), node("Brakes"));
    // There are 7 tree items but 8 records, because the attached "Valve seats" line adds a record
    // without a node.
    EXPECT_EQ(tree->Nodes.size(), 8u);  // the attached line keeps a record
    EXPECT_EQ(tree->DescriptionFile, QStringLiteral("toc.txt"));
    // One picture file, named twice with other case and blanks, loads once.
    EXPECT_EQ(tree->Images.size(), 1);
    EXPECT_FALSE(node("Head")->icon(0).isNull());
    EXPECT_FALSE(node("Pads")->icon(0).isNull());
    EXPECT_TRUE(node("Engine")->icon(0).isNull());
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('|').toStdString();
}

// A missing description gives exactly one message, which names the file; the tree stays empty and
// lookups by link find nothing.
TEST_F(TreeTest, MissingDescriptionIsReportedAndLeavesTheTreeEmpty) {
    ASSERT_TRUE(loadTree(R"([main]
type=form
[toc]
type=tree
load=nothing.txt
)"));
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.value(0).contains(QStringLiteral("nothing.txt")));
    EXPECT_EQ(tree->FindNodeByLink(QStringLiteral("eng\\a.htm")), nullptr);
}

TEST_F(TreeTest, ChoosingANodeRunsItsActionAndRecordsIt) {
    ASSERT_TRUE(loadTree());
    struct Case {
        const char *action, *node, *message, *history;
    } cases[] = {
        {"test*show*insert", "Engine", "show*eng\\a.htm", "test*show*eng\\a.htm"},
        {"test*show", "Brakes", "show*br\\a.htm", "test*show"},  // the click appends, the history does not
        {"test*show*insert", "Heading", nullptr, nullptr},        // no link: nothing runs, nothing recorded
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.node);
        // The action is changed before each click, so the history entry shows whether "insert" was
        // replaced.
        tree->Action = QString::fromUtf8(c.action);
        const QStringList before = tree->HistoryActions;
        takeMessages();
        click(node(c.node));
        EXPECT_EQ(tree->Selected(), node(c.node));
        if (c.message) {
            EXPECT_EQ(takeMessages(), QStringList{QString::fromUtf8(c.message)});
            // HistoryActions grows at its end, while HistoryCaptions puts the newest entry at
            // index 0.
            EXPECT_EQ(tree->HistoryActions.value(tree->HistoryActions.size() - 1), QString::fromUtf8(c.history));
            EXPECT_EQ(tree->HistoryCaptions.value(0), QString::fromUtf8(c.node));
        } else {
            EXPECT_TRUE(takeMessages().isEmpty());
            EXPECT_EQ(tree->HistoryActions, before);
        }
    }
}

TEST_F(TreeTest, KeyboardMovesRunTheNodeReached) {
    ASSERT_TRUE(loadTree());
    click(node("Engine"));
    takeMessages();
    tree->setFocus();
    // Engine's branch is folded, so Down skips Head and lands on Brakes, running that node's
    // action.
    keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(tree->Selected(), node("Brakes"));
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("show*br\\a.htm")});
}

TEST_F(TreeTest, HistoryKeepsTheNewestTwentyAndGoesBackToTheOldest) {
    ASSERT_TRUE(loadTree());
    const char *order[] = {"Engine", "Brakes", "Пуск", "Pads", "Head"};
    // 25 choices cycle through five captions, and only choices 6 to 25 are kept. Choice 25 is
    // order[24 % 5] = "Head" and choice 6 is order[5 % 5] = "Engine".
    for (int i = 0; i < 25; ++i) click(node(order[i % 5]));
    ASSERT_EQ(tree->HistoryActions.size(), 20);
    ASSERT_EQ(tree->HistoryCaptions.size(), 20);
    for (int p = 0; p < 20; ++p) {
        // The two lists hold the same entries in opposite orders.
        EXPECT_EQ(tree->HistoryAction(p), tree->HistoryActions.at(19 - p));
        EXPECT_EQ(tree->FindNodeByAction(tree->HistoryAction(p))->text(0), tree->HistoryCaptions.at(p));
    }
    EXPECT_EQ(tree->HistoryCaptions.first(), QStringLiteral("Head"));  // choice 25
    EXPECT_EQ(tree->HistoryCaptions.last(), QStringLiteral("Engine"));  // choice 6

    takeMessages();
    // 19 steps back go from position 0 to 19, the oldest entry (choice 6, Engine), and each step
    // runs that node's action.
    for (int i = 0; i < 19; ++i) run(QStringLiteral("tree_back*toc"));
    EXPECT_EQ(tree->HistoryPos, 19);
    EXPECT_EQ(tree->Selected(), node("Engine"));
    EXPECT_EQ(takeMessages().size(), 19);  // every move runs the node's action
    EXPECT_EQ(tree->HistoryActions.size(), 20);  // moving records nothing

    // At the oldest entry a further step back changes nothing and runs nothing.
    run(QStringLiteral("tree_back*toc"));
    EXPECT_EQ(tree->HistoryPos, 19);
    EXPECT_TRUE(takeMessages().isEmpty());

    // Position 18 is choice 7, order[6 % 5] = "Brakes".
    run(QStringLiteral("tree_forward*toc"));
    EXPECT_EQ(tree->HistoryPos, 18);
    EXPECT_EQ(tree->Selected(), node("Brakes"));
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("show*br\\a.htm")});
}

TEST_F(TreeTest, ANewChoiceAfterGoingBackIsAppendedAsTheNewest) {
    ASSERT_TRUE(loadTree());
    for (const char *caption : {"Engine", "Brakes", "Пуск", "Pads"}) click(node(caption));
    // Counting from the newest, 0 is Pads, 1 is Пуск and 2 is Brakes.
    run(QStringLiteral("tree_go_history*toc*2"));
    EXPECT_EQ(tree->HistoryPos, 2);
    EXPECT_EQ(tree->Selected(), node("Brakes"));
    click(node("Head"));
    // A new choice goes to the front and the position returns to 0; none of the four older entries
    // is dropped.
    EXPECT_EQ(tree->HistoryPos, 0);
    EXPECT_EQ(tree->HistoryCaptions, (QStringList{"Head", "Pads", "Пуск", "Brakes", "Engine"}));
}

TEST_F(TreeTest, HistoryPositionsOutOfRangeDoNothing) {
    ASSERT_TRUE(loadTree());
    click(node("Engine"));
    click(node("Brakes"));
    takeMessages();
    // With two entries only positions 0 and 1 are valid, so -1, 2 and 99 are ignored.
    for (const char *p : {"-1", "2", "99"}) {
        run(QStringLiteral("tree_go_history*toc*") + QLatin1String(p));
        EXPECT_EQ(tree->HistoryPos, 0) << p;
        EXPECT_EQ(tree->Selected(), node("Brakes")) << p;
    }
    // At position 0 there is nothing newer, so forward runs nothing.
    run(QStringLiteral("tree_forward*toc"));
    EXPECT_EQ(tree->HistoryPos, 0);
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_F(TreeTest, NextAndPreviousFollowVisibleNodesAndEnableTheButtons) {
    ASSERT_TRUE(loadTree());
    auto *next = sk->Get<TSkSpeedButton>(QStringLiteral("next"));
    auto *prev = sk->Get<TSkSpeedButton>(QStringLiteral("prev"));
    ASSERT_TRUE(next && prev);
    struct Case {
        const char *command, *from, *to, *message;
        bool nextEnabled, prevEnabled;
    } cases[] = {
        {"tree_next*toc", "Engine", "Brakes", "show*br\\a.htm", true, true},  // Head is folded away
        {"tree_next*toc", "Heading", "Пуск", "show*ru\\пуск.htm", false, true},
        {"tree_prev*toc", "Brakes", "Engine", "show*eng\\a.htm", true, false},
        {"tree_next*toc", "Пуск", "Пуск", nullptr, false, true},  // nothing after the last
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command) + " from " + c.from);
        // Each case starts with every branch folded, so only the top-level nodes are visible to
        // next and previous.
        tree->collapseAll();
        tree->SelectNode(node(c.from));
        takeMessages();
        // Next from Heading reaches Пуск, the last node, which disables the next button; previous
        // from Brakes reaches Engine, the first node, which disables the previous button.
        run(QString::fromUtf8(c.command));
        EXPECT_EQ(tree->Selected(), node(c.to));
        EXPECT_EQ(takeMessages(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        EXPECT_EQ(next->isEnabled(), c.nextEnabled);
        EXPECT_EQ(prev->isEnabled(), c.prevEnabled);
    }
    // With nothing selected the buttons keep their state.
    tree->SelectNode(nullptr);
    EXPECT_FALSE(next->isEnabled());
    run(QStringLiteral("tree_next*toc"));
    EXPECT_EQ(tree->Selected(), nullptr);
}

// The buttons can name the tree instead, through but_next_tree and but_prev_tree.
TEST_F(TreeTest, ButtonsNamingTheTreeFromTheirSide) {
    ASSERT_TRUE(loadTree(R"([main]
type=form
[toc]
type=tree
action=test*show*insert
load=toc.txt
[forward]
type=sp_button
but_next_tree=toc
[back]
type=sp_button
but_prev_tree=toc
)"));
    EXPECT_EQ(tree->NextButton, sk->Get<TSkSpeedButton>(QStringLiteral("forward")));
    EXPECT_EQ(tree->PrevButton, sk->Get<TSkSpeedButton>(QStringLiteral("back")));
}

// Only Latin letters are folded, so "RU\ПУСК.HTM" misses. A trailing blank is not trimmed, and an
// empty text matches nothing.
TEST_F(TreeTest, LinksAndActionsCompareIgnoringLatinCaseOnly) {
    ASSERT_TRUE(loadTree());
    struct Case {
        const char *text;
        const char *byLink, *byAction;  // caption of the node found, nullptr for none
    } cases[] = {
        {"ENG\\A.HTM", "Engine", nullptr},
        {"eng\\seat.htm", "Valves", nullptr},  // the attached line leads to the node before it
        {"ru\\пуск.htm", "Пуск", nullptr},
        {"RU\\ПУСК.HTM", nullptr, nullptr},     // Cyrillic case is not folded
        {"eng\\a.htm ", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"TEST*SHOW*ENG\\B.HTM", nullptr, "Head"},
        {"test*show*ru\\пуск.htm", nullptr, "Пуск"},
        {"test*show*", nullptr, nullptr},       // the heading without a link never matches
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        QTreeWidgetItem *byLink = tree->FindNodeByLink(text), *byAction = tree->FindNodeByAction(text);
        EXPECT_EQ(byLink ? byLink->text(0) : QString(), c.byLink ? QString::fromUtf8(c.byLink) : QString());
        EXPECT_EQ(byAction ? byAction->text(0) : QString(), c.byAction ? QString::fromUtf8(c.byAction) : QString());
    }
    // A node answers with its own line's link, not the one attached to it.
    tree->SelectNode(node("Valves"));
    // SelectedAction is the tree's action with "insert" replaced by the selected node's own link.
    EXPECT_EQ(tree->SelectedLink(), QStringLiteral("eng\\c.htm"));
    EXPECT_EQ(tree->SelectedAction(), QStringLiteral("test*show*eng\\c.htm"));
}

// Each hit is appended as "caption=link" after whatever the list already holds, so "kept" stays
// first.
TEST_F(TreeTest, FindByCaptionListsEveryRecordWhoseCaptionHoldsTheText) {
    ASSERT_TRUE(loadTree());
    struct Case {
        const char *text;
        QStringList found;
    } cases[] = {
        {"ПУС", {"Пуск=ru\\пуск.htm"}},
        {"valve", {"Valves=eng\\c.htm", "Valves=eng\\seat.htm"}},
        {"HEAD", {"Head=eng\\b.htm", "Heading="}},
        {"nowhere", {}},
    };
    for (const Case &c : cases) {
        QStringList list{QStringLiteral("kept")};
        tree->FindByCaption(QString::fromUtf8(c.text), list);
        EXPECT_EQ(list, QStringList{QStringLiteral("kept")} + c.found) << c.text;
    }
}

TEST_F(TreeTest, GoAndExpandCommands) {
    ASSERT_TRUE(loadTree());
    // The link matches without regard to case. Going there opens the parents and records the
    // choice in history, but does not run the action.
    run(QStringLiteral("tree_go*toc*ENG\\C.HTM"));
    EXPECT_EQ(tree->Selected(), node("Valves"));
    EXPECT_TRUE(node("Head")->isExpanded());  // shown
    EXPECT_EQ(tree->HistoryCaptions, QStringList{QStringLiteral("Valves")});
    EXPECT_TRUE(takeMessages().isEmpty());  // recorded, but the action does not run

    // An unknown link clears the selection.
    run(QStringLiteral("tree_go*toc*missing.htm"));
    EXPECT_EQ(tree->Selected(), nullptr);

    run(QStringLiteral("tree_expand*toc"));
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->childCount()) {
            EXPECT_TRUE((*it)->isExpanded()) << (*it)->text(0).toStdString();
        }
    EXPECT_FALSE(tree->isHidden());
    run(QStringLiteral("tree_collapse*toc"));
    for (QTreeWidgetItemIterator it(tree); *it; ++it) EXPECT_FALSE((*it)->isExpanded());
    EXPECT_FALSE(tree->isHidden());
}

// Moving the tree while it is hidden does not change where it shows again.
TEST_F(TreeTest, ShowOrHideKeepsThePlace) {
    ASSERT_TRUE(loadTree());
    const QPoint place = tree->pos();
    run(QStringLiteral("tree_show_or_hide*toc"));
    EXPECT_TRUE(tree->isHidden());
    tree->move(0, 0);
    run(QStringLiteral("tree_show_or_hide*toc"));
    EXPECT_FALSE(tree->isHidden());
    EXPECT_EQ(tree->pos(), place);
}

// open_block=1 opens every branch and hides the expand buttons and the root decoration. A double
// click still folds or opens the clicked node, one level only.
TEST_F(TreeTest, OpenBlockShowsEverythingButADoubleClickStillFolds) {
    ASSERT_TRUE(loadTree(R"([main]
type=form
[toc]
type=tree
width=250
height=300
open_block=1
load=toc.txt
)"));
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->childCount()) {
            EXPECT_TRUE((*it)->isExpanded());
        }
    EXPECT_FALSE(tree->ExpandButtonsShown());
    EXPECT_FALSE(tree->rootIsDecorated());

    tree->SelectNode(node("Engine"));
    const QPoint at = tree->visualItemRect(node("Engine")).center();
    mouseDoubleClick(tree->viewport(), at);
    EXPECT_FALSE(node("Engine")->isExpanded());
    EXPECT_TRUE(node("Head")->isExpanded());  // one level only
    mouseDoubleClick(tree->viewport(), at);
    EXPECT_TRUE(node("Engine")->isExpanded());

    tree->SetOpenBlock(false);
    EXPECT_TRUE(tree->ExpandButtonsShown());
}

// The state is taken from the first control family whose dump accepts the tree. nodeCount counts
// records, which is 8 here.
TEST_F(TreeTest, StateDumpShowsSelectionHistoryAndNodes) {
    ASSERT_TRUE(loadTree());
    click(node("Brakes"));
    QJsonObject json;
    bool dumped = false;
    for (const ControlFamily &family : controlFamilies())
        if (family.dump && family.dump(tree, json)) dumped = true;
    ASSERT_TRUE(dumped);
    EXPECT_EQ(json["selected"].toString(), QStringLiteral("Brakes"));
    EXPECT_EQ(json["selectedLink"].toString(), QStringLiteral("br\\a.htm"));
    EXPECT_EQ(json["nodeCount"].toInt(), 8);
    EXPECT_EQ(json["historyCaptions"].toArray().size(), 1);
}

}  // namespace
