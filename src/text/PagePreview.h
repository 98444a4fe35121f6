#pragma once
// A long page is shown top first: its opening part, parsed alone, fills the
// view at once while the whole page is built in the background. The cut may
// only fall where the part before it renders exactly as the top of the whole
// page: before a block element that starts at the outermost level of the
// body, with every element that spans content closed.

#include <QStringView>

// Pages at least this long (in characters) are shown top first.
constexpr qsizetype kLongPageLength = 256 * 1024;
// The opening part is at least this long, enough for any first screen.
constexpr qsizetype kPagePreviewLength = 48 * 1024;

// Where the page can be cut at or after `from`: the index of the '<' of a
// block element's start tag, or -1 when there is no such place (the body
// stays inside one element, a comment or script is never closed, ...).
qsizetype PagePreviewEnd(QStringView html, qsizetype from);
