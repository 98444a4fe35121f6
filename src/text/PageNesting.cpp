#include "text/PageNesting.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// Names the nesting rules know, interned first so their ids are fixed.
enum KnownName : int {
    kP, kLi, kTd, kTh, kTr, kTable, kThead, kTbody, kTfoot, kCaption, kDd, kDt, kDl, kBody, kHead,
    kKnownCount
};
constexpr const char *kKnownNames[kKnownCount] = {"p",     "li",    "td",    "th",      "tr", "table", "thead", "tbody",
                                                  "tfoot", "caption", "dd", "dt", "dl", "body", "head"};

// Elements the parser never puts anything into, however they are written.
bool holdsNothing(QStringView name) {
    return name == u"br" || name == u"hr" || name == u"img" || name == u"meta";
}

// The other empty elements of HTML: the platform's parser nests what follows
// them unless they are written "<x/>", so past the limit they are closed.
bool isEmptyElement(QStringView name) {
    static const QStringView names[] = {u"area", u"base",  u"basefont", u"col",    u"embed",  u"frame", u"input",
                                        u"link", u"param", u"source",   u"track",  u"wbr",    u"keygen", u"isindex"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Elements a new paragraph steps out of to close the paragraph around them.
// Others the parser also treats so are left out: the count then errs high.
bool isInline(QStringView name) {
    static const QStringView names[] = {u"a",     u"abbr", u"acronym", u"b",    u"big", u"cite", u"code", u"del",
                                        u"dfn",   u"em",   u"font",    u"i",    u"ins", u"kbd",  u"label", u"nobr",
                                        u"q",     u"s",    u"samp",    u"small", u"span", u"strike", u"strong",
                                        u"sub",   u"sup",  u"tt",      u"u",    u"var"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// One tag as the platform's parser reads it.
struct Tag {
    qsizetype begin = 0;  // its '<'
    qsizetype close = -1;  // its '>', or -1 when the page ends inside it
    qsizetype next = 0;    // where reading goes on
    QString name;          // lower case; empty for a tag that opens nothing
    bool ending = false;   // "</name>"
    bool selfClosed = false;  // a '/' after the attributes
};

// Reads the tags of a page in the platform parser's own way, which differs
// from a browser's: any '<' starts a tag, names run to a space, '<', '=',
// '>' or "/>", quotes count only where a name or value starts, comments end at
// the first "-->" after "<!--" (or run to the end), other "<!...>" to the '>'.
class TagReader {
public:
    explicit TagReader(QStringView html) : m_html(html) {}

    // The next tag, or false at the end of the page.
    bool next(Tag &tag) {
        for (;;) {
            const qsizetype open = m_html.indexOf(u'<', m_pos);
            if (open < 0) return false;
            m_pos = open + 1;
            eatSpace();
            if (at(u'!')) {
                if (m_html.sliced(m_pos + 1).startsWith(u"--")) {
                    const qsizetype end = m_html.indexOf(u"-->", m_pos + 3);
                    m_pos = end < 0 ? m_html.size() : end + 3;
                } else {
                    const qsizetype end = m_html.indexOf(u'>', m_pos);
                    m_pos = end < 0 ? m_html.size() : end + 1;
                }
                continue;
            }
            tag = Tag();
            tag.begin = open;
            if (at(u'/')) {
                ++m_pos;
                tag.ending = true;
                // A quoted name closes nothing here; that errs high.
                if (!at(u'"') && !at(u'\'')) tag.name = word().toString().toLower();
                const qsizetype end = m_html.indexOf(u'>', m_pos);
                tag.close = end;
                m_pos = end < 0 ? m_html.size() : end + 1;
            } else {
                tag.name = word().toString().toLower();
                if (m_pos < m_html.size() && m_html[m_pos].isSpace()) skipAttributes();
                while (m_pos < m_html.size() && m_html[m_pos] != u'>') {
                    if (m_html[m_pos] == u'/') tag.selfClosed = true;
                    ++m_pos;
                }
                tag.close = m_pos < m_html.size() ? m_pos : -1;
                m_pos = std::min(m_pos + 1, m_html.size());
            }
            tag.next = m_pos;
            return true;
        }
    }

    // Goes on reading at pos (past what the caller has taken out).
    void skipTo(qsizetype pos) { m_pos = std::max(m_pos, std::min(pos, m_html.size())); }

private:
    bool at(char16_t c) const { return m_pos < m_html.size() && m_html[m_pos] == c; }
    void eatSpace() {
        while (m_pos < m_html.size() && m_html[m_pos].isSpace()) ++m_pos;
    }
    // A name or value: quoted (to the closing quote or the page's end) or bare.
    QStringView word() {
        if (at(u'"') || at(u'\'')) {
            const QChar quote = m_html[m_pos++];
            const qsizetype start = m_pos;
            while (m_pos < m_html.size() && m_html[m_pos] != quote) ++m_pos;
            const QStringView quoted = m_html.sliced(start, m_pos - start);
            m_pos = std::min(m_pos + 1, m_html.size());
            return quoted;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_html.size()) {
            const QChar c = m_html[m_pos];
            if (c == u'>' || c == u'<' || c == u'=' || c.isSpace() ||
                (c == u'/' && m_pos + 1 < m_html.size() && m_html[m_pos + 1] == u'>'))
                break;
            ++m_pos;
        }
        return m_html.sliced(start, m_pos - start);
    }
    void skipAttributes() {
        while (m_pos < m_html.size()) {
            eatSpace();
            if (at(u'>') || at(u'/')) return;
            if (word().isEmpty()) return;
            eatSpace();
            if (at(u'=')) {
                ++m_pos;
                eatSpace();
                word();
            }
        }
    }

    QStringView m_html;
    qsizetype m_pos = 0;
};

// The elements open at a point of the page, innermost last, as the
// platform's parser would hold them; those at `limit` or deeper are the ones
// left out. Each name keeps where it is open, so finding the element an end
// tag closes costs the same at any depth.
class OpenElements {
public:
    OpenElements() {
        for (int id = 0; id < kKnownCount; ++id) m_ids.insert(QString::fromLatin1(kKnownNames[id]), id);
        m_where.resize(kKnownCount);
    }

    qsizetype depth() const { return qsizetype(m_stack.size()); }

    int idOf(const QString &name) {
        const auto found = m_ids.constFind(name);
        if (found != m_ids.cend()) return *found;
        const int id = int(m_where.size());
        m_ids.insert(name, id);
        m_where.emplace_back();
        m_inline.resize(m_where.size(), -1);
        return id;
    }

    // Closes what the platform's parser closes before opening `id` there.
    void closeImplied(int id) {
        if (id == kP) {
            // A paragraph steps out of inline elements; one it meets closes.
            const qsizetype block = m_stack.empty() ? -1 : m_stack.back().block;
            if (block >= 0 && m_stack[block].id == kP) popTo(block);
        } else if (id == kLi) {
            if (!m_stack.empty() && m_stack.back().id == kLi) popTo(depth() - 1);
        }
        switch (id) {
        case kTd:
        case kTh:
            return popAbove({kTr});
        case kTr:
            return popAbove({kTable, kThead, kTbody, kTfoot});
        case kThead:
        case kTbody:
        case kTfoot:
        case kCaption:
            return popAbove({kTable});
        case kDd:
            return popAbove({kDt, kDl});
        case kDt:
            return popAbove({kDl});
        case kBody:
            while (!m_stack.empty() && m_stack.back().id == kHead) popTo(depth() - 1);
            return;
        default:
            return;
        }
    }

    // Opens `id`; `left` when it is left out of the page, as are all opened
    // inside it until it closes.
    void open(int id, QStringView name, bool left) {
        if (m_inline[id] < 0) m_inline[id] = isInline(name) ? 1 : 0;
        const bool isInlineName = m_inline[id] == 1;
        const qsizetype at = depth();
        const qsizetype below = at == 0 ? -1 : m_stack.back().block;
        m_stack.push_back({id, isInlineName ? below : at});
        m_where[id].push_back(at);
        if (left && m_firstLeft < 0) m_firstLeft = at;
        if (!left && id == kTable) ++m_tables;
    }

    // Elements kept in the page, all below those left out.
    qsizetype kept() const { return m_firstLeft < 0 ? depth() : m_firstLeft; }
    bool isLeftOut(qsizetype at) const { return m_firstLeft >= 0 && at >= m_firstLeft; }
    int keptTables() const { return m_tables; }

    // Where the innermost open element of that name stands, or -1.
    qsizetype innermost(int id) const { return m_where[id].empty() ? -1 : m_where[id].back(); }

    // Closes the element at `at` and everything inside it.
    void popTo(qsizetype at) {
        while (depth() > at) {
            const int id = m_stack.back().id;
            if (id == kTable && !isLeftOut(depth() - 1)) --m_tables;
            m_where[id].pop_back();
            m_stack.pop_back();
        }
        if (m_firstLeft >= depth()) m_firstLeft = -1;
    }

private:
    // Closes everything inside the innermost of those elements; all when none is open.
    void popAbove(std::initializer_list<int> parents) {
        qsizetype keep = -1;
        for (int parent : parents) keep = std::max(keep, innermost(parent));
        popTo(keep + 1);
    }

    struct Entry {
        int id;
        qsizetype block;  // the innermost element at or below this one that is not inline; -1 when none
    };
    std::vector<Entry> m_stack;
    std::vector<std::vector<qsizetype>> m_where;  // per name id, where it is open, innermost last
    QHash<QString, int> m_ids;
    std::vector<signed char> m_inline = std::vector<signed char>(kKnownCount, -1);  // per name id; -1: not known yet
    qsizetype m_firstLeft = -1;  // the outermost element left out, or -1
    int m_tables = 0;            // tables kept
};

struct Walked {
    int deepest = 0;       // the deepest nesting met
    int deepestTables = 0;  // ... of tables in tables
    PageElementCounts counts;  // of the flat shapes kept
    bool changed = false;  // something was left out (and `out` holds the bounded page)
};

// The markup of tables and lists, which past the caps is flattened.
enum class Flat { None, Cell, Row, Item, Drop };
Flat tableMarkup(QStringView name, bool ending) {
    if (name == u"td" || name == u"th") return ending ? Flat::Drop : Flat::Cell;
    if (name == u"tr") return ending ? Flat::Drop : Flat::Row;
    static const QStringView others[] = {u"table", u"thead", u"tbody", u"tfoot", u"caption", u"col", u"colgroup"};
    return std::find(std::begin(others), std::end(others), name) != std::end(others) ? Flat::Drop : Flat::None;
}
Flat listMarkup(QStringView name, bool ending) {
    if (name == u"li") return ending ? Flat::Drop : Flat::Item;
    return name == u"ul" || name == u"ol" ? Flat::Drop : Flat::None;
}

// Where a style element that starts reading at `from` ends: past its end tag,
// or at the end of the page.
qsizetype styleEnd(QStringView html, qsizetype from) {
    const qsizetype end = html.indexOf(u"</style", from, Qt::CaseInsensitive);
    if (end < 0) return html.size();
    const qsizetype close = html.indexOf(u'>', end);
    return close < 0 ? html.size() : close + 1;
}

// Walks the page's tags, keeping the elements within the limits and leaving
// the rest out; `out`, when given, gets the bounded page if it differs.
Walked walk(QStringView html, NestingLimits limits, QString *out) {
    TagReader reader(html);
    OpenElements open;
    Walked walked;
    qsizetype copied = 0;
    auto cut = [&](qsizetype from, qsizetype to, QStringView insert) {
        if (!walked.changed && out) out->reserve(html.size());
        walked.changed = true;
        if (!out) return;
        out->append(html.sliced(copied, from - copied));
        out->append(insert);
        copied = to;
    };
    PageElementCounts &counts = walked.counts;
    bool flatTables = false, flatLists = false;
    std::vector<int> listItems;  // items so far of each open list, innermost last
    Tag tag;
    while (reader.next(tag)) {
        // An element with no name is never one that others go into.
        if (tag.name.isEmpty()) continue;
        // The flat shapes first: what goes past their caps never reaches the
        // nesting rules, in this walk as in a walk of the bounded page.
        if (!tag.ending && tag.name == u"img") {
            if (counts.pictures >= limits.pictures) {
                cut(tag.begin, tag.next, {});
                continue;
            }
            ++counts.pictures;
        } else if (!tag.ending && tag.name == u"style") {
            if (counts.styles >= limits.styles) {
                const qsizetype end = tag.selfClosed ? tag.next : styleEnd(html, tag.next);
                cut(tag.begin, end, {});
                reader.skipTo(end);
                continue;
            }
            ++counts.styles;
        }
        // Flattening starts at the first cell or item past its cap, so that
        // a page within the caps is left as it is.
        const Flat table = tableMarkup(tag.name, tag.ending);
        const Flat list = table == Flat::None ? listMarkup(tag.name, tag.ending) : Flat::None;
        flatTables = flatTables || (table == Flat::Cell && counts.cells >= limits.cells);
        flatLists = flatLists || (list == Flat::Item && (counts.listItems >= limits.listItems ||
                                                         (!listItems.empty() && listItems.back() >= limits.itemsInOneList)));
        if ((table != Flat::None && flatTables) || (list != Flat::None && flatLists)) {
            const Flat flat = table != Flat::None ? table : list;
            // Rows and items of elements the nesting bound leaves out go with
            // no line break in their place: a break for each would pile up
            // inside the last kept cell, and one cell of a hundred thousand
            // lines in nested tables takes the layout half a minute.
            const bool insideLeftOut = open.kept() < open.depth();
            cut(tag.begin, tag.next,
                flat == Flat::Cell ? u" " : flat == Flat::Drop || insideLeftOut ? u"" : u"<br>");
            continue;
        }
        if (table == Flat::Cell) ++counts.cells;
        if (list == Flat::Item) {
            ++counts.listItems;
            // Items outside any list count as one list of their own.
            if (listItems.empty()) listItems.push_back(0);
            counts.itemsInOneList = std::max(counts.itemsInOneList, ++listItems.back());
        } else if (list == Flat::Drop && tag.name != u"li") {
            if (!tag.ending) listItems.push_back(0);
            else if (!listItems.empty()) listItems.pop_back();
        }
        const int id = open.idOf(tag.name);
        if (tag.ending) {
            const qsizetype at = open.innermost(id);
            if (at < 0) continue;  // closes nothing: the parser passes over it
            if (open.isLeftOut(at)) cut(tag.begin, tag.next, {});
            open.popTo(at);
            continue;
        }
        open.closeImplied(id);
        if (tag.selfClosed || holdsNothing(tag.name)) continue;
        const bool leave = open.kept() < open.depth() || open.depth() >= limits.depth ||
                           (id == kTable && open.keptTables() >= limits.tables);
        if (leave) {
            if (tag.close >= 0 && isEmptyElement(tag.name)) {
                cut(tag.close, tag.close, u"/");
                continue;
            }
            cut(tag.begin, tag.next, {});
        }
        open.open(id, tag.name, leave);
        walked.deepest = std::max<qsizetype>(walked.deepest, std::min<qsizetype>(open.depth(), INT_MAX));
        walked.deepestTables = std::max(walked.deepestTables, open.keptTables());
    }
    if (walked.changed && out) out->append(html.sliced(copied));
    return walked;
}

}  // namespace

QString BoundPageNesting(const QString &html, NestingLimits limits) {
    QString bounded;
    return walk(html, limits, &bounded).changed ? bounded : html;
}

namespace {
constexpr NestingLimits kNoLimits{INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX};
}  // namespace

int PageNestingDepth(QStringView html) { return walk(html, kNoLimits, nullptr).deepest; }

int PageTableNestingDepth(QStringView html) { return walk(html, kNoLimits, nullptr).deepestTables; }

PageElementCounts CountPageElements(QStringView html) { return walk(html, kNoLimits, nullptr).counts; }
