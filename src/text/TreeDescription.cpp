/*
 * Turns a tree description file into a flat list of nodes plus one record per line. splitLines
 * breaks the text into lines, readLine takes the leading tabs and spaces as the indent and splits
 * the rest at ";", and ParseTreeDescription places each line against the node made for the last
 * line that made one. Every placement therefore depends on the lines before it, in file order.
 */
#include "text/TreeDescription.h"

#include "base/Cp1251.h"
#include "base/TextUtils.h"
#include "text/Logging.h"

namespace {

QStringList splitLines(const QString &text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts as one break: skipping the LF here keeps it from ending an empty line of
        // its own.
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    // Only a non-empty tail is kept, so text ending in a line break adds no empty line.
    if (start < n) lines.append(text.mid(start));
    return lines;
}

struct Line {
    int indent = 0;
    QString caption, link, picture;
};

Line readLine(const QString &text, TreeLineStyle style) {
    Line line;
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char('\t') || text.at(i) == QLatin1Char(' '))) ++i;
    // A tab and a space each count as one level.
    line.indent = int(i);
    QString rest = text.mid(i);
    SplitFirst(rest, QStringLiteral(";"), line.caption);
    if (style == TreeLineStyle::Checkable) {
        line.link = rest;
    } else {
        SplitFirst(rest, QStringLiteral(";"), line.link);
        line.link = line.link.trimmed();
        line.picture = rest;
    }
    return line;
}

}  // namespace

TreeDescription ParseTreeDescription(const QString &text, TreeLineStyle style) {
    TreeDescription tree;
    int previous = -1;  // the node made for the last line that made one
    for (const QString &raw : splitLines(text)) {
        const Line line = readLine(raw, style);
        int parent = -1;
        bool make = true;
        // Example with indents 0, 1, 1, 3, 0 gives these results. The first line is node 0, a
        // root. The second is node 1 with parent 0. The third has node 1's indent, so it becomes
        // node 2 with node 1's parent, 0. The 3 makes no node and keeps node 2. The last 0 climbs
        // from node 0, whose parent -1 makes it a root.
        if (previous >= 0) {
            const TreeDescriptionNode &prev = tree.nodes.at(previous);
            if (line.indent == prev.indent) {
                parent = prev.parent;
            } else if (line.indent == prev.indent + 1) {
                parent = previous;
            } else if (line.indent > prev.indent) {
                make = false;
            } else {
                // Climb to the first ancestor no deeper than the line; the new
                // node becomes its sibling. Past the roots it is a root.
                int ancestor = prev.parent;
                while (ancestor >= 0 && tree.nodes.at(ancestor).indent > line.indent)
                    ancestor = tree.nodes.at(ancestor).parent;
                parent = ancestor >= 0 ? tree.nodes.at(ancestor).parent : -1;
            }
        }
        // The record starts with previous as its node, and that is the node a line making none
        // attaches to.
        TreeDescriptionRecord record{line.link, line.picture, previous, make};
        if (make) {
            TreeDescriptionNode node;
            node.caption = line.caption;
            node.picture = line.picture;
            node.indent = line.indent;
            node.parent = parent;
            node.depth = parent >= 0 ? tree.nodes.at(parent).depth + 1 : 0;
            tree.nodes.append(node);
            previous = int(tree.nodes.size()) - 1;
            record.node = previous;
        }
        tree.records.append(record);
    }
    // Lines indented too deep make no node, which an author may not mean.
    qCDebug(lcText, "Parsed a tree description: %d lines, %d nodes, %d lines attached to the node above",
            int(tree.records.size()), int(tree.nodes.size()), int(tree.records.size() - tree.nodes.size()));
    return tree;
}

TreeDescription ParseTreeDescriptionBytes(const QByteArray &bytes, TreeLineStyle style) {
    return ParseTreeDescription(Cp1251::decode(bytes), style);
}
