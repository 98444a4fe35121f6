#pragma once
// The words of the coded search text, searched to learn which words a piece
// of a query can be. Every distinct word is kept once, by rank, in one of two
// blobs with '\n' before and after each word (a folded run never holds '\n'),
// so "ends with", "equals" and "starts with" are plain substring searches
// too. A word whose characters all have a Windows-1251 byte is kept as those
// bytes; any other word (from a run with characters outside the code page) is
// kept as UTF-16, so the same text is always the same word wherever it came
// from.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <vector>

class WordDictionary {
public:
    enum class Match { Contains, EndsWith, Equals, StartsWith };

    WordDictionary();

    // Adds the word of the next rank (ranks start at 1: 0 ends a run). A wide
    // word must hold a character the code page lacks.
    void addNarrow(QByteArrayView bytes);
    void addWide(QStringView text);
    // Frees the spare room the blobs grew with.
    void squeeze();

    // The ranks, ascending, of the words that match the token (which holds
    // no '\n'). An empty token is contained in every word, and equals only
    // the empty word.
    std::vector<quint32> find(QStringView token, Match how) const;

    quint32 wordCount() const { return m_words; }
    // The word of a rank, 1..wordCount().
    QString word(quint32 rank) const;
    qsizetype memoryBytes() const;

private:
    QByteArray m_narrow;                 // "\n" word "\n" word ... "\n"
    std::vector<qsizetype> m_narrowStarts;  // where each word begins
    std::vector<quint32> m_narrowRanks;
    QString m_wide;
    std::vector<qsizetype> m_wideStarts;
    std::vector<quint32> m_wideRanks;
    quint32 m_words = 0;
};
