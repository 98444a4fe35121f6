/*
 * Turns words into codewords through the dictionary and decodes a page's stretch of the stream
 * back into runs of space-joined words.
 */
#include "search/WordCodedText.h"

#include "search/WordCodedCode.h"

QByteArray WordCodedText::codewordOf(QStringView word) const {
    const std::vector<quint32> ranks = m_dictionary.find(word, WordDictionary::Match::Equals);
    // The most frequent rank is taken when the dictionary gives several.
    return ranks.empty() ? QByteArray() : WordCode::codeword(ranks.front());
}

QStringList WordCodedText::runsOfPage(int page) const {
    QStringList runs;
    const auto *p = reinterpret_cast<const uchar *>(m_stream.constData()) + m_pageStarts[page];
    const auto *end = reinterpret_cast<const uchar *>(m_stream.constData()) + pageEnd(page);
    QString run;
    bool first = true;
    while (p < end) {
        // decode moves p past the codeword it reads.
        const quint32 rank = WordCode::decode(p);
        if (rank == WordCode::kEndOfRun) {
            // An empty run still yields one empty string here.
            runs.append(run);
            run.clear();
            first = true;
            continue;
        }
        if (!first) run += u' ';
        first = false;
        run += m_dictionary.word(rank);
    }
    return runs;
}

qsizetype WordCodedText::memoryBytes() const {
    return m_stream.capacity() + qsizetype(m_pageStarts.capacity() * sizeof(qsizetype)) +
           m_dictionary.memoryBytes();
}
