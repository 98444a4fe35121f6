/*
 * Returns one high-resolution QPrinter, built on the first call.
 */
#include "views/SystemPrinter.h"

#include <QPrinter>

QPrinter &SystemPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}
