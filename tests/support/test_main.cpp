// Test main for every suite: the platform must be chosen before any Qt
// application object exists, or test discovery aborts on a machine without
// a display.

#include "views/ViewFamilies.h"
#include "windows/PreviewWindow.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QApplication>

#include <cstdlib>

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray runtimeDir = QDir::tempPath().toUtf8() + "/quire-test-runtime";
    QDir().mkpath(QString::fromUtf8(runtimeDir));
    QFile::setPermissions(QString::fromUtf8(runtimeDir), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtimeDir);
    QApplication app(argc, argv);
    registerViewFamilies();
    registerPreviewCommand();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
