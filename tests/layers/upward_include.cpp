// Compiled as a file of the controls layer: the views layer lies above it,
// so this include must not be found.
#include "views/SkHtml.h"
