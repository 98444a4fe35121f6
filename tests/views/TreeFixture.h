#pragma once
// A program folder with an empty archive, so that structure files and tree
// descriptions written into it load as loose files; one window with its
// interpreter; messages recorded; the settings store inside the folder.
// Tree actions in these tests use "test*…", whose message shows what ran.

#include "archive/Archive.h"
#include "base/Cp1251.h"
#include "base/PathUtils.h"
#include "base/SettingsStore.h"
#include "interpreter/SkForm.h"
#include "interpreter/SkStract.h"
#include "support/ProcessState.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

// A reader's mouse and keyboard, as the window system delivers them.
inline void sendMouse(QWidget *widget, QEvent::Type type, QPoint at) {
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}
inline void mouseClick(QWidget *widget, QPoint at) {
    sendMouse(widget, QEvent::MouseButtonPress, at);
    sendMouse(widget, QEvent::MouseButtonRelease, at);
}
inline void mouseDoubleClick(QWidget *widget, QPoint at) {
    mouseClick(widget, at);
    sendMouse(widget, QEvent::MouseButtonDblClick, at);
    sendMouse(widget, QEvent::MouseButtonRelease, at);
}
inline void keyClick(QWidget *widget, int key) {
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

class TreeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        state.emplace(dir.path(), ProcessStateOptions{.archive = dir.write(QStringLiteral("interface.dat"), {})});
        ASSERT_TRUE(state->archive().isOpen()) << state->archive().lastError().toStdString();
        form = std::make_unique<TfrmFORM>();
    }
    void TearDown() override {
        sk.reset();
        form.reset();
        state.reset();
    }

    // Texts are given in UTF-8 and stored in the code page.
    void write(const QString &name, const char *text) { dir.write(name, Cp1251::encode(QString::fromUtf8(text))); }

    TSkStract *load(const char *structure) {
        write(QStringLiteral("s.txt"), structure);
        sk = std::make_unique<TSkStract>(form.get(), QStringLiteral("s.txt"));
        sk->LoadStructure();
        sk->Activate();
        form->resize(500, 400);
        form->show();
        return sk.get();
    }

    // The messages shown since the last call.
    QStringList takeMessages() {
        QStringList shown = ui.messages;
        ui.messages.clear();
        return shown;
    }

    TempDir dir;
    RecordingUi ui;
    std::optional<ScopedProcessState> state;
    std::unique_ptr<TfrmFORM> form;
    std::unique_ptr<TSkStract> sk;
};
