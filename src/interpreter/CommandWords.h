#pragma once
// Every action word registered with RegisterCommand, lower-case and sorted:
// for checking the lists of words that tools without the widget layers keep.

#include <QStringList>

QStringList registeredCommandWords();
