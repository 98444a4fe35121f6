#pragma once
// Starting the program anew (Ctrl+Alt+Q in any window): the program's own
// file is started with the arguments this run got, and this run ends.

#include <functional>

void restartProgram();

// Replaces what restartProgram does (tests count the calls instead of
// ending the process); an empty function puts the real restart back.
void setProgramRestarter(std::function<void()> restarter);
