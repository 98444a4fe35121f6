#include "text/LegHtmlParser.h"

#include <algorithm>
#include <array>

namespace {

// White space between the parts of a tag: TAB, LF, CR and space only.
inline bool isWhite(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\r' || u == u'\n' || u == u'\t';
}

inline char16_t asciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

// Only ASCII letters fold: a name that merely folds to "script" under
// Unicode rules is not a script element.
bool equalsIgnoringAsciiCase(QStringView text, QStringView lowerWord) {
    if (text.size() != lowerWord.size()) return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (asciiLower(text[i].unicode()) != lowerWord[i].unicode()) return false;
    return true;
}

struct EntityName {
    QStringView name;
    char16_t character;
};

// The named references a page may use: the Latin-1 set and the four markup
// characters. Sorted once for a binary search.
const std::array<EntityName, 100> &entityTable() {
    static const std::array<EntityName, 100> table = [] {
        static const char16_t *const latin1[96] = {
            u"nbsp",   u"iexcl",  u"cent",   u"pound",  u"curren", u"yen",    u"brvbar", u"sect",
            u"uml",    u"copy",   u"ordf",   u"laquo",  u"not",    u"shy",    u"reg",    u"macr",
            u"deg",    u"plusmn", u"sup2",   u"sup3",   u"acute",  u"micro",  u"para",   u"middot",
            u"cedil",  u"sup1",   u"ordm",   u"raquo",  u"frac14", u"frac12", u"frac34", u"iquest",
            u"Agrave", u"Aacute", u"Acirc",  u"Atilde", u"Auml",   u"Aring",  u"AElig",  u"Ccedil",
            u"Egrave", u"Eacute", u"Ecirc",  u"Euml",   u"Igrave", u"Iacute", u"Icirc",  u"Iuml",
            u"ETH",    u"Ntilde", u"Ograve", u"Oacute", u"Ocirc",  u"Otilde", u"Ouml",   u"times",
            u"Oslash", u"Ugrave", u"Uacute", u"Ucirc",  u"Uuml",   u"Yacute", u"THORN",  u"szlig",
            u"agrave", u"aacute", u"acirc",  u"atilde", u"auml",   u"aring",  u"aelig",  u"ccedil",
            u"egrave", u"eacute", u"ecirc",  u"euml",   u"igrave", u"iacute", u"icirc",  u"iuml",
            u"eth",    u"ntilde", u"ograve", u"oacute", u"ocirc",  u"otilde", u"ouml",   u"divide",
            u"oslash", u"ugrave", u"uacute", u"ucirc",  u"uuml",   u"yacute", u"thorn",  u"yuml",
        };
        std::array<EntityName, 100> t{};
        for (int i = 0; i < 96; ++i) t[i] = {QStringView(latin1[i]), char16_t(160 + i)};
        t[96] = {u"quot", u'"'};
        t[97] = {u"amp", u'&'};
        t[98] = {u"lt", u'<'};
        t[99] = {u"gt", u'>'};
        std::sort(t.begin(), t.end(), [](const EntityName &a, const EntityName &b) {
            return a.name.compare(b.name, Qt::CaseSensitive) < 0;
        });
        return t;
    }();
    return table;
}

// A number of a numeric reference, or -1 when it cannot be read. Anything
// beyond the last code point is unreadable too, which also keeps the
// accumulation from overflowing.
long numberValue(QStringView digits, int base) {
    if (digits.isEmpty()) return -1;
    long value = 0;
    for (QChar ch : digits) {
        const char16_t c = ch.unicode();
        int d;
        if (c >= u'0' && c <= u'9') d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
        else return -1;
        value = value * base + d;
        if (value > 0x10FFFF) return -1;
    }
    return value;
}

// Appends the character the reference (the text between "&" and ";") names;
// false when it names none, and the caller keeps it as written.
bool appendReference(QStringView reference, QString &out) {
    if (reference.startsWith(u'#')) {
        QStringView digits = reference.sliced(1);
        int base = 10;
        if (digits.startsWith(u'x') || digits.startsWith(u'X') || digits.startsWith(u'$')) {
            base = 16;
            digits = digits.sliced(1);
        }
        const long code = numberValue(digits, base);
        // NUL and lone surrogates are no characters; they stay literal.
        if (code <= 0 || (code >= 0xD800 && code <= 0xDFFF)) return false;
        out.append(QStringView(QChar::fromUcs4(char32_t(code))));
        return true;
    }
    if (reference.isEmpty()) return false;
    const auto &table = entityTable();
    const auto it = std::lower_bound(table.begin(), table.end(), reference, [](const EntityName &e, QStringView name) {
        return e.name.compare(name, Qt::CaseSensitive) < 0;
    });
    if (it == table.end() || it->name != reference) return false;
    out.append(QChar(it->character));
    return true;
}

// The page text in its joined form: every line followed by CR LF, lines
// split at CR LF, a lone CR or a lone LF. A page already in that form is
// shared, not copied.
QString joinedLines(const QString &text) {
    const qsizetype n = text.size();
    const QChar *p = text.constData();
    bool joined = n == 0 || (n >= 2 && p[n - 2] == u'\r' && p[n - 1] == u'\n');
    for (qsizetype i = 0; joined && i < n; ++i) {
        if (p[i] == u'\r') {
            if (i + 1 >= n || p[i + 1] != u'\n') joined = false;
            ++i;
        } else if (p[i] == u'\n') {
            joined = false;
        }
    }
    if (joined) return text;

    QString out;
    out.reserve(n + n / 16 + 2);
    qsizetype i = 0;
    while (i < n) {
        qsizetype k = i;
        while (k < n && p[k] != u'\r' && p[k] != u'\n') ++k;
        out.append(QStringView(p + i, k - i));
        out.append(u"\r\n");
        if (k < n && p[k] == u'\r' && k + 1 < n && p[k + 1] == u'\n') k += 2;
        else if (k < n) k += 1;
        i = k;
    }
    return out;
}

}  // namespace

void DecodeEntities(QStringView text, QString &out) {
    const qsizetype n = text.size();
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0) {
        out.append(text);
        return;
    }
    out.reserve(out.size() + n);
    out.append(text.first(amp));
    // The ";" that closes the reference at amp. Remembered between
    // references so that many "&" before one distant ";" stay linear.
    qsizetype semi = -1;
    while (amp >= 0) {
        if (semi <= amp) semi = text.indexOf(u';', amp + 1);
        if (semi < 0) {
            out.append(text.sliced(amp));
            return;
        }
        const qsizetype nextAmp = text.first(semi).indexOf(u'&', amp + 1);
        if (nextAmp >= 0) {
            out.append(text.sliced(amp, nextAmp - amp));
            amp = nextAmp;
            continue;
        }
        if (!appendReference(text.sliced(amp + 1, semi - amp - 1), out))
            out.append(text.sliced(amp, semi - amp + 1));
        const qsizetype rest = semi + 1;
        amp = rest < n ? text.indexOf(u'&', rest) : -1;
        out.append(text.sliced(rest, (amp < 0 ? n : amp) - rest));
    }
}

QString DecodeEntities(const QString &text) {
    if (!text.contains(u'&')) return text;
    QString out;
    DecodeEntities(text, out);
    return out;
}

QStringList TLegHtmlParser::Content() const {
    if (m_linesStale) {
        m_lines = m_source.split(QStringLiteral("\r\n"));
        m_lines.removeLast();  // the join puts CR LF after the last line too
        m_linesStale = false;
    }
    return m_lines;
}

void TLegHtmlParser::setContent(const QStringList &lines) {
    m_lines = lines;
    m_linesStale = false;
    qsizetype size = 0;
    for (const QString &line : lines) size += line.size() + 2;
    QString joined;
    joined.reserve(size);
    for (const QString &line : lines) {
        joined += line;
        joined += u"\r\n";
    }
    m_source = joined;
    m_work.clear();
    // The walk's text is gone; walking the rest of it would report a page
    // that no longer exists.
    if (m_walking) m_stopped = true;
}

void TLegHtmlParser::setText(const QString &text) {
    m_source = joinedLines(text);
    m_lines.clear();
    m_linesStale = true;
    m_work.clear();
    if (m_walking) m_stopped = true;
}

void TLegHtmlParser::StopParse() { m_stopped = true; }

void TLegHtmlParser::Parse() {
    // Re-entered from a handler the walk would lose its place.
    if (m_walking) return;
    if (m_work.isEmpty() && !EndParser) m_work = m_source;
    // Our own reference: a handler that changes the page must not pull the
    // text from under the walk.
    const QString text = m_work;
    m_text = text;
    m_pos = 0;
    m_state = State::Normal;
    m_errorCode = 0;
    m_stopped = false;
    m_walking = true;
    struct WalkEnd {
        TLegHtmlParser *p;
        ~WalkEnd() {
            p->m_walking = false;
            p->m_text = {};
        }
    } walkEnd{this};

    while (!m_stopped && m_pos < m_text.size()) {
        if (!m_attributes.isEmpty()) m_attributes.clear();
        if (m_state == State::InScript) parseScript();
        else if (m_text[m_pos] == u'<') parseMarkup();
        else parseText();

        if (m_errorCode != 0) {
            const int code = m_errorCode;
            m_errorCode = 0;
            if (OnError) {
                bool abort = false;
                OnError(code, m_errorPos, abort);
                if (abort) m_stopped = true;
            }
        }
    }
}

void TLegHtmlParser::setError(int code, qsizetype index) {
    m_errorCode = code;
    m_errorPos = index + 1;
}

bool TLegHtmlParser::skipWhite() {
    const qsizetype len = m_text.size();
    while (m_pos < len && isWhite(m_text[m_pos])) ++m_pos;
    return m_pos < len;
}

void TLegHtmlParser::skipLineBreak() {
    const qsizetype len = m_text.size();
    if (m_pos < len && m_text[m_pos] == u'\r') {
        ++m_pos;
        if (m_pos < len && m_text[m_pos] == u'\n') ++m_pos;
    }
}

void TLegHtmlParser::appendDecoded(QString &out, QStringView text) const {
    if (Translate) DecodeEntities(text, out);
    else out.append(text);
}

void TLegHtmlParser::emitToken(const THtmlTokenEvent &handler, QStringView token, bool decode) {
    if (!handler) return;
    // Reused between tokens; a handler that keeps the text gets its own copy
    // the moment the buffer is refilled.
    m_scratch.resize(0);
    if (decode) appendDecoded(m_scratch, token);
    else m_scratch.append(token);
    handler(m_scratch);
}

void TLegHtmlParser::parseMarkup() {
    const qsizetype start = m_pos;
    ++m_pos;
    if (m_text.sliced(m_pos).startsWith(u"!--")) parseComment(start);
    else parseTag(start);
}

void TLegHtmlParser::parseComment(qsizetype start) {
    const qsizetype len = m_text.size();
    m_pos += 3;
    const qsizetype bodyStart = m_pos;
    qsizetype bodyEnd;
    for (;;) {
        const qsizetype dashes = m_text.indexOf(u"--", m_pos);
        if (dashes < 0) {
            setError(2, len);
            m_pos = len;
            return;
        }
        bodyEnd = dashes;
        m_pos = dashes;
        while (m_pos < len - 1 && m_text[m_pos] == u'-') ++m_pos;
        if (!skipWhite()) {
            setError(1, m_pos);
            return;
        }
        if (m_text[m_pos] == u'>') break;
    }
    // An inner "--" belongs to the text: it runs up to the "--" that closes.
    const qsizetype close = m_pos;
    emitToken(OnBlock, m_text.sliced(start, close - start + 1), false);
    const QStringView body = m_text.sliced(bodyStart, bodyEnd - bodyStart);
    emitToken(m_state == State::CommentInScript ? OnScript : OnComment, body, false);
    m_state = State::Normal;
    m_pos = close + 1;
    skipLineBreak();
}

void TLegHtmlParser::parseTag(qsizetype start) {
    const qsizetype len = m_text.size();
    if (!skipWhite()) {
        setError(1, m_pos);
        return;
    }
    const bool declaration = m_text[m_pos] == u'!';
    QStringView name;
    if (declaration) {
        ++m_pos;
        const qsizetype close = m_text.indexOf(u'>', m_pos);
        if (close < 0) {
            m_pos = len;
            setError(1, m_pos);
            return;
        }
        name = m_text.sliced(m_pos, close - m_pos);
        m_pos = close;
    } else {
        const qsizetype nameStart = m_pos;
        while (m_pos < len && !isWhite(m_text[m_pos]) && m_text[m_pos] != u'>') ++m_pos;
        if (m_pos >= len) {
            setError(1, m_pos);
            return;
        }
        name = m_text.sliced(nameStart, m_pos - nameStart);
        if (!name.isEmpty() && !readAttributes(bool(OnTag))) return;
        if (equalsIgnoringAsciiCase(name, u"script")) m_state = State::InScript;
        if (m_pos >= len) {
            setError(1, m_pos);
            return;
        }
    }

    const qsizetype end = m_pos;  // the character that ends the tag
    const qsizetype inner = m_text.sliced(start + 1, end - start).indexOf(u'<');
    if (inner >= 0) {
        // Left at the end character, which then starts a text token.
        setError(4, start + 1 + inner);
        return;
    }
    m_currentTag.resize(0);
    m_currentTag.append(m_text.sliced(start, end - start + 1));
    if (OnBlock) OnBlock(m_currentTag);
    if (declaration) {
        emitToken(OnDTDTag, name, true);
    } else if (OnTag) {
        m_scratch.resize(0);
        appendDecoded(m_scratch, name);
        OnTag(m_scratch, m_attributes);
    }
    m_pos = end + 1;
    skipLineBreak();
}

bool TLegHtmlParser::readAttributes(bool collect) {
    const qsizetype len = m_text.size();
    auto endOfText = [&] {
        setError(1, m_pos);
        return false;
    };
    while (m_pos < len && m_text[m_pos] != u'>') {
        if (!skipWhite()) return endOfText();
        const qsizetype nameStart = m_pos;
        while (m_pos < len && !isWhite(m_text[m_pos]) && m_text[m_pos] != u'=' && m_text[m_pos] != u'>') ++m_pos;
        if (m_pos >= len) return endOfText();
        // An empty name ends the list; the tag ends at this character.
        if (m_pos == nameStart) return true;
        const QStringView name = m_text.sliced(nameStart, m_pos - nameStart);
        if (!skipWhite()) return endOfText();
        if (m_text[m_pos] != u'=') continue;  // no value: not listed
        ++m_pos;
        if (!skipWhite()) return endOfText();

        QStringView value;
        const QChar quote = m_text[m_pos];
        if (quote == u'"' || quote == u'\'') {
            const qsizetype close = m_text.indexOf(quote, m_pos + 1);
            if (close < 0) {
                m_pos = len;
                return endOfText();
            }
            value = m_text.sliced(m_pos + 1, close - m_pos - 1);
            m_pos = close + 1;
        } else {
            const qsizetype valueStart = m_pos;
            while (m_pos < len && !isWhite(m_text[m_pos]) && m_text[m_pos] != u'>') ++m_pos;
            if (m_pos >= len) return endOfText();
            value = m_text.sliced(valueStart, m_pos - valueStart);
        }
        if (collect) {
            QString line;
            line.reserve(name.size() + value.size() + 1);
            appendDecoded(line, name);
            line += u'=';
            appendDecoded(line, value);
            m_attributes.append(line);
        }
    }
    return true;
}

void TLegHtmlParser::parseText() {
    const qsizetype start = m_pos;
    qsizetype end = m_text.indexOf(u'<', start);
    if (end < 0) end = m_text.size();
    m_pos = end;
    QStringView token = m_text.sliced(start, end - start);
    const qsizetype gt = token.indexOf(u'>');
    if (gt >= 0) {
        setError(5, start + gt);
        return;
    }
    if (token.endsWith(u"\r\n")) token.chop(2);
    else if (token.endsWith(u'\r') || token.endsWith(u'\n')) token.chop(1);
    if (token.isEmpty()) return;

    emitToken(OnBlock, token, false);
    if (!OnText) return;
    // Everything up to the space counts as blank here, controls included.
    qsizetype first = 0, last = token.size();
    while (first < last && token[first].unicode() <= u' ') ++first;
    while (last > first && token[last - 1].unicode() <= u' ') --last;
    m_currentText.resize(0);
    appendDecoded(m_currentText, token.sliced(first, last - first));
    if (!m_currentText.isEmpty()) OnText(m_currentText);
}

void TLegHtmlParser::parseScript() {
    const qsizetype len = m_text.size();
    const qsizetype bodyStart = m_pos;
    if (!skipWhite()) {
        setError(6, m_pos);
        return;
    }
    if (m_text.sliced(m_pos).startsWith(u"<!--")) {
        // The comment's text is the script; the next pass reads it.
        m_state = State::CommentInScript;
        return;
    }
    qsizetype end = bodyStart;
    for (;;) {
        end = m_text.indexOf(u'<', end);
        if (end < 0 || end + 9 > len) {
            setError(6, len);
            m_pos = len;
            return;
        }
        if (equalsIgnoringAsciiCase(m_text.sliced(end + 1, 8), u"/script>")) break;
        ++end;
    }
    const QStringView body = m_text.sliced(bodyStart, end - bodyStart);
    emitToken(OnBlock, body, false);
    emitToken(OnScript, body, false);
    m_pos = end;  // the end tag is read next as an ordinary tag
    m_state = State::Normal;
}
