#pragma once
// A test suite that runs the viewer on the bundled sample manual with a
// script and reads back its state dumps. The sample is packed once per suite:
// it does not change under the tests.

#include "integration/ViewerRun.h"

#include <gtest/gtest.h>

class SampleManualTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        packDir = new TempDir;
        archive = packSampleManual(*packDir);
    }
    static void TearDownTestSuite() {
        delete packDir;
        packDir = nullptr;
    }
    void SetUp() override {
        ASSERT_FALSE(archive.isEmpty()) << "quirectl could not pack the sample manual";
        settings = dir.path() + QStringLiteral("settings.ini");
    }

    // Runs the script (DUMPn stands for the n-th dump file); returns the dumps.
    QList<QJsonObject> run(const QString &script, int dumps) {
        QString text = script;
        for (int i = dumps; i >= 1; --i) text.replace(QStringLiteral("DUMP%1").arg(i), dumpFile(i));
        result = runViewer(dir, archive, text, settings, timeoutMs);
        QList<QJsonObject> read;
        for (int i = 1; i <= dumps; ++i) read.append(readDump(dumpFile(i)));
        return read;
    }
    QString dumpFile(int i) const { return dir.path() + QStringLiteral("dump%1.json").arg(i); }

    static QJsonObject object(const QJsonObject &dump, const QString &file, const QString &name) {
        return objectOf(interpreterOf(dump, file), name);
    }

    // A page name as the manual writes it: "\" separators, any case. The view
    // may keep the name resolved against the program's folder; what counts
    // is the manual's own part of it at the end.
    static QString pageName(QString name) { return name.replace(u'/', u'\\').toLower(); }
    static bool isPage(const QString &shown, const QString &page) {
        const QString tail = pageName(page);
        const QString name = pageName(shown);
        return name == tail || name.endsWith(u'\\' + tail);
    }

    static inline TempDir *packDir = nullptr;
    static inline QString archive;
    // How long a run may take before the viewer is stopped.
    int timeoutMs = 30000;
    TempDir dir;
    QString settings;
    ViewerResult result;
};
