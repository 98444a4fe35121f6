/*
 * Checks that ParseTreeDescription turns indented lines into nodes, each with a depth and a parent
 * index. It also checks how each line splits into caption, link and picture under each
 * TreeLineStyle. Every line keeps a record naming the node it made or joined, and
 * ParseTreeDescriptionBytes reads Windows-1251 bytes. The shape helper flattens a tree into one
 * string per node, so a failed EXPECT_EQ prints the whole tree at once.
 */
#include "text/TreeDescription.h"

#include "base/Cp1251.h"

#include <gtest/gtest.h>

namespace {

// A node as "caption@depth<parent caption" with its own link, so that a
// whole tree reads as one list in a failure message.
QStringList shape(const TreeDescription &tree) {
    QStringList out;
    for (const TreeDescriptionNode &node : tree.nodes) {
        // A negative parent index marks a root and prints as "-". A parent with an empty caption
        // prints nothing after "<", as in the EmptyLinesAreNodes case.
        const QString parent = node.parent >= 0 ? tree.nodes.at(node.parent).caption : QStringLiteral("-");
        out << QStringLiteral("%1@%2<%3").arg(node.caption).arg(node.depth).arg(parent);
    }
    return out;
}

struct PlacementCase {
    const char *name;
    const char *text;
    QStringList nodes;
};

class TreePlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(TreePlacement, NodesGoWhereTheIndentSays) {
    const PlacementCase &c = GetParam();
    // Contents style is used so that the text after the first semicolon becomes a link and is left
    // out of the caption that shape prints.
    EXPECT_EQ(shape(ParseTreeDescription(QString::fromUtf8(c.text), TreeLineStyle::Contents)), c.nodes);
}

// Each tab or space counts as one level, so " \tC" and "  D" both sit at depth 2. The first line's
// indent is the baseline, and a line deeper than one level below the last node made creates no
// node. In TooDeepAttaches, X is missing from the list for that reason.
INSTANTIATE_TEST_SUITE_P(
    Cases, TreePlacement,
    ::testing::Values(
        PlacementCase{"TabsMakeLevels", "Engine;a\n\tHead;b\n\t\tValves;c\nBrakes;d\n",
                      {"Engine@0<-", "Head@1<Engine", "Valves@2<Head", "Brakes@0<-"}},
        PlacementCase{"SpacesCountLikeTabs", "A\n B\n \tC\n  D\n",
                      {"A@0<-", "B@1<A", "C@2<B", "D@2<B"}},
        PlacementCase{"ClimbTwoLevelsToASibling", "A\n\tB\n\t\tC\n\tD\n", {"A@0<-", "B@1<A", "C@2<B", "D@1<A"}},
        PlacementCase{"TooDeepAttaches", "A\n\tB\n\t\t\tX;x\n\tC\n", {"A@0<-", "B@1<A", "C@1<A"}},
        PlacementCase{"IndentedFirstLineIsARoot", "\t\tA\n\t\t\tB\n\tC\n", {"A@0<-", "B@1<A", "C@0<-"}},
        PlacementCase{"EmptyLinesAreNodes", "A\n\n\tB\n", {"A@0<-", "@0<-", "B@1<"}},
        PlacementCase{"LineBreaksOfEveryKind", "A\r\n\tB\rC\n", {"A@0<-", "B@1<A", "C@0<-"}},
        PlacementCase{"EmptyText", "", {}}),
    [](const auto &info) { return std::string(info.param.name); });

struct FieldCase {
    const char *line;
    TreeLineStyle style;
    const char *caption, *link, *picture;
};

TEST(TreeDescriptionFields, LinesSplitIntoCaptionLinkAndPicture) {
    // In Contents style the caption loses only its leading spaces and the link is trimmed on both
    // sides. The picture keeps its spaces and everything after the second semicolon, further
    // semicolons included. In Checkable style the whole rest after the first semicolon, untrimmed,
    // is the link and the picture stays empty.
    const FieldCase cases[] = {
        {"Head;eng\\b.htm;pic\\h.bmp", TreeLineStyle::Contents, "Head", "eng\\b.htm", "pic\\h.bmp"},
        {"Only a caption", TreeLineStyle::Contents, "Only a caption", "", ""},
        {" Caption ;  eng\\a.htm  ; pic.bmp ", TreeLineStyle::Contents, "Caption ", "eng\\a.htm", " pic.bmp "},
        {"Caption;;pic.bmp", TreeLineStyle::Contents, "Caption", "", "pic.bmp"},
        {"Caption;a.htm;p.bmp;extra", TreeLineStyle::Contents, "Caption", "a.htm", "p.bmp;extra"},
        {"Item;a.htm;x", TreeLineStyle::Checkable, "Item", "a.htm;x", ""},
        {"Item; a.htm ", TreeLineStyle::Checkable, "Item", " a.htm ", ""},
        {"Heading", TreeLineStyle::Checkable, "Heading", "", ""},
    };
    for (const FieldCase &c : cases) {
        SCOPED_TRACE(c.line);
        const TreeDescription tree = ParseTreeDescription(QString::fromUtf8(c.line), c.style);
        ASSERT_EQ(tree.nodes.size(), 1);
        ASSERT_EQ(tree.records.size(), 1);
        EXPECT_EQ(tree.nodes[0].caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(tree.records[0].link, QString::fromUtf8(c.link));
        EXPECT_EQ(tree.records[0].picture, QString::fromUtf8(c.picture));
    }
}

TEST(TreeDescriptionRecords, EveryLineKeepsARecordOnTheNodeItMadeOrJoined) {
    const TreeDescription tree = ParseTreeDescription(
        QStringLiteral("A;a\n\tB;b\n\t\t\tX;x;xp\n\t\t\t\tY;y\nC;c"), TreeLineStyle::Contents);
    // The five lines give five records but only three nodes: A, B and C at indices 0, 1 and 2.
    ASSERT_EQ(tree.records.size(), 5);
    const int b = 1;
    EXPECT_TRUE(tree.records[1].made);
    // X is three levels under B, which is too deep, so its record joins B instead of making a
    // node. X's picture stays on the record and never reaches node B.
    EXPECT_FALSE(tree.records[2].made);
    EXPECT_EQ(tree.records[2].node, b);
    EXPECT_EQ(tree.records[2].picture, QStringLiteral("xp"));
    // Levels compare with the last node made, not with the attached line.
    EXPECT_FALSE(tree.records[3].made);
    EXPECT_EQ(tree.records[3].node, b);
    EXPECT_EQ(tree.records[4].node, 2);
    EXPECT_EQ(tree.nodes[b].picture, QString());
}

TEST(TreeDescriptionBytes, ReadAsWindows1251) {
    const QString text = QStringLiteral("Тормоза;br\\a.htm\n\tКолодки;br\\b.htm\n");
    // The text goes through Cp1251::encode, so the test passes only if the byte reader decodes
    // with the same code page.
    const TreeDescription tree = ParseTreeDescriptionBytes(Cp1251::encode(text), TreeLineStyle::Contents);
    EXPECT_EQ(shape(tree), (QStringList{QStringLiteral("Тормоза@0<-"), QStringLiteral("Колодки@1<Тормоза")}));
}

}  // namespace
