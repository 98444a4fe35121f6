#pragma once
// How a control sits in its parent and whether it has a border, and the words
// structure files name them with. Shared by the property reader, the controls
// and the layout, which is why it lives below all of them.

#include <QString>
#include <Qt>

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

enum TBorderStyle { bsNone, bsSingle };

// "left", "right", "center" in any case; anything else centres.
Qt::Alignment TextToAlignment(const QString &word);
// "top", "bottom", "left", "right", "client", "custom", "none" in any case;
// anything else gives alNone.
TAlign TextToAlign(const QString &word);
TBorderStyle BoolToBorder(bool border);
