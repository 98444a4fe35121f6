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
#include "support/ProcessState.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

#include <QStackedWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

// Texts in failure output as text, not as bytes.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

class LoaderFixture : public ::testing::Test {
protected:
    void SetUp() override { start({}); }
    void TearDown() override {
        interpreters.clear();
        form.reset();
        state.reset();
    }

    // Points the program's folder and the settings store at the folder,
    // opens the archive of the bytes there as the default, installs the
    // system layer when one is given, and makes the form.
    void start(const QByteArray &archive, SystemLayer *system = nullptr) {
        state.emplace(dir.path(), ProcessStateOptions{.archive = dir.write(QStringLiteral("interface.dat"), archive),
                                                      .system = system});
        ASSERT_TRUE(state->archive().isOpen()) << state->archive().lastError().toStdString();
        form = std::make_unique<TSkForm>();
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
    std::optional<ScopedProcessState> state;
    std::unique_ptr<TSkForm> form;
    std::vector<std::unique_ptr<TSkStract>> interpreters;
    bool loaded = false;
};
