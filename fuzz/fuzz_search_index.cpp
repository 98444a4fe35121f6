// The search index, coded and plain, against the page-by-page walk. The
// input is split at zero bytes: the first piece is the query (UTF-8), the
// rest are up to four pages. A second query is cut from the index's own text, so that hits
// are common; a page is listed twice when there are three or more. Any
// difference between the answers of the walk and of either form, or between
// the coded index's two ways of answering, aborts.

#include "search/SearchIndex.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

void check(const SearchIndex &index, const SearchIndex &plain, const QList<SearchPage> &pages,
           const SearchPageLoader &load, const QString &query) {
    const QList<int> walked = findByWalk(pages, load, query);
    if (index.find(query) != walked) std::abort();
    if (plain.find(query) != walked) std::abort();
    const QString folded = FoldSearchQuery(query);
    const QList<int> found = index.codedText().findPages(folded);
    if (index.codedText().findPages(folded, 0) != found) std::abort();
    if (index.codedText().findPages(folded, SIZE_MAX) != found) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArray> pieces = input.split('\0');
    const QString query = QString::fromUtf8(pieces.first());

    QList<SearchPage> pages;
    QHash<QString, QByteArray> files;
    for (qsizetype i = 1; i < pieces.size() && i <= 4; ++i) {
        const QString name = QStringLiteral("p%1.htm").arg(i);
        pages.append({name, QString()});
        files.insert(name, pieces[i]);
    }
    if (pages.size() >= 3) pages.append(pages.first());
    const SearchPageLoader load = [&files](const QString &file) -> std::optional<QByteArray> {
        return files.value(file);
    };

    SearchIndex index, plain;
    SearchBuildOptions options;
    options.threads = 1 + int(size % 2);
    options.plainUpTo = -1;
    if (!index.build(pages, load, options) || index.isPlain()) std::abort();
    options.plainUpTo = std::numeric_limits<qsizetype>::max();
    if (!plain.build(pages, load, options) || !plain.isPlain()) std::abort();
    check(index, plain, pages, load, query);

    // A piece of a run, from where and as long as the input's length says,
    // so it may start and end inside words or on spaces.
    const WordCodedText &text = index.codedText();
    for (int page = 0; page < text.pageCount(); ++page) {
        const QStringList runs = text.runsOfPage(page);
        if (runs.isEmpty()) continue;
        const QString &run = runs.at(int(size % size_t(runs.size())));
        if (run.isEmpty()) continue;
        const qsizetype start = qsizetype(size * 7 % size_t(run.size()));
        check(index, plain, pages, load, run.mid(start, 1 + qsizetype(size % 13)));
        break;
    }
    return 0;
}
