// Test main for the suites of the core layers: no widgets, no display, no
// QApplication, only the event loop and file system of QtCore.

#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
