#pragma once
// Small text functions used by every layer: splitting the packed values of
// structure files and action texts, booleans and colours from text,
// shortening captions.

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

// head := text before the first separator; text := what follows it.
// Without a separator head := text and text becomes empty.
void SplitFirst(QString &text, const QString &separator, QString &head);
// head := the first count characters, removed from text; a shorter text is
// taken whole and text becomes empty.
void CutChars(int count, QString &text, QString &head);
QString TextAfter(const QString &text, const QString &separator);
// CR and LF removed, every run of spaces reduced to one space (tabs kept).
QString CollapseSpaces(const QString &text);
// A caption of at most maximum characters: a longer text is cut at its last
// space that leaves room for "..." and ended with "...", or, without such a
// space, cut to maximum-1 characters. A maximum of 0 (or less) means no limit.
QString ShortenText(const QString &text, int maximum);

// The index of the first item from start on that holds the text (or begins
// with it), without regard to case, or -1. An empty text is found nowhere.
// progress, when given, receives the position reached after each item: the
// index after it, so a bar whose maximum is the list's size fills up.
int FindInStrings(const QStringList &list, const QString &text, int start, bool prefixOnly,
                  const std::function<void(int)> &progress = {});

// "1"/"true" and "0"/"false", any case, surrounding blanks and control
// characters ignored; the default for anything else.
bool TextToBool(const QString &text, bool defaultValue);
QString BoolToText(bool value);  // "1" or "0"
// RRGGBB -> BBGGRR (characters after the sixth dropped); shorter texts unchanged.
QString SwapRGB(const QString &text);

// The error a failed integer or colour conversion raises. Its message is the
// text the reader sees: "'%s' is not a valid integer value".
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString &text);
    QString message() const { return m_message; }
private:
    QString m_message;
};

// '#RRGGBB', '$BBGGRR' or bare BBGGRR hexadecimal; the number holds red in
// its low byte and blue in the third. Bits above the 24 colour bits are
// ignored. Surrounding blanks are ignored. Throws ConversionError, naming
// the text as written.
QColor TextToColor(const QString &text);
// A 32-bit integer: decimal with an optional sign, or hexadecimal after '$'
// or '0x' (sign allowed before the prefix; up to 32 bits, so '$FFFFFFFF' is
// -1). Surrounding spaces and tabs are ignored. Throws ConversionError.
int TextToInt(const QString &text);

bool IsEven(int n);

// Whether the name can name an object: ASCII letters, digits and "_", not
// beginning with a digit.
bool IsIdentifier(const QString &name);

// Links and actions of trees compare like the manual's names did on the
// system it was written for: A-Z and a-z alike, every other character exactly.
bool sameLatinCase(const QString &a, const QString &b);

// The n-th field (from 1) of the text split at "*"; empty when there is none.
QString StarField(const QString &text, int n);

// Whether two names are the same without regard to case, as the manual's
// names (objects, type words, keys, members) are compared.
inline bool sameText(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
