#include "base/Logging.h"

#include <cstring>

// Warnings and worse by default: debug and info lines only when asked for.
Q_LOGGING_CATEGORY(lcBase, "quire.base", QtWarningMsg)

namespace {

QLoggingCategory::CategoryFilter s_previousFilter = nullptr;

// Runs whenever the rules are applied to a category (at its creation and on
// every change of the rules), after the filter that was there before.
void infoWithDebug(QLoggingCategory *category) {
    if (s_previousFilter) s_previousFilter(category);
    if (std::strncmp(category->categoryName(), "quire.", 6) == 0 && category->isDebugEnabled())
        category->setEnabled(QtInfoMsg, true);
}

}  // namespace

void showQuireInfoWithDebug() {
    static const bool installed = [] {
        s_previousFilter = QLoggingCategory::installFilter(infoWithDebug);
        return true;
    }();
    (void)installed;
}
