/*
 * Holds one process-wide pointer to the installed services and falls back to a static
 * StderrUiServices while it is null. OpenFileDialog goes through whichever services are in force.
 */
#include "base/UiServices.h"

#include <cstdio>

UiServices::~UiServices() = default;

namespace {
StderrUiServices g_stderrServices;
UiServices *g_services = nullptr;
}  // namespace

UiServices &uiServices() { return g_services ? *g_services : g_stderrServices; }

UiServices *setUiServices(UiServices *services) {
    UiServices *previous = g_services;
    g_services = services;
    return previous;
}

void StderrUiServices::showMessage(const QString &text) {
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QByteArray utf8 = plain.toUtf8();
    std::fwrite(utf8.constData(), 1, utf8.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

QString StderrUiServices::openFileDialog(const QString &) { return {}; }

QString OpenFileDialog(const QString &filter) { return uiServices().openFileDialog(filter); }
