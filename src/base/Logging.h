#pragma once
// This layer's logging category, "quire.base". Its debug and info lines show
// only when a rule turns them on, e.g.
// QT_LOGGING_RULES="quire.base.debug=true" or "quire.*.debug=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcBase)

// Qt's rules turn on one kind of line at a time, so "quire.archive.debug=true"
// alone would show the archive's details but not its milestones (info lines).
// Once this is called, a "quire." category whose debug lines are on shows its
// info lines as well; "quire.*.info=true" still shows the milestones alone.
// Programs call it once at start; calling it again does nothing.
void showQuireInfoWithDebug();
