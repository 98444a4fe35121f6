#pragma once
// Registers every family the program builds: the views of this folder and,
// first, the controls below them. Called once at start, before the first
// structure file is loaded; calling it again does nothing.
void registerViewFamilies();
