// The tree description reader on arbitrary bytes, in both line styles: every
// record must name a node, every parent must come before its child, and a
// child must sit one level below its parent.

#include "text/TreeDescription.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(const TreeDescription &tree) {
    for (qsizetype i = 0; i < tree.nodes.size(); ++i) {
        const TreeDescriptionNode &node = tree.nodes.at(i);
        if (node.parent >= i) std::abort();
        if (node.parent >= 0 && tree.nodes.at(node.parent).depth + 1 != node.depth) std::abort();
        if (node.parent < 0 && node.depth != 0) std::abort();
    }
    for (const TreeDescriptionRecord &record : tree.records)
        if (record.node < 0 || record.node >= tree.nodes.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    check(ParseTreeDescriptionBytes(bytes, TreeLineStyle::Contents));
    check(ParseTreeDescriptionBytes(bytes, TreeLineStyle::Checkable));
    return 0;
}
