#pragma once
// A byte search for the coded text and its dictionary: the C library's
// memmem where it has one (it is much faster than a generic search on
// short needles), a Boyer-Moore-Horspool search elsewhere.

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <functional>

// The first place in [from, end) where needle starts, or nullptr.
inline const char *findBytes(const char *from, const char *end, const char *needle, qsizetype size) {
#if defined(__GLIBC__) || defined(__APPLE__) || defined(__FreeBSD__)
    return static_cast<const char *>(memmem(from, size_t(end - from), needle, size_t(size)));
#else
    const char *hit = std::search(from, end, std::boyer_moore_horspool_searcher(needle, needle + size));
    return hit == end && size > 0 ? nullptr : hit;
#endif
}
