#pragma once
// This layer's logging category, "quire.paper". Its debug and info lines show
// only when a rule turns them on, e.g.
// QT_LOGGING_RULES="quire.paper.debug=true" or "quire.*.debug=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPaper)
