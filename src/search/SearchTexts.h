#pragma once
// The status texts the search and thesaurus windows show (and quirectl
// search prints), in one place so they stay alike.

#include <QString>

inline const QString kEnterText = QStringLiteral("Введите текст");
inline const QString kNotFound = QStringLiteral("Текст не найден");
