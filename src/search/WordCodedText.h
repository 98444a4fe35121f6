#pragma once
// The folded runs of every page, kept small and searched as they are.
//
// Every folded run is a sequence of words joined by single spaces (" ab cd "
// is the words "", "ab", "cd", ""; an empty run is one empty word; a tab is
// part of a word). Each distinct word has a rank by frequency, and the text
// is one stream of the ranks' codewords (see WordCodedCode.h), each run
// closed by the end-of-run codeword; a page is a contiguous range of the
// stream. A query is answered from the dictionary and the stream without
// turning the stream back into text.
//
// A query q (folded, without '\n') split on ' ' into t0..tk is in a run when
//   k == 0: one of the run's words contains t0;
//   k >= 1: the run has consecutive words w0..wk with w0 ending with t0,
//           wi == ti for 0 < i < k, and wk starting with tk.
// which is exactly "the run contains q" for runs without double spaces.

#include "search/WordCodedDictionary.h"
#include "search/WordCodedTails.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QStringView>

#include <vector>

class WordCodedText {
public:
    // Up to this many candidate codewords are looked for in one pass over
    // their tails (see WordCodedTails.h); more in one decoding pass.
    static constexpr size_t kSearchedCodewords = CodewordTails::kMostTails;

    // The pages, ascending, one of whose runs holds the folded query. An
    // empty query, or one holding '\n', is in no page. searchedCodewords
    // only moves the choice between the two ways (the answer is the same).
    QList<int> findPages(QStringView foldedQuery, size_t searchedCodewords = kSearchedCodewords) const;

    int pageCount() const { return int(m_pageStarts.size()); }
    // The code stream, for comparisons and benchmarks.
    const QByteArray &stream() const { return m_stream; }
    // The codeword of a word, or empty when no page holds the word.
    QByteArray codewordOf(QStringView word) const;
    // A page's runs back as folded text: its single-byte runs first, then
    // those with characters outside the code page, each in page order.
    QStringList runsOfPage(int page) const;
    const WordDictionary &dictionary() const { return m_dictionary; }
    // Everything the coded text keeps.
    qsizetype memoryBytes() const;

private:
    friend class WordCodedBuilder;

    qsizetype pageEnd(qsizetype page) const {
        return page + 1 < qsizetype(m_pageStarts.size()) ? m_pageStarts[page + 1] : m_stream.size();
    }

    QByteArray m_stream;
    std::vector<qsizetype> m_pageStarts;
    WordDictionary m_dictionary;
};
