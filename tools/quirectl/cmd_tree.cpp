/*
 * The "tree" command parses a contents-tree description file from disk and prints its nodes as
 * nested JSON. run turns the flat lists in TreeDescription, where each node names its parent index
 * and each record names its node index, into per-node lists of child and record indices. nodeJson
 * then recurses from each root. Records marked made supply the node's "link", and the others go
 * into "attached".
 */
#include "CliSupport.h"

#include "text/TreeDescription.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
int run(const QStringList &args);
}  // namespace

const CliCommand kTreeCommand = {
    "tree", "show the nodes a contents-tree description file makes",
    "Usage: quirectl tree FILE\n"
    "\n"
    "Reads FILE from disk (Windows-1251) as the contents tree reads its\n"
    "description and writes its nodes as a JSON array of the roots. Each node\n"
    "has \"caption\", \"link\", \"picture\", \"level\" (0 for a root) and\n"
    "\"children\"; \"attached\" lists the links and pictures of the lines\n"
    "indented too deep to make a node of their own, which lead to this node.\n"
    "A file that cannot be read is reported on standard error, exit status 1.",
    run};

namespace {

// Recursion depth equals the depth of the tree.
QJsonObject nodeJson(const TreeDescription &tree, const QList<QList<int>> &children,
                     const QList<QList<int>> &records, int index) {
    const TreeDescriptionNode &node = tree.nodes.at(index);
    QJsonObject json{{"caption", node.caption}, {"picture", node.picture}, {"level", node.depth}};
    QJsonArray attached;
    for (int r : records.at(index)) {
        const TreeDescriptionRecord &record = tree.records.at(r);
        // When several made records belong to one node, the last one's link wins.
        if (record.made) json["link"] = record.link;
        else attached.append(QJsonObject{{"link", record.link}, {"picture", record.picture}});
    }
    json["attached"] = attached;
    QJsonArray kids;
    for (int child : children.at(index)) kids.append(nodeJson(tree, children, records, child));
    json["children"] = kids;
    return json;
}

int run(const QStringList &args) {
    if (args.size() != 1) return failUsage(kTreeCommand, QStringLiteral("FILE is required"));
    QFile file(args[0]);
    if (!openInputFile(kTreeCommand, file)) return 1;
    const TreeDescription tree = ParseTreeDescriptionBytes(file.readAll(), TreeLineStyle::Contents);
    QList<QList<int>> children(tree.nodes.size()), records(tree.nodes.size());
    QList<int> roots;
    for (int i = 0; i < tree.nodes.size(); ++i)
        (tree.nodes.at(i).parent >= 0 ? children[tree.nodes.at(i).parent] : roots).append(i);
    // Each record's node must be a valid node index, since operator[] does no check.
    for (int r = 0; r < tree.records.size(); ++r) records[tree.records.at(r).node].append(r);
    QJsonArray json;
    for (int root : roots) json.append(nodeJson(tree, children, records, root));
    // escapeJsonControls is applied to the serialized text before it is written.
    writeOutBytes(escapeJsonControls(QJsonDocument(json).toJson(QJsonDocument::Indented)));
    return 0;
}

}  // namespace
