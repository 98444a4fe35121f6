/*
 * Adds a bookmark outline to an existing PDF as an incremental update, leaving the original bytes
 * untouched. PdfReader follows the classic cross-reference tables and trailers from the last
 * startxref, finds the catalog and its pages in order, and records the first fault it meets. Every
 * later read after a fault does nothing. linkItems turns a flat list of depth-tagged items into
 * parent, sibling and child links. UpdateWriter then emits the outline objects, numbered from the
 * old /Size, plus a rewritten catalog, followed by a new cross-reference section and a trailer
 * whose /Prev points at the old one. The result is accepted only if the original bytes plus the
 * update read back with the outline and the same pages.
 */
#include "paper/PdfOutline.h"

#include "paper/Logging.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>

namespace {

// Deeper than any catalog, page tree or trailer a writer makes; keeps a
// damaged file from running the reader down the stack or round in circles.
constexpr int kMaxNesting = 64;
// Bounds the explicit stack in PdfReader::pages; a deeper tree is a fault.
constexpr int kMaxPageTreeDepth = 64;
// Bounds the /Prev chain in readStructure; the same set that counts sections also catches a loop.
constexpr int kMaxXrefSections = 64;

// A parsed PDF value. Strings are only skipped, not decoded, and a Bool keeps no truth value.
// begin and end keep each value's byte span so that rawText can copy unchanged entries back
// verbatim.
struct Value {
    enum Kind { Null, Bool, Number, Name, String, Array, Dict, Ref } kind = Null;
    QByteArray atom;                              // a number's or a name's text (a name without "/")
    QList<Value> items;                           // an array's
    QList<std::pair<QByteArray, Value>> entries;  // a dictionary's, keys without "/"
    PdfObjectRef ref;
    qsizetype begin = 0, end = 0;  // where it stands in the file

    // Linear search; with duplicate keys the first one wins.
    const Value *get(const char *key) const {
        for (const auto &[name, value] : entries)
            if (name == key) return &value;
        return nullptr;
    }
    // Empty when the key is absent or its value is not a name.
    QByteArray name(const char *key) const {
        const Value *value = get(key);
        return value && value->kind == Name ? value->atom : QByteArray();
    }
};

// PDF whitespace, NUL included.
bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool isDelimiter(char c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
           c == '%';
}
// Regular characters are those that make up words, numbers, keywords and names.
bool isRegular(char c) { return !isSpace(c) && !isDelimiter(c); }

// A file being read, with the first fault met: once there is one, every
// further read gives nothing and the fault stays as it was told.
class PdfReader {
public:
    // Only a reference to the bytes is kept, so the array must outlive the reader.
    explicit PdfReader(const QByteArray &bytes) : m_bytes(bytes) {}

    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    void fail(const QString &why) {
        if (m_error.isEmpty()) m_error = why;
    }

    // Reads the cross-reference tables and the newest trailer; false on a fault.
    bool readStructure();
    const Value &trailer() const { return m_trailer; }
    qint64 lastXref() const { return m_lastXref; }
    // Dereferences without a check: call root() and size() only after readStructure succeeded,
    // since that is where /Root and /Size are verified.
    PdfObjectRef root() const { return m_trailer.get("Root")->ref; }
    int size() const { return m_trailer.get("Size")->atom.toInt(); }

    // The object as the tables place it.
    Value object(PdfObjectRef ref);
    // The catalog's page tree, its pages in order.
    QList<PdfObjectRef> pages(const Value &catalog);

private:
    // One cross-reference entry; used is true for "n" entries and false for free "f" ones.
    struct XrefEntry {
        qint64 offset = 0;
        int generation = 0;
        bool used = false;
    };

    void skipSpace();
    QByteArray peekWord();
    QByteArray word();
    qint64 integer();
    Value value(int depth = 0);
    void readReference(Value &number);
    void skipLiteralString();
    // Adds the current byte position to the message; like fail, it keeps only the first fault.
    void failHere(const QString &why) { fail(QStringLiteral("%1 at byte %2").arg(why).arg(m_at)); }
    bool readXrefSection(qint64 at, bool newest, qint64 *previous);

    // Must stay the array given to the constructor: every offset in m_xref and in each Value's
    // span indexes it.
    const QByteArray &m_bytes;
    qsizetype m_at = 0;
    QString m_error;
    // Object number to entry. Sections are read newest first and existing numbers are never
    // overwritten, so the newest definition holds.
    QHash<int, XrefEntry> m_xref;
    Value m_trailer;
    // The offset given after the file's last startxref; it becomes the update trailer's /Prev.
    qint64 m_lastXref = 0;
};

// Skips whitespace and "%" comments up to the line end, stopping at the end of the bytes.
void PdfReader::skipSpace() {
    while (m_at < m_bytes.size()) {
        const char c = m_bytes[m_at];
        if (isSpace(c)) {
            ++m_at;
        } else if (c == '%') {
            while (m_at < m_bytes.size() && m_bytes[m_at] != '\n' && m_bytes[m_at] != '\r') ++m_at;
        } else {
            break;
        }
    }
}

// Not free of side effects: the whitespace before the word is consumed. It returns an empty word
// at a delimiter or at the end.
QByteArray PdfReader::peekWord() {
    skipSpace();
    qsizetype end = m_at;
    while (end < m_bytes.size() && isRegular(m_bytes[end])) ++end;
    return m_bytes.mid(m_at, end - m_at);
}

QByteArray PdfReader::word() {
    const QByteArray text = peekWord();
    m_at += text.size();
    return text;
}

// A leading "-" is accepted and "+" is refused. An empty or non-numeric word is a fault and gives
// 0.
qint64 PdfReader::integer() {
    const QByteArray text = word();
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok || text.startsWith('+')) failHere(QStringLiteral("a number expected"));
    return ok ? number : 0;
}

// Recursive descent; depth counts nesting levels so that a deeply nested file ends in a fault
// rather than a stack overflow. After a fault it returns a Null value.
Value PdfReader::value(int depth) {
    Value result;
    if (failed()) return result;
    if (depth > kMaxNesting) {
        failHere(QStringLiteral("objects nested too deep"));
        return result;
    }
    skipSpace();
    if (m_at >= m_bytes.size()) {
        failHere(QStringLiteral("the file ends inside an object"));
        return result;
    }
    result.begin = m_at;
    const char c = m_bytes[m_at];
    // The name keeps its raw text: "#xx" escapes are not decoded, so keys compare as written.
    if (c == '/') {
        ++m_at;
        result.kind = Value::Name;
        while (m_at < m_bytes.size() && isRegular(m_bytes[m_at])) result.atom += m_bytes[m_at++];
    } else if (c == '(') {
        result.kind = Value::String;
        skipLiteralString();
    } else if (m_bytes.mid(m_at, 2) == "<<") {
        result.kind = Value::Dict;
        m_at += 2;
        // If the file ends inside the dictionary, the next value() faults and ends the loop. The
        // step past ">>" may then overshoot, which the clamp at the end absorbs.
        for (skipSpace(); !failed() && m_bytes.mid(m_at, 2) != ">>"; skipSpace()) {
            const Value key = value(depth + 1);
            if (key.kind != Value::Name) failHere(QStringLiteral("a dictionary key that is no name"));
            Value entry = value(depth + 1);
            result.entries.append({key.atom, std::move(entry)});
        }
        m_at += 2;
    } else if (c == '<') {
        result.kind = Value::String;
        const qsizetype close = m_bytes.indexOf('>', m_at);
        if (close < 0) failHere(QStringLiteral("the file ends inside a string"));
        m_at = close < 0 ? m_bytes.size() : close + 1;
    } else if (c == '[') {
        result.kind = Value::Array;
        ++m_at;
        for (skipSpace(); !failed() && m_at < m_bytes.size() && m_bytes[m_at] != ']'; skipSpace())
            result.items.append(value(depth + 1));
        if (m_at >= m_bytes.size()) failHere(QStringLiteral("the file ends inside an array"));
        // May step past the end when the array is unterminated; the clamp below keeps end inside
        // the bytes.
        ++m_at;
    } else {
        // A word that parses as a double is a number. An empty word means the character here is a
        // delimiter no value starts with, such as ")" or "{", and the message shows that
        // character.
        const QByteArray text = word();
        bool number = false;
        text.toDouble(&number);
        if (text == "null") {
            result.kind = Value::Null;
        } else if (text == "true" || text == "false") {
            result.kind = Value::Bool;
        } else if (number) {
            result.kind = Value::Number;
            result.atom = text;
            readReference(result);
        } else {
            failHere(QStringLiteral("unexpected \"%1\"").arg(QString::fromLatin1(text.isEmpty() ? m_bytes.mid(m_at, 1) : text.left(20))));
        }
    }
    // Clamped because an unterminated dictionary or array steps m_at past the end.
    result.end = std::min(m_at, m_bytes.size());
    return result;
}

// "12 0 R" is one value, a reference; a lone number stays a number.
void PdfReader::readReference(Value &number) {
    bool isInteger = false;
    const int objectNumber = number.atom.toInt(&isInteger);
    if (!isInteger || objectNumber <= 0) return;
    const qsizetype back = m_at;
    bool ok = false;
    const int generation = word().toInt(&ok);
    if (ok && generation >= 0 && peekWord() == "R") {
        word();
        number.kind = Value::Ref;
        number.ref = {objectNumber, generation};
        return;
    }
    m_at = back;
}

// Entered at "(", which counts as the first open parenthesis. A backslash skips the next byte, so
// an escaped parenthesis does not count. Nested pairs balance before the string ends.
void PdfReader::skipLiteralString() {
    int open = 0;
    while (m_at < m_bytes.size()) {
        const char c = m_bytes[m_at++];
        if (c == '\\')
            ++m_at;
        else if (c == '(')
            ++open;
        else if (c == ')' && --open == 0)
            return;
    }
    failHere(QStringLiteral("the file ends inside a string"));
}

// Reads "xref", then subsections of "first count", each followed by count entries of "offset
// generation n|f", then "trailer" and its dictionary. previous gets the /Prev offset, or -1 when
// there is none, which ends the walk in readStructure. Only the newest section's trailer is kept.
bool PdfReader::readXrefSection(qint64 at, bool newest, qint64 *previous) {
    if (at <= 0 || at >= m_bytes.size()) {
        fail(QStringLiteral("the cross-reference table lies outside the file"));
        return false;
    }
    m_at = at;
    if (word() != "xref") {
        failHere(QStringLiteral("no cross-reference table (a cross-reference stream is not read)"));
        return false;
    }
    while (!failed() && peekWord() != "trailer") {
        const qint64 first = integer();
        const qint64 count = integer();
        // Keeps int(first + i) from overflowing below.
        if (first < 0 || count < 0 || first + count > std::numeric_limits<int>::max()) {
            failHere(QStringLiteral("a bad cross-reference subsection"));
            break;
        }
        for (qint64 i = 0; i < count && !failed(); ++i) {
            const qint64 offset = integer();
            const qint64 generation = integer();
            const QByteArray kind = word();
            if (kind != "n" && kind != "f") failHere(QStringLiteral("a bad cross-reference entry"));
            // A newer section has the say.
            if (!m_xref.contains(int(first + i))) m_xref.insert(int(first + i), {offset, int(generation), kind == "n"});
        }
    }
    // Consumes the "trailer" keyword the loop stopped at.
    word();
    const Value trailer = value();
    if (failed()) return false;
    if (trailer.kind != Value::Dict) {
        failHere(QStringLiteral("the trailer is no dictionary"));
        return false;
    }
    // A hybrid file would keep some objects in a cross-reference stream this reader cannot follow,
    // so it is refused.
    if (trailer.get("XRefStm")) {
        failHere(QStringLiteral("a cross-reference stream is not read"));
        return false;
    }
    if (newest) m_trailer = trailer;
    const Value *prev = trailer.get("Prev");
    *previous = prev && prev->kind == Value::Number ? prev->atom.toLongLong() : -1;
    // A /Prev that is not a number or is negative is a fault rather than the end of the chain.
    if (prev && *previous < 0) failHere(QStringLiteral("a bad /Prev"));
    return !failed();
}

// Requires the header, and requires the last "startxref" and the last "%%EOF" to both lie in the
// final 1024 bytes, in that order. It then follows the /Prev chain from the newest section and
// checks the newest trailer.
bool PdfReader::readStructure() {
    if (!m_bytes.startsWith("%PDF-")) {
        fail(QStringLiteral("not a PDF file (no %PDF- header)"));
        return false;
    }
    const qsizetype tail = std::max<qsizetype>(0, m_bytes.size() - 1024);
    const qsizetype eof = m_bytes.lastIndexOf("%%EOF");
    const qsizetype start = m_bytes.lastIndexOf("startxref");
    if (eof < tail || start < tail || start > eof) {
        fail(QStringLiteral("no \"startxref\" and \"%%EOF\" at the end of the file"));
        return false;
    }
    // 9 is the length of "startxref"; the offset follows it.
    m_at = start + 9;
    m_lastXref = integer();
    QSet<qint64> seen;
    for (qint64 section = m_lastXref; section >= 0 && !failed();) {
        if (seen.size() >= kMaxXrefSections || seen.contains(section)) {
            fail(QStringLiteral("the cross-reference sections run in a circle"));
            break;
        }
        seen.insert(section);
        // The first section read is the newest, since seen holds only it at that point. Its result
        // is not needed because a fault stops the loop.
        readXrefSection(section, seen.size() == 1, &section);
    }
    if (failed()) return false;
    const Value *size = m_trailer.get("Size");
    const Value *root = m_trailer.get("Root");
    if (!size || size->kind != Value::Number || size->atom.toInt() <= 0)
        fail(QStringLiteral("the trailer has no /Size"));
    else if (!root || root->kind != Value::Ref)
        fail(QStringLiteral("the trailer has no /Root"));
    // New objects are numbered from /Size on; none may be there already.
    else if (std::any_of(m_xref.keyBegin(), m_xref.keyEnd(), [&](int number) { return number >= size->atom.toInt(); }))
        fail(QStringLiteral("the cross-reference table holds objects past /Size"));
    return !failed();
}

// The entry must be in use with the same generation, and "N G obj" at its offset must match
// exactly. Only the value after "obj" is read; any stream data is not. A mismatch is a fault of
// the whole reader.
Value PdfReader::object(PdfObjectRef ref) {
    const auto entry = m_xref.constFind(ref.number);
    if (entry == m_xref.cend() || !entry->used || entry->generation != ref.generation) {
        fail(QStringLiteral("object %1 %2 is not in the cross-reference table").arg(ref.number).arg(ref.generation));
        return {};
    }
    if (entry->offset <= 0 || entry->offset >= m_bytes.size()) {
        fail(QStringLiteral("object %1 lies outside the file").arg(ref.number));
        return {};
    }
    m_at = entry->offset;
    const QByteArray number = word(), generation = word(), keyword = word();
    if (number != QByteArray::number(ref.number) || generation != QByteArray::number(ref.generation) ||
        keyword != "obj") {
        fail(QStringLiteral("object %1 is not where the table puts it").arg(ref.number));
        return {};
    }
    return value();
}

// Walks the tree depth first with an explicit stack. Kids are pushed in reverse, so for Kids [A B
// C] the stack pops A first and the pages come out in document order. Visiting any object number
// twice is a fault, which catches loops and shared nodes alike. Kids may be an array or a
// reference to one.
QList<PdfObjectRef> PdfReader::pages(const Value &catalog) {
    QList<PdfObjectRef> pages;
    if (catalog.kind != Value::Dict || catalog.name("Type") != "Catalog") {
        fail(QStringLiteral("the root object is no catalog"));
        return pages;
    }
    const Value *tree = catalog.get("Pages");
    if (!tree || tree->kind != Value::Ref) {
        fail(QStringLiteral("the catalog names no page tree"));
        return pages;
    }
    // Depth first, each node's kids in order, without recursion.
    QList<std::pair<PdfObjectRef, int>> pending{{tree->ref, 0}};
    QSet<int> visited;
    while (!pending.isEmpty() && !failed()) {
        const auto [ref, depth] = pending.takeLast();
        if (depth > kMaxPageTreeDepth || visited.contains(ref.number)) {
            fail(QStringLiteral("the page tree runs in a circle or too deep"));
            break;
        }
        visited.insert(ref.number);
        const Value node = object(ref);
        const QByteArray type = node.kind == Value::Dict ? node.name("Type") : QByteArray();
        if (type == "Page") {
            pages.append(ref);
            continue;
        }
        const Value *kids = type == "Pages" ? node.get("Kids") : nullptr;
        const Value list = kids && kids->kind == Value::Ref ? object(kids->ref) : kids ? *kids : Value();
        if (list.kind != Value::Array) {
            fail(QStringLiteral("object %1 of the page tree is neither a page nor a list of pages").arg(ref.number));
            break;
        }
        for (qsizetype i = list.items.size() - 1; i >= 0; --i) {
            if (list.items.at(i).kind != Value::Ref) fail(QStringLiteral("a page of object %1 is no reference").arg(ref.number));
            pending.append({list.items.at(i).ref, depth + 1});
        }
    }
    return pages;
}

// The "N G R" text of a reference.
QByteArray refText(PdfObjectRef ref) {
    return QByteArray::number(ref.number) + ' ' + QByteArray::number(ref.generation) + " R";
}
QByteArray refText(int number) { return refText(PdfObjectRef{number, 0}); }

// A text string: plain ASCII as it is (with "\", "(" and ")" escaped),
// anything else as UTF-16BE with its byte-order mark.
QByteArray textString(const QString &text) {
    const bool plain = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
    if (plain) {
        QByteArray literal = "(";
        for (const QChar c : text) {
            if (c == u'\\' || c == u'(' || c == u')') literal += '\\';
            literal += char(c.unicode());
        }
        return literal + ')';
    }
    QByteArray utf16("\xFE\xFF", 2);
    for (const QChar c : text) {
        utf16 += char(c.unicode() >> 8);
        utf16 += char(c.unicode() & 0xFF);
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

// Where each item stands among the others; -1 for none.
struct Links {
    QList<int> parent, previous, next, first, last, descendants;
};

// Items come in document order, each tagged with its depth. An item may go at most one level
// deeper than the one before it, so the first item must be at depth 0; otherwise the result is
// nothing. open is cut back to the item's depth, and its last entry is the parent. The previous
// sibling is the parent's latest child, or the latest top-level item. Example: depths 0,1,1,0 give
// item 1 parent 0, item 2 previous 1, item 3 previous 0, and item 0 two descendants.
std::optional<Links> linkItems(const QList<PdfOutlineItem> &items) {
    const qsizetype n = items.size();
    Links links{QList<int>(n, -1), QList<int>(n, -1), QList<int>(n, -1),
                QList<int>(n, -1), QList<int>(n, -1), QList<int>(n, 0)};
    QList<int> open;  // the item at each depth on the way down to the last one
    int lastTop = -1;
    for (int i = 0; i < n; ++i) {
        const int depth = items.at(i).depth;
        if (depth < 0 || depth > open.size()) return std::nullopt;
        open.resize(depth);
        const int parent = open.isEmpty() ? -1 : open.last();
        const int sibling = parent < 0 ? lastTop : links.last[parent];
        links.parent[i] = parent;
        links.previous[i] = sibling;
        if (sibling >= 0) links.next[sibling] = i;
        if (parent >= 0) {
            if (links.first[parent] < 0) links.first[parent] = i;
            links.last[parent] = i;
        } else {
            lastTop = i;
        }
        open.append(i);
    }
    // Children come after their parents: counted from the end, each item's
    // count is complete before its parent's takes it.
    for (qsizetype i = n - 1; i >= 0; --i)
        if (links.parent[i] >= 0) links.descendants[links.parent[i]] += 1 + links.descendants[i];
    return links;
}

// Collects the appended bytes. Offsets are absolute file positions, counted from the end of the
// original bytes.
class UpdateWriter {
public:
    explicit UpdateWriter(const QByteArray &bytes) : m_base(bytes.size()) {
        // The update starts on a line of its own.
        if (!bytes.endsWith('\n') && !bytes.endsWith('\r')) m_update += '\n';
    }

    // The offset is recorded before the object's header, where a reader looks for "N G obj".
    void write(PdfObjectRef ref, const QByteArray &body) {
        m_offsets.append({ref, m_base + m_update.size()});
        m_update += QByteArray::number(ref.number) + ' ' + QByteArray::number(ref.generation) + " obj\n" + body +
                    "\nendobj\n";
    }

    // The cross-reference section of what was written and the trailer.
    QByteArray finish(const QByteArray &trailer) {
        std::sort(m_offsets.begin(), m_offsets.end(),
                  [](const auto &a, const auto &b) { return a.first.number < b.first.number; });
        const qint64 xref = m_base + m_update.size();
        m_update += "xref\n";
        for (qsizetype i = 0; i < m_offsets.size();) {
            qsizetype end = i + 1;
            while (end < m_offsets.size() && m_offsets.at(end).first.number == m_offsets.at(end - 1).first.number + 1)
                ++end;
            m_update += QByteArray::number(m_offsets.at(i).first.number) + ' ' + QByteArray::number(end - i) + '\n';
            // Each entry is 20 bytes: offset, generation, "n", space, line feed.
            for (; i < end; ++i)
                m_update += QByteArray::number(m_offsets.at(i).second).rightJustified(10, '0') + ' ' +
                            QByteArray::number(m_offsets.at(i).first.generation).rightJustified(5, '0') + " n \n";
        }
        m_update += "trailer\n" + trailer + "\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return m_update;
    }

private:
    qint64 m_base;
    QByteArray m_update;
    QList<std::pair<PdfObjectRef, qint64>> m_offsets;
};

// The value's original text, exactly as the file writes it.
QByteArray rawText(const QByteArray &bytes, const Value &value) { return bytes.mid(value.begin, value.end - value.begin); }

// The catalog with the outline in it, every other entry as the file has it.
QByteArray newCatalog(const QByteArray &bytes, const Value &catalog, int outlines) {
    QByteArray body = "<<";
    for (const auto &[key, value] : catalog.entries)
        if (key != "Outlines") body += " /" + key + ' ' + rawText(bytes, value);
    body += " /Outlines " + refText(outlines);
    // Readers show the bookmarks when the file opens.
    if (!catalog.get("PageMode")) body += " /PageMode /UseOutlines";
    return body + " >>";
}

// Numbering: the outline dictionary takes the old /Size, item i takes Size + 1 + i, and the new
// /Size is one past the last item. With /Size 10 and 3 items that gives 10, then 11 to 13, and
// /Size 14. The catalog is written again under the root's own number and generation, and the newer
// table makes that copy the one readers find.
std::optional<QByteArray> buildUpdate(const QByteArray &bytes, const QList<PdfOutlineItem> &items, QString &error) {
    if (items.isEmpty()) {
        error = QStringLiteral("the outline is empty");
        return std::nullopt;
    }
    const std::optional<Links> links = linkItems(items);
    if (!links) {
        error = QStringLiteral("the outline skips a level");
        return std::nullopt;
    }
    PdfReader reader(bytes);
    reader.readStructure();
    // Each step is skipped once the reader has faulted; the fault keeps its first message, so one
    // check below covers all three steps.
    const PdfObjectRef root = reader.failed() ? PdfObjectRef{} : reader.root();
    const Value catalog = reader.failed() ? Value() : reader.object(root);
    const QList<PdfObjectRef> pages = reader.pages(catalog);
    if (reader.failed()) {
        error = reader.error();
        return std::nullopt;
    }
    // Pages are counted from 0 here and from 1 in the message.
    for (const PdfOutlineItem &item : items)
        if (item.page < 0 || item.page >= pages.size()) {
            error = QStringLiteral("the outline names page %1 of %2").arg(item.page + 1).arg(pages.size());
            return std::nullopt;
        }

    // The outline dictionary, then the items in order.
    const int outlines = reader.size();
    const auto number = [outlines](int item) { return outlines + 1 + item; };
    UpdateWriter writer(bytes);
    int top = 0;
    for (int i = 0; i < items.size(); ++i) {
        const PdfOutlineItem &item = items.at(i);
        QByteArray body = "<< /Title " + textString(item.title) + " /Parent " +
                          refText(links->parent[i] < 0 ? outlines : number(links->parent[i]));
        if (links->previous[i] >= 0) body += " /Prev " + refText(number(links->previous[i]));
        if (links->next[i] >= 0) body += " /Next " + refText(number(links->next[i]));
        if (links->first[i] >= 0)
            body += " /First " + refText(number(links->first[i])) + " /Last " + refText(number(links->last[i])) +
                    " /Count " + QByteArray::number(links->descendants[i]);
        // An /XYZ destination with null left, top and zoom keeps the reader's current view.
        body += " /Dest [" + refText(pages.at(item.page)) + " /XYZ null null null] >>";
        writer.write({number(i), 0}, body);
        // Ends as the last top-level item, the outline's /Last. /First is item 0, which linkItems
        // requires to be at depth 0.
        if (links->parent[i] < 0) top = i;
    }
    writer.write({outlines, 0}, "<< /Type /Outlines /First " + refText(number(0)) + " /Last " + refText(number(top)) +
                                    " /Count " + QByteArray::number(items.size()) + " >>");
    writer.write(root, newCatalog(bytes, catalog, outlines));
    QByteArray trailer = "<< /Size " + QByteArray::number(number(int(items.size()))) + " /Root " + refText(root);
    for (const char *key : {"Info", "ID"})
        if (const Value *value = reader.trailer().get(key)) trailer += " /" + QByteArray(key) + ' ' + rawText(bytes, *value);
    const QByteArray update = writer.finish(trailer + " /Prev " + QByteArray::number(reader.lastXref()) + " >>");

    // Read back: the new catalog is found through the new table, with the
    // outline and the same pages.
    const QByteArray whole = bytes + update;
    PdfReader after(whole);
    after.readStructure();
    const Value newRoot = after.failed() ? Value() : after.object(after.root());
    const Value *named = newRoot.get("Outlines");
    const bool found = named && named->kind == Value::Ref && named->ref == PdfObjectRef{outlines, 0} &&
                       after.object(named->ref).name("Type") == "Outlines" && after.pages(newRoot) == pages;
    if (!found || after.failed()) {
        error = QStringLiteral("the update does not read back: %1").arg(after.failed() ? after.error() : QStringLiteral("no outline"));
        return std::nullopt;
    }
    return update;
}

}  // namespace

// Page object references in document order. error is written only on failure and only when it is
// not null.
std::optional<QList<PdfObjectRef>> PdfPageObjects(const QByteArray &pdf, QString *error) {
    PdfReader reader(pdf);
    if (reader.readStructure()) {
        const QList<PdfObjectRef> pages = reader.pages(reader.object(reader.root()));
        if (!reader.failed()) return pages;
    }
    if (error) *error = reader.error();
    return std::nullopt;
}

// Returns only the bytes to append to pdf, not the whole file. The outcome is logged, and error is
// left untouched on success.
std::optional<QByteArray> PdfOutlineUpdate(const QByteArray &pdf, const QList<PdfOutlineItem> &outline,
                                           QString *error) {
    QString why;
    std::optional<QByteArray> update = buildUpdate(pdf, outline, why);
    if (update)
        qCInfo(lcPaper, "An outline of %d items for a PDF of %lld bytes: %lld bytes appended", int(outline.size()),
               qlonglong(pdf.size()), qlonglong(update->size()));
    else
        qCInfo(lcPaper, "No outline added: %s", qUtf8Printable(why));
    if (!update && error) *error = why;
    return update;
}
