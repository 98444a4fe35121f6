#pragma once
// Mouse cursors: the program's own pictures (magnifiers and hands, numbers
// 140-144) and the cursor names and numbers structure files may give in a
// "cursor" key.

#include <QCursor>
#include <QString>
#include <optional>

enum CustomCursor {
    crZoom = 140,       // "ZOOM": a magnifier
    crZoomIn = 141,     // "ZOOM_IN": a magnifier with "+"
    crZoomOut = 142,    // "ZOOM_OUT": a magnifier with "-"
    crHandOpened = 143, // "HAND_OPENED": an open hand (ready to drag)
    crHandClosed = 144, // "HAND_CLOSED": a closed hand (dragging)
};

// Draws the program's own cursors once; later calls do nothing. Needs a
// running QGuiApplication. customCursor() calls it when needed.
void registerCustomCursors();

// One of the program's own cursors (140-144); the arrow for other numbers.
QCursor customCursor(int number);

// A cursor as a "cursor" key writes it: a name such as "crHandPoint" (any
// case) or its number ("-21"), or 140-144 for the program's own cursors.
// Nothing for crDefault (0) and for numbers that name no cursor: the control
// then shows what its parent shows. Text that is neither a known name nor an
// integer throws ConversionError.
std::optional<QCursor> cursorFromText(const QString &text);

// True: the hour-glass over the whole program; false: what is pending is
// handled first, then the cursor comes back. Calls pair up.
void SetBusyCursor(bool busy);
