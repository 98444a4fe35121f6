/*
 * Table-driven tests for the string and number helpers in TextUtils: splitting and cutting text,
 * collapsing spaces, shortening with dots, searching a list, and converting text to bool, colour
 * and int. Each case pairs an input with the expected output and names the input when it fails.
 * Both the colour and integer parsers report bad input by throwing ConversionError, whose message
 * quotes the whole input as given.
 */
#include "base/TextUtils.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each SplitFirst call moves the text before the first separator into head and keeps the rest
// after it. A leading or doubled separator gives an empty piece, but for "a;" the rest becomes
// empty after "a", so the loop stops with no empty last piece.
TEST(SplitFirst, LoopVisitsEveryPieceAndNothingAfterTrailingSeparator) {
    struct Case { QString text; QStringList pieces; };
    const std::vector<Case> cases = {
        {"a;b;c", {"a", "b", "c"}},
        {"abc", {"abc"}},
        {";x", {"", "x"}},
        {"a;", {"a"}},
        {"a;;b", {"a", "", "b"}},
    };
    for (const Case &c : cases) {
        QString rest = c.text, head;
        QStringList seen;
        while (!rest.isEmpty()) {
            SplitFirst(rest, ";", head);
            seen << head;
        }
        EXPECT_EQ(seen, c.pieces) << c.text.toStdString();
    }
}

TEST(SplitFirst, MultiCharacterSeparator) {
    // The whole two-character separator is dropped from the rest.
    QString rest = "html_load*a.htm//go_back", head;
    SplitFirst(rest, "//", head);
    EXPECT_EQ(head, "html_load*a.htm");
    EXPECT_EQ(rest, "go_back");
}

// When count exceeds the length the whole text goes to head and the rest is empty; a count of 0
// moves nothing.
TEST(CutChars, TakesHeadOrWholeText) {
    struct Case { int count; QString text, head, rest; };
    const std::vector<Case> cases = {
        {2, "AB", "AB", ""},
        {2, "A", "A", ""},
        {2, "ABCD", "AB", "CD"},
        {0, "AB", "", "AB"},
    };
    for (const Case &c : cases) {
        QString rest = c.text, head;
        CutChars(c.count, rest, head);
        EXPECT_EQ(head, c.head) << c.count << " " << c.text.toStdString();
        EXPECT_EQ(rest, c.rest) << c.count << " " << c.text.toStdString();
    }
}

// No separator, or a separator only at the end, gives an empty result.
TEST(TextAfter, FirstOccurrenceOrEmpty) {
    EXPECT_EQ(TextAfter("a*b*c", "*"), "b*c");
    EXPECT_EQ(TextAfter("abc", "*"), "");
    EXPECT_EQ(TextAfter("abc*", "*"), "");
}

// Line breaks are removed first and runs of spaces collapsed after, so "a \r\n b" becomes "a  b"
// and then "a b".
TEST(CollapseSpaces, DropsLineBreaksAndSpaceRuns) {
    struct Case { QString in, out; };
    const std::vector<Case> cases = {
        {"word\r\nword", "wordword"},
        {"a   b", "a b"},
        {"  a  ", " a "},
        {"a \r\n b", "a b"},        // line break between spaces does not separate the run
        {"a\t\tb", "a\t\tb"},       // tabs are not spaces
        {"a \t b", "a \t b"},
        {"", ""},
    };
    for (const Case &c : cases) EXPECT_EQ(CollapseSpaces(c.in), c.out) << c.in.toStdString();
}

// A limit of 0 means no shortening. Otherwise the cut is at the last space where the text and the
// dots still fit: for "ab cdefghi jkl" and 12, "ab cdefghi..." would be 13, so the earlier space
// gives "ab...". With no such space the first maximum-1 characters are kept, with no dots, as "a
// bc" and 2 give "a".
TEST(ShortenText, CutsAtSpaceWithinTheLimit) {
    struct Case { QString in; int maximum; QString out; };
    const std::vector<Case> cases = {
        {"Проверка тормозной системы", 12, "Проверка..."},
        {"Проверка тормозной системы", 0, "Проверка тормозной системы"},
        {"Проверка", 20, "Проверка"},
        {"abcdefghij", 10, "abcdefghij"},       // already fits
        {"abcdefghijk", 10, "abcdefghi"},       // one word: first maximum-1 letters
        {" abcdefghijk", 6, "..."},              // only the leading space
        // A space just before the cut would give maximum+1 characters with
        // the dots; the earlier space is used instead.
        {"ab cdefghi jkl", 12, "ab..."},
        {"ab cdefg hijkl", 12, "ab cdefg..."},
        {"abc", 2, "a"},
        {"a bc", 2, "a"},
    };
    for (const Case &c : cases) {
        const QString out = ShortenText(c.in, c.maximum);
        EXPECT_EQ(out, c.out) << c.in.toStdString() << " / " << c.maximum;
        // The length bound holds only when a limit applies.
        if (c.maximum > 0) {
            EXPECT_LE(out.size(), c.maximum) << c.in.toStdString();
        }
    }
}

// Returns the index of the first item from start that contains, or with prefixOnly begins with,
// the text, ignoring case, Cyrillic included; -1 when no item matches.
TEST(FindInStrings, SubstringAndPrefixWithoutRegardToCase) {
    const QStringList list = {"Стартер", "Тормоза", "Фары"};
    struct Case { QString text; int start; bool prefixOnly; int found; };
    const std::vector<Case> cases = {
        {"тор", 0, true, 1},
        {"тар", 0, true, -1},
        {"тар", 0, false, 0},
        {"тор", 0, false, 1},
        {"ФАР", 0, false, 2},
        {"тар", 1, false, -1},   // starts after the hit
        {"а", 3, false, -1},     // start past the end
        {"", 0, false, -1},      // an empty text is found nowhere
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindInStrings(list, c.text, c.start, c.prefixOnly), c.found)
            << c.text.toStdString() << " from " << c.start;
}

// The callback receives the index plus one after each checked item: from 1, looking for "d", it
// checks b, c, d (2, 3, 4) and returns 3.
TEST(FindInStrings, ProgressReportsPositionAfterEachItem) {
    const QStringList list = {"a", "b", "c", "d", "e"};
    std::vector<int> positions;
    EXPECT_EQ(FindInStrings(list, "d", 1, false, [&](int p) { positions.push_back(p); }), 3);
    EXPECT_EQ(positions, (std::vector<int>{2, 3, 4}));
    positions.clear();
    EXPECT_EQ(FindInStrings(list, "zz", 0, false, [&](int p) { positions.push_back(p); }), -1);
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4, 5}));
}

// Surrounding whitespace and control characters are trimmed; true, false, 1 and 0 are read in any
// case, and anything else, such as "yes", "10" or "t rue", returns the default.
TEST(TextToBool, KnownWordsAndDefault) {
    struct Case { QString in; bool defaultValue, out; };
    const std::vector<Case> cases = {
        {" TRUE ", false, true},
        {"yes", true, true},
        {"yes", false, false},
        {"", false, false},
        {"", true, true},
        {"1", false, true},
        {"0", true, false},
        {"False", true, false},
        {"\t1\r\n", false, true},
        {QString("\x01true\x1f"), false, true},
        {"10", false, false},
        {"t rue", true, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextToBool(c.in, c.defaultValue), c.out) << c.in.toStdString();
    EXPECT_EQ(BoolToText(true), "1");
    EXPECT_EQ(BoolToText(false), "0");
}

// Text shorter than six characters comes back unchanged; otherwise the first three two-character
// pairs are reversed and anything after them dropped.
TEST(SwapRGB, SwapsFirstSixCharacters) {
    EXPECT_EQ(SwapRGB("ABCDE"), "ABCDE");
    EXPECT_EQ(SwapRGB("1A2B3C4D"), "3C2B1A");
    EXPECT_EQ(SwapRGB("FF8000"), "0080FF");
}

// "#" reads the digits in red, green, blue order; "$" and bare digits are a number with red in its
// low byte, so "$0000FF" is red. Bits above the low 24 are ignored.
TEST(TextToColor, HashDollarAndBareForms) {
    struct Case { QString in; int r, g, b; };
    const std::vector<Case> cases = {
        {"#FF0000", 255, 0, 0},
        {"$0000FF", 255, 0, 0},
        {"FF", 255, 0, 0},
        {"0000FF", 255, 0, 0},
        {"#FF8000", 255, 128, 0},
        {"$FF0000", 0, 0, 255},
        {"#123456", 0x12, 0x34, 0x56},
        {"$00563412", 0x12, 0x34, 0x56},
        {"$80000005", 5, 0, 0},      // bits above the colour are ignored
        {" #00FF00 ", 0, 255, 0},
        {"#ff8000", 255, 128, 0},
    };
    for (const Case &c : cases) {
        const QColor color = TextToColor(c.in);
        EXPECT_EQ(color, QColor(c.r, c.g, c.b)) << c.in.toStdString() << " gave " << color.name().toStdString();
    }
}

// The message quotes the input as given, including any prefix.
TEST(TextToColor, NonNumbersRaiseTheConversionError) {
    for (const QString text : {"", "#GG0000", "red", "$", "#", "$12 34"}) {
        try {
            TextToColor(text);
            ADD_FAILURE() << "no error for '" << text.toStdString() << "'";
        } catch (const ConversionError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }
}

// Accepts an optional sign before a decimal, "$" or "0x" number, with surrounding whitespace. Hex
// fills all 32 bits, so "$FFFFFFFF" is -1, while decimal outside int range is refused.
TEST(TextToInt, DecimalHexAndLimits) {
    struct Case { QString in; int out; };
    const std::vector<Case> cases = {
        {"12", 12}, {"-3", -3}, {"+7", 7}, {"$1F", 31}, {"0x1f", 31}, {"0X10", 16},
        {"-$10", -16}, {"  42", 42}, {"42 ", 42}, {"\t5", 5}, {"007", 7},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"$FFFFFFFF", -1}, {"$80000005", int(0x80000005u)},
    };
    for (const Case &c : cases) EXPECT_EQ(TextToInt(c.in), c.out) << c.in.toStdString();
}

TEST(TextToInt, RejectsWithTheReadersMessage) {
    // Among the refusals: 33-bit hex, a sign after "$", doubled signs, fractions, and digits from
    // other scripts.
    for (const QString text : {"", " ", "-", "+", "$", "0x", "12a", "1 2", "2147483648",
                               "-2147483649", "$100000000", "1.5", "--1", "$-1", "١٢"}) {
        try {
            TextToInt(text);
            ADD_FAILURE() << "no error for '" << text.toStdString() << "'";
        } catch (const ConversionError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
            // what() carries the same message in UTF-8.
            EXPECT_EQ(QString::fromUtf8(e.what()), e.message());
        }
    }
}

TEST(ConversionError, MessageCarriesTheText) {
    EXPECT_EQ(ConversionError("abc").message(), QString("'abc' is not a valid integer value"));
    EXPECT_EQ(ConversionError("Цвет").message(), QString("'Цвет' is not a valid integer value"));
}

// Includes the most negative int and negative odd numbers.
TEST(IsEven, NegativeNumbersIncluded) {
    struct Case { int n; bool even; };
    for (const Case c : std::vector<Case>{{0, true}, {-2, true}, {-3, false}, {7, false}, {8, true},
                                          {-2147483647 - 1, true}, {2147483647, false}})
        EXPECT_EQ(IsEven(c.n), c.even) << c.n;
}

}  // namespace
