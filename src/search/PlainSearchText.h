#pragma once
// The folded runs of a small book, kept as they are and searched with a
// plain substring search. A word-coded text (WordCodedText.h) pays for its
// dictionary, which on a book of some hundred kilobytes outweighs what the
// codes save: the sample manual's coded text is larger than its plain text
// and takes twice as long to build. Both answer every query alike.

#include "search/RunExtraction.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <vector>

class PlainSearchText {
public:
    // Appends the next page's runs.
    void addPage(const PageRuns &runs);
    // Frees the spare room the buffers grew with.
    void squeeze();

    // The pages, ascending, one of whose runs holds the folded query. An
    // empty query, or one holding '\n', is in no page.
    QList<int> findPages(QStringView foldedQuery) const;

    // Everything the text keeps.
    qsizetype memoryBytes() const;
    // Every page's single-byte runs, for comparisons and benchmarks.
    const QByteArray &narrow() const { return m_narrow; }

private:
    QByteArray m_narrow;  // every page's single-byte runs, in page order
    QString m_wide;       // every page's UTF-16 runs, in page order
    std::vector<quint32> m_narrowStarts;
    std::vector<quint32> m_wideStarts;
};
