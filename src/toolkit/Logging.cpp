#include "toolkit/Logging.h"

// Warnings and worse by default: debug and info lines only when asked for.
Q_LOGGING_CATEGORY(lcToolkit, "quire.toolkit", QtWarningMsg)
