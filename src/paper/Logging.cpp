#include "paper/Logging.h"

// Warnings and worse by default: debug and info lines only when asked for.
Q_LOGGING_CATEGORY(lcPaper, "quire.paper", QtWarningMsg)
