// Compiled as a file of the controls layer: the interpreter and the toolkit
// lie below it, so these includes are found.
#include "interpreter/SkStract.h"
#include "toolkit/Layout.h"
