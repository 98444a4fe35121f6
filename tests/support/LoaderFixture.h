#pragma once
// A program folder with an empty archive beside it, so that structure files
// written into the folder load as loose files; a form to build on; the
// messages shown, recorded; the settings store kept inside the folder.

#include "archive/Archive.h"
#include "base/Cp1251.h"
#include "base/PathUtils.h"
#include "base/SettingsStore.h"
#include "interpreter/SkForm.h"
#include "interpreter/SkStract.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

#include <QStackedWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

// Texts in failure output as text, not as bytes.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

class LoaderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetExeDirOverride(dir.path());
        SettingsStore::setFileName(dir.path() + QStringLiteral("settings.ini"));
        ASSERT_TRUE(OpenArchive(dir.write(QStringLiteral("interface.dat"), {})));
        form = std::make_unique<TSkForm>();
    }
    void TearDown() override {
        interpreters.clear();
        form.reset();
        CloseArchive();
        SettingsStore::setFileName({});
        SetExeDirOverride({});
    }

    // Writes the structure file (UTF-8 text, stored in the code page) and
    // loads it with a new interpreter on the form.
    TSkStract *load(const QString &file, const char *text) {
        dir.write(file, Cp1251::encode(QString::fromUtf8(text)));
        interpreters.push_back(std::make_unique<TSkStract>(form.get(), file));
        loaded = interpreters.back()->LoadStructure();
        return interpreters.back().get();
    }
    TSkStract *load(const char *text) { return load(QStringLiteral("s.txt"), text); }

    static QStringList builtNames(const TSkStract *stract) {
        QStringList names;
        for (const QPointer<QObject> &object : stract->Objects)
            if (object) names << object->objectName();
        return names;
    }
    QWidget *page(const TSkStract *stract) const { return form->page(stract->PageIndex); }

    TempDir dir;
    RecordingUi ui;
    std::unique_ptr<TSkForm> form;
    std::vector<std::unique_ptr<TSkStract>> interpreters;
    bool loaded = false;
};
