#pragma once
// Registers every family of this folder's controls with the interpreter.
// Called once at start, before the first structure file is loaded; calling
// it again does nothing.
void registerControlFamilies();
