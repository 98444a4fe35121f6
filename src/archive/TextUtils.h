#pragma once
// Small text functions used by every layer: splitting the packed values of
// structure files and action texts, booleans and colours from text,
// shortening captions.

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

// head := text before the first separator; text := what follows it.
// Without a separator head := text and text becomes empty.
void SplitFirst(QString &text, const QString &separator, QString &head);
// head := the first count characters, removed from text; a shorter text is
// taken whole and text becomes empty.
void CutChars(int count, QString &text, QString &head);
QString TextAfter(const QString &text, const QString &separator);
QString CollapseSpaces(const QString &text);
QString ShortenText(const QString &text, int maximum);

// The index of the first item from start on that holds the text (or begins
// with it), or -1. progress, when given, receives the count of items examined.
int FindInStrings(const QStringList &list, const QString &text, int start, bool prefixOnly,
                  const std::function<void(int)> &progress = {});

bool TextToBool(const QString &text, bool defaultValue);
QString BoolToText(bool value);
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

// '#RRGGBB', '$BBGGRR' or bare BBGGRR hexadecimal. Throws ConversionError.
QColor TextToColor(const QString &text);
// Integer conversion as structure files need it ("12", "-3", "$1F").
// Throws ConversionError.
int TextToInt(const QString &text);

bool IsEven(int n);
