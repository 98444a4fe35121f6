#pragma once
// The description files of the contents tree and the checkable tree: one
// line per node, indented by one tab or space per level. A contents line is
// "caption;link;picture", a checkable line "caption;link" (the link keeps any
// further ";"). A line indented more than one level deeper than the line
// before it makes no node of its own: its record attaches to that earlier
// node, so its link still leads there.

#include <QByteArray>
#include <QList>
#include <QString>

enum class TreeLineStyle {
    Contents,   // caption;link;picture - link trimmed, picture kept
    Checkable,  // caption;link - link untrimmed, everything after the first ";"
};

struct TreeDescriptionNode {
    QString caption;
    QString picture;  // of the line that made the node
    int indent = 0;   // leading tabs and spaces of that line
    int depth = 0;    // place in the tree: 0 for a root
    int parent = -1;  // index into nodes, -1 for a root
};

struct TreeDescriptionRecord {
    QString link;
    QString picture;
    int node = 0;       // the node this line made or attaches to
    bool made = false;  // false: the line attaches to an earlier node
};

struct TreeDescription {
    QList<TreeDescriptionNode> nodes;      // parents before their children, file order
    QList<TreeDescriptionRecord> records;  // one per line, file order
};

// Lines end at CR LF, LF or CR; a final line break adds no empty line, any
// other empty line is a node with an empty caption.
TreeDescription ParseTreeDescription(const QString &text, TreeLineStyle style);
// The file's bytes (Windows-1251) parsed.
TreeDescription ParseTreeDescriptionBytes(const QByteArray &bytes, TreeLineStyle style);
