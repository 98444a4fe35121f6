#pragma once
// How a control sits in its parent and whether it has a border, as structure
// files name them. Shared by the property reader and the layout, which is why
// it lives below both.

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

enum TBorderStyle { bsNone, bsSingle };
