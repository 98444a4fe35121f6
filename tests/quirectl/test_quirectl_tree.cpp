// quirectl tree: the nodes of a contents-tree description as JSON.

#include "base/Cp1251.h"
#include "quirectl/QuirectlRun.h"
#include "support/TempDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// "caption(level,link,picture)[attached links]{children}" for one node.
QString describe(const QJsonObject &node) {
    // The two-string arg fills %3 and %4 in one pass. The level is printed as a number.
    QString text = QStringLiteral("%1(%2,%3,%4)")
                       .arg(node["caption"].toString())
                       .arg(node["level"].toInt())
                       .arg(node["link"].toString(), node["picture"].toString());
    // Attached entries follow the node in brackets, showing only their link.
    for (const QJsonValue &attached : node["attached"].toArray())
        text += QLatin1Char('[') + attached.toObject()["link"].toString() + QLatin1Char(']');
    const QJsonArray children = node["children"].toArray();
    // Children are wrapped in braces only when there are any, so a leaf ends at its last bracket
    // or parenthesis.
    if (!children.isEmpty()) {
        QStringList parts;
        for (const QJsonValue &child : children) parts << describe(child.toObject());
        text += QLatin1Char('{') + parts.join(QLatin1Char(' ')) + QLatin1Char('}');
    }
    return text;
}

TEST(QuirectlTree, WritesTheNodesOfACp1251Description) {
    TempDir dir;
    // Tabs set the depth. "Deep" is indented three tabs under a one-tab node, and the expected
    // result shows it as an attached link of "Head", not as a node. "Valves" with two tabs becomes
    // Head's child at level 2, with the spaces around its link trimmed. "Brakes" has no link, so
    // link and picture are empty.
    const QString text = QStringLiteral(
        "Двигатель;eng\\a.htm\r\n"
        "\tHead;eng\\b.htm;pic\\h.bmp\r\n"
        "\t\t\tDeep;eng\\z.htm\r\n"
        "\t\tValves; eng\\c.htm \r\n"
        "Brakes\r\n");
    const QString path = dir.write(QStringLiteral("toc.txt"), Cp1251::encode(text));
    const CliRun run = quirectl({QStringLiteral("tree"), path});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The parse error is checked before anything else, and the raw stdout is printed when parsing
    // fails.
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(run.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    ASSERT_TRUE(json.isArray());
    QStringList roots;
    for (const QJsonValue &root : json.array()) roots << describe(root.toObject());
    EXPECT_EQ(roots, (QStringList{
                         QStringLiteral("Двигатель(0,eng\\a.htm,){Head(1,eng\\b.htm,pic\\h.bmp)[eng\\z.htm]"
                                        "{Valves(2,eng\\c.htm,)}}"),
                         QStringLiteral("Brakes(0,,)"),
                     }));
}

TEST(QuirectlTree, EmptyFileIsAnEmptyArrayAndAMissingFileFails) {
    TempDir dir;
    // An empty file must give a real empty array. isArray is checked because a null document would
    // also report zero elements.
    const CliRun empty = quirectl({QStringLiteral("tree"), dir.write(QStringLiteral("empty.txt"), {})});
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(empty.out).array().size(), 0);
    EXPECT_TRUE(QJsonDocument::fromJson(empty.out).isArray());

    // The path names a file that was never written.
    const CliRun missing = quirectl({QStringLiteral("tree"), dir.path() + QStringLiteral("none.txt")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("none.txt"))) << missing.err.toStdString();
    EXPECT_TRUE(missing.out.isEmpty());

    // Running without a file argument exits 2.
    EXPECT_EQ(quirectl({QStringLiteral("tree")}).exitCode, 2);
}

}  // namespace
