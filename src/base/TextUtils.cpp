/*
 * Text helpers for QString values: in-place splitting, whitespace collapsing, caption shortening,
 * case-insensitive list search, and parsing of booleans, integers and colours. SplitFirst and
 * CutChars move a head out of the text they are given, so repeated calls walk through a packed
 * value field by field. TextToInt and TextToColor both use the anonymous parseInt. parseInt
 * accepts decimal or '$'/'0x' hexadecimal and returns nothing on a bad digit or an overflow, and
 * each wrapper turns that into ConversionError. TextToColor reorders '#RRGGBB' with SwapRGB, so
 * every colour reaches parseInt as BBGGRR hexadecimal.
 */
#include "base/TextUtils.h"

void SplitFirst(QString &text, const QString &separator, QString &head) {
    // An empty separator is treated as not found, so the whole text moves to head.
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    if (at < 0) {
        head = text;
        text.clear();
        return;
    }
    head = text.left(at);
    // Removes the head and the separator together: "a,b,c" split at "," leaves head "a" and text
    // "b,c", so each further call takes one more field.
    text.remove(0, at + separator.size());
}

void CutChars(int count, QString &text, QString &head) {
    // A negative count or a count past the end takes the whole text: count 5 on "abc" gives head
    // "abc" and an empty text.
    if (count >= 0 && text.size() >= count) {
        head = text.left(count);
        text.remove(0, count);
        return;
    }
    head = text;
    text.clear();
}

QString TextAfter(const QString &text, const QString &separator) {
    const qsizetype at = text.indexOf(separator);
    // Only the first occurrence counts: "a=b=c" after "=" gives "b=c".
    return at < 0 ? QString() : text.mid(at + separator.size());
}

QString CollapseSpaces(const QString &text) {
    QString out;
    out.reserve(text.size());
    bool afterSpace = false;
    for (const QChar c : text) {
        // Line breaks are skipped without resetting afterSpace, so "a \n b" collapses to "a b".
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) continue;
        const bool space = c == QLatin1Char(' ');
        // Only the first space of a run is kept; a tab is not a space here and so ends a run.
        if (!(space && afterSpace)) out += c;
        afterSpace = space;
    }
    return out;
}

QString ShortenText(const QString &text, int maximum) {
    if (maximum <= 0 || text.size() <= maximum) return text;
    // Only a space at index maximum-3 or earlier leaves room for the "..."
    // within the limit.
    const qsizetype space = maximum >= 3 ? text.lastIndexOf(QLatin1Char(' '), maximum - 3) : -1;
    // With maximum 10, "hello world again" has its last space at or before index 7 at index 5,
    // giving "hello..." of 8 characters.
    if (space >= 0) return text.left(space) + QStringLiteral("...");
    // Without a usable space the text is cut to maximum-1 characters and gets no "..."; a maximum
    // below 3 skips the space search entirely.
    return text.left(maximum - 1);
}

int FindInStrings(const QStringList &list, const QString &text, int start, bool prefixOnly,
                  const std::function<void(int)> &progress) {
    // The needle is lowered once and each item is lowered as it is compared, so both sides are
    // compared in lower case.
    const QString needle = text.toLower();
    // A negative start is raised to 0; a start past the end skips the loop and gives -1.
    for (qsizetype i = qMax(start, 0); i < list.size(); ++i) {
        const qsizetype at = needle.isEmpty() ? -1 : list[i].toLower().indexOf(needle);
        // Progress is reported before the match test, so the found item counts too: a match at
        // index 2 reports 1, 2 and 3.
        if (progress) progress(int(i + 1));
        // indexOf gives the first occurrence, so requiring it at 0 is the same as requiring the
        // item to begin with the text.
        if (prefixOnly ? at == 0 : at >= 0) return int(i);
    }
    return -1;
}

bool TextToBool(const QString &text, bool defaultValue) {
    // Every character with a code up to that of space is trimmed from both ends, so " TRUE\t"
    // reads as true.
    qsizetype from = 0, to = text.size();
    while (from < to && text[from].unicode() <= ' ') ++from;
    while (to > from && text[to - 1].unicode() <= ' ') --to;
    const QString word = text.mid(from, to - from).toLower();
    if (word == QLatin1String("1") || word == QLatin1String("true")) return true;
    if (word == QLatin1String("0") || word == QLatin1String("false")) return false;
    // Anything else, including an empty or blank text or words such as "yes", gives the default.
    return defaultValue;
}

QString BoolToText(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

QString SwapRGB(const QString &text) {
    // Only the first six characters take part: "112233xx" becomes "332211".
    if (text.size() < 6) return text;
    return text.mid(4, 2) + text.mid(2, 2) + text.mid(0, 2);
}

// The same text is formatted twice: once as a std::string for what() and once as the QString that
// message() returns.
ConversionError::ConversionError(const QString &text)
    : std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString()),
      m_message(QStringLiteral("'%1' is not a valid integer value").arg(text)) {}

namespace {

// Gives the value of a hexadecimal digit in either case and -1 for any other character; parseInt
// also uses it for decimal and rejects digits at or above the radix.
int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

std::optional<qint32> parseInt(QStringView text) {
    // Only spaces and tabs are trimmed here, a narrower set than TextToBool trims.
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (!text.isEmpty() && blank(text.front())) text = text.mid(1);
    while (!text.isEmpty() && blank(text.back())) text.chop(1);

    bool negative = false;
    // At most one sign, and it must come before any prefix: "-$10" gives -16, while "$-10" fails
    // on '-' as a digit.
    if (!text.isEmpty() && (text.front() == QLatin1Char('-') || text.front() == QLatin1Char('+'))) {
        negative = text.front() == QLatin1Char('-');
        text = text.mid(1);
    }
    int radix = 10;
    if (text.startsWith(QLatin1Char('$'))) {
        radix = 16;
        text = text.mid(1);
    } else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        radix = 16;
        text = text.mid(2);
    }
    // A sign or prefix with nothing after it, or a text that was all blanks, is not a number.
    if (text.isEmpty()) return std::nullopt;

    // Decimal must fit a signed 32-bit value; hexadecimal may use all 32
    // bits and wraps, so colour constants such as $80000005 stay readable.
    const quint64 limit = radix == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    quint64 value = 0;
    for (const QChar c : text) {
        const int digit = hexDigit(c);
        if (digit < 0 || digit >= radix) return std::nullopt;
        value = value * radix + digit;
        // The limit is checked after every digit, so the 64-bit value stays at most limit*16+15
        // and cannot wrap before it is rejected.
        if (value > limit) return std::nullopt;
    }
    // Negating in unsigned 64 bits and keeping the low 32 bits gives two's complement.
    // "-2147483648" becomes 0x80000000, the smallest int, and "-$1" becomes 0xFFFFFFFF, read as
    // -1.
    const auto bits = static_cast<quint32>(negative ? (0 - value) : value);
    return static_cast<qint32>(bits);
}

}  // namespace

int TextToInt(const QString &text) {
    const auto value = parseInt(text);
    // The exception names the text as passed, not the trimmed form.
    if (!value) throw ConversionError(text);
    return *value;
}

QColor TextToColor(const QString &text) {
    const QString trimmed = text.trimmed();
    QString number;
    // All three forms end as '$' plus BBGGRR digits, so a sign, '0x' or a non-hex character inside
    // the number makes parseInt fail.
    if (trimmed.startsWith(QLatin1Char('#')))
        number = QLatin1Char('$') + SwapRGB(trimmed.mid(1));
    else if (trimmed.startsWith(QLatin1Char('$')))
        number = trimmed;
    else
        number = QLatin1Char('$') + trimmed;
    const auto value = parseInt(number);
    if (!value) throw ConversionError(text);
    const auto bgr = static_cast<quint32>(*value);
    // Red is the low byte. "#0000FF" becomes "$FF0000" and gives blue 255; a top byte such as 80
    // in "$80000005" is masked away.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

bool IsEven(int n) { return n % 2 == 0; }

bool IsIdentifier(const QString &name) {
    if (name.isEmpty()) return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        // A digit is accepted only after the first character, and any non-ASCII character fails:
        // "_1a" passes, "1a" does not.
        if (!letter && !(digit && i > 0)) return false;
    }
    return true;
}

bool sameLatinCase(const QString &a, const QString &b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        // Only ASCII A-Z are folded; every other character, accented letters included, must match
        // exactly.
        if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
        if (x != y) return false;
    }
    return true;
}

QString StarField(const QString &text, int n) {
    if (n < 1) return {};
    // split keeps empty fields, so in "a**b" field 2 is empty and field 3 is "b".
    const QStringList fields = text.split(QLatin1Char('*'));
    return n <= fields.size() ? fields[n - 1] : QString();
}
