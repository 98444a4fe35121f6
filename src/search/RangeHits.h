#pragma once
// Which ranges of a text a substring search hits, each once: the words of
// the coded text's dictionary, the pages of a plain text. The text is cut
// into consecutive ranges by ascending starts; a range runs to the next
// start, the last one to the end, and a place belongs to the last range
// starting at or before it (so empty ranges are never hit).

#include <QtGlobal>

#include <algorithm>

// find(from) gives the first place at or after from where the looked-for
// text stands, or -1 (from may be the end of the text). hit(range) is called
// for the range holding each place found, in ascending order, and the
// search goes on from the next range's start.
template <typename Starts, typename Find, typename Hit>
void forEachRangeHit(const Starts &starts, const Find &find, const Hit &hit) {
    const qsizetype count = qsizetype(starts.size());
    if (count == 0) return;
    qsizetype range = 0;
    for (qsizetype from = qsizetype(starts[0]);;) {
        const qsizetype at = find(from);
        if (at < 0) return;
        // Hits come in order and are often close: a few steps before a search.
        for (int step = 0; step < 8 && range + 1 < count && qsizetype(starts[range + 1]) <= at; ++step) ++range;
        if (range + 1 < count && qsizetype(starts[range + 1]) <= at)
            range = (std::upper_bound(starts.begin() + range, starts.end(), at,
                                      [](qsizetype place, auto start) { return place < qsizetype(start); }) -
                     starts.begin()) - 1;
        hit(range);
        if (range + 1 >= count) return;
        from = qsizetype(starts[range + 1]);
    }
}
