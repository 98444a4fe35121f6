#pragma once
// A desktop for tests: nothing opens, no wallpaper, no drive kind, and the
// default printer the test gives (none while empty).

#include "base/SystemUtils.h"

#include <optional>

class FakeSystem : public SystemLayer {
public:
    explicit FakeSystem(const QString &defaultPrinter = {}) : printer(defaultPrinter) {}
    int shellOpen(const QString &, const QString &, const QString &) override { return 1; }
    int openDocument(const QString &) override { return 1; }
    QString defaultPrinter() override { return printer; }
    bool setWallpaper(const QString &, bool) override { return false; }
    std::optional<TDriveKind> driveKind(const QString &) override { return std::nullopt; }

    QString printer;
};
