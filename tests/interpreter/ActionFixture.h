#pragma once
// Windows for the action tests: structure files written as loose files into
// a temporary program folder, loaded by a real interpreter on a real form,
// with the settings store pointed at a file of the test's own.

#include "base/Cp1251.h"
#include "base/PathUtils.h"
#include "base/SettingsStore.h"
#include "interpreter/SkForm.h"
#include "interpreter/SkStract.h"
#include "support/ProcessState.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// One window and its interpreter; the interpreter is freed before the window,
// as its owner would.
struct LoadedWindow {
    std::unique_ptr<TfrmFORM> form;
    std::unique_ptr<TSkStract> sk;
    void close() {
        sk.reset();
        form.reset();
    }
};

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override { state.emplace(dir.path()); }
    void TearDown() override { state.reset(); }

    // Writes the structure file (text given in UTF-8, stored in Windows-1251).
    void writeFile(const QString &name, const char *text) { dir.write(name, Cp1251::encode(QString::fromUtf8(text))); }

    // Loads the file on a new window and activates it.
    LoadedWindow load(const QString &name, const char *text) {
        writeFile(name, text);
        LoadedWindow window;
        window.form = std::make_unique<TfrmFORM>();
        window.sk = std::make_unique<TSkStract>(window.form.get(), name);
        window.sk->LoadStructure();
        window.sk->Activate();
        return window;
    }

    TempDir dir;
    RecordingUi ui;
    std::optional<ScopedProcessState> state;
};
