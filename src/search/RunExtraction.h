#pragma once
// The text runs of one page as the full-text search compares them: each run
// folded (see FoldSearchRun) and stored behind a '\n' separator, which a
// folded run never holds. Runs whose characters all have a Windows-1251 byte
// go to the single-byte part, the rest stay UTF-16.

#include <QByteArray>
#include <QString>
#include <QStringView>

struct PageRuns {
    QByteArray narrow;  // Windows-1251, runs behind '\n'
    QString wide;       // UTF-16, runs behind '\n'
};

// The separator between runs. A folded run never holds it (line breaks
// become spaces), and a query holding it finds nothing, so no hit can
// reach from one run into the next.
constexpr char kRunBreak = '\n';

// The page's folded runs, in page order, from its bytes (charset as the page
// declares it, Windows-1251 otherwise). Windows-1251 pages, nearly every page
// of a manual, take the byte-level walk; the rest take the reference.
void ExtractPageRuns(const QByteArray &bytes, PageRuns &out);

// The definition of a page's runs: the page decoded in its charset, walked by
// TLegHtmlParser, every OnText token folded by FoldSearchRun. Slow; the
// byte-level walk must give exactly the same PageRuns.
void ExtractPageRunsReference(const QByteArray &bytes, PageRuns &out);

// The byte-level walk alone: false (out emptied) when the page is not in
// Windows-1251 or the code page's folding could not be tabulated, so that
// only the reference can read it.
bool ExtractPageRunsFast(const QByteArray &bytes, PageRuns &out);

// The text as Windows-1251 bytes appended to out, or false (out unchanged)
// when a character has no byte in the code page; NUL counts as having none,
// so a run holding it is kept wide.
bool EncodeNarrow(QStringView text, QByteArray &out);
