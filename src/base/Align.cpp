/*
 * Maps case-insensitive words from structure files to alignment and border values. Each map falls
 * back to a default for an unknown word.
 */
#include "base/Align.h"

Qt::Alignment TextToAlignment(const QString &word) {
    if (word.compare(QLatin1String("left"), Qt::CaseInsensitive) == 0) return Qt::AlignLeft;
    if (word.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0) return Qt::AlignRight;
    // "center" has no test of its own; it reaches this default along with every other word.
    return Qt::AlignHCenter;
}

TAlign TextToAlign(const QString &word) {
    static const struct {
        const char *word;
        TAlign align;
    } kWords[] = {
        {"bottom", alBottom}, {"client", alClient}, {"custom", alCustom}, {"left", alLeft},
        {"none", alNone},     {"right", alRight},   {"top", alTop},
    };
    // A linear scan over seven pairs: "Client" gives alClient, and an unlisted word falls through
    // to alNone.
    for (const auto &entry : kWords)
        if (word.compare(QLatin1String(entry.word), Qt::CaseInsensitive) == 0) return entry.align;
    return alNone;
}

TBorderStyle BoolToBorder(bool border) { return border ? bsSingle : bsNone; }
