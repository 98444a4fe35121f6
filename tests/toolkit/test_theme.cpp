/*
 * Checks that ThemeEngine reads a .theme style sheet from the program archive, matching the path
 * without regard to case. It copies the pictures the sheet names out to files and applies the
 * result as the application style sheet, while a failed load clears that sheet. setThemeObject
 * tags a widget with an object name; when the sheet in force has no rule for that name, the widget
 * is styled as "default", and this is decided again on every theme change. ThemeLink loads a sheet
 * from disk and keeps its last good sheet when a later load fails. TSkSkin holds one link per file
 * name.
 */
#include "toolkit/Theme.h"

#include "archive/ArchiveWriter.h"
#include "support/ProcessState.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>

#include <optional>

namespace {

// A real picture, so the style that draws with it has nothing to complain about.
const QByteArray kPicture = [] {
    // Encodes a 2 x 2 PNG into memory once, when the static is initialised.
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}();

// The rules select buttons by their themeObject property, and the ButtonMenu rule names a picture
// by a path relative to the theme's folder.
const QByteArray kLightTheme =
    "QPushButton[themeObject=\"default\"] { color: #ff0000; }\n"
    "QPushButton[themeObject=\"ButtonMenu\"] { color: #00ff00; "
    "background-image: url(img/back.png); }\n";
// Single-quoted selectors are used here. This theme has a rule for Missing but none for
// ButtonMenu, which the later object test relies on.
const QByteArray kOtherTheme =
    "QPushButton[themeObject='default'] { color: #0000ff; }\n"
    "QPushButton[themeObject='Missing'] { color: #ffff00; }\n";

// An archive with two themes, a picture and a damaged theme, opened for
// the test and closed after it; the theme in force is dropped again.
class ThemeArchive : public ::testing::Test {
protected:
    void SetUp() override {
        // broken.theme holds four bytes that do not form a usable sheet, so loading it fails.
        const QByteArray bytes = ArchiveWriter::build({
            {"themes\\light.theme", kLightTheme, 1},
            {"themes\\img\\back.png", kPicture, 0},
            {"other.theme", kOtherTheme, 0},
            {"broken.theme", QByteArray("\x00\x01\xff{", 4), 0},
        });
        ASSERT_FALSE(bytes.isEmpty());
        // The archive is written into the temporary folder and handed to the process state, which
        // opens it for the whole test.
        state.emplace(dir.path(), ProcessStateOptions{.archive = dir.write(QStringLiteral("interface.dat"), bytes)});
        ASSERT_TRUE(state->archive().isOpen()) << state->archive().lastError().toStdString();
    }
    void TearDown() override {
        // The theme in force lives on the application and on ThemeEngine, not on this engine
        // object. It is cleared while the archive is still open, so it cannot leak into the next
        // test.
        ThemeEngine().setThemeFile(QString());
        state.reset();
    }
    TempDir dir;
    RecordingUi ui;
    std::optional<ScopedProcessState> state;
};

TEST_F(ThemeArchive, EngineLoadsTheThemeFromTheArchiveWithItsPictures) {
    ThemeEngine engine;
    // The name asked for differs in case from the archive entry "themes\\light.theme", yet it
    // loads, and currentTheme reports it exactly as it was asked for.
    engine.setThemeFile(QStringLiteral("Themes\\Light.theme"));
    EXPECT_EQ(ThemeEngine::currentTheme(), QStringLiteral("Themes\\Light.theme"));
    const QString sheet = qApp->styleSheet();
    EXPECT_TRUE(sheet.contains(QStringLiteral("ButtonMenu")));

    // The picture is read through the archive into a file the sheet names.
    const QRegularExpressionMatch url = QRegularExpression(QStringLiteral(R"re(url\("([^"]+)"\))re")).match(sheet);
    ASSERT_TRUE(url.hasMatch()) << sheet.toStdString();
    QFile picture(url.captured(1));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    EXPECT_EQ(picture.readAll(), kPicture);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(ThemeArchive, AFailedLoadDropsTheCurrentTheme) {
    // A missing theme, a damaged theme and an empty name each clear the sheet and currentTheme.
    // themeFile still reports the name that was asked for, and no message is shown.
    for (const char *bad : {"missing.theme", "broken.theme", ""}) {
        SCOPED_TRACE(bad);
        ThemeEngine engine;
        engine.setThemeFile(QStringLiteral("other.theme"));
        ASSERT_FALSE(qApp->styleSheet().isEmpty());
        engine.setThemeFile(QString::fromLatin1(bad));
        EXPECT_TRUE(qApp->styleSheet().isEmpty());
        EXPECT_TRUE(ThemeEngine::currentTheme().isEmpty());
        EXPECT_EQ(engine.themeFile(), QString::fromLatin1(bad));
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('|').toStdString();
}

TEST_F(ThemeArchive, AnObjectTheThemeLacksDrawsWithDefault) {
    QPushButton named, unknown, cased;
    ThemeEngine engine;
    engine.setThemeFile(QStringLiteral("themes\\light.theme"));
    setThemeObject(&named, QStringLiteral("ButtonMenu"));
    setThemeObject(&unknown, QStringLiteral("Missing"));
    setThemeObject(&cased, QStringLiteral("buttonmenu"));

    // themeObject returns the name that was set, while the property holds the name the widget is
    // styled under; the two differ when the theme lacks a rule or spells the name differently.
    struct Case {
        QPushButton *button;
        const char *requested, *styledAs;
        QColor text;
    } cases[] = {
        {&named, "ButtonMenu", "ButtonMenu", QColor(0, 255, 0)},
        {&unknown, "Missing", "default", QColor(255, 0, 0)},
        // Names are compared without regard to case, as everywhere in a manual.
        {&cased, "buttonmenu", "ButtonMenu", QColor(0, 255, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.requested);
        EXPECT_EQ(themeObject(c.button), QString::fromLatin1(c.requested));
        EXPECT_EQ(c.button->property("themeObject").toString(), QString::fromLatin1(c.styledAs));
        EXPECT_EQ(c.button->palette().color(QPalette::ButtonText), c.text);
    }

    // A theme that has the object makes the widget draw with it after all.
    engine.setThemeFile(QStringLiteral("other.theme"));
    EXPECT_EQ(unknown.property("themeObject").toString(), QStringLiteral("Missing"));
    EXPECT_EQ(unknown.palette().color(QPalette::ButtonText), QColor(255, 255, 0));
    EXPECT_EQ(named.property("themeObject").toString(), QStringLiteral("default"));
    EXPECT_EQ(themeObject(&named), QStringLiteral("ButtonMenu"));
}

TEST(ThemeLinkFile, LoadsFromDiskAndKeepsItsThemeOnFailure) {
    TempDir dir;
    // The url uses a backslash and is relative to the theme's folder; the loaded sheet must name
    // the absolute path under skins.
    const QString good = dir.write(QStringLiteral("skins/Good.theme"),
                                   "QLabel { background-image: url(img\\bar.png); }");
    dir.write(QStringLiteral("skins/img/bar.png"), kPicture);
    const QString second = dir.write(QStringLiteral("skins/Second.theme"), "QFrame { color: red; }");
    const QString damaged = dir.write(QStringLiteral("skins/bad.theme"), "no rules at all");
    // The temporary folder serves as the program's folder, so relative theme paths below are
    // resolved against it.
    const ScopedProcessState state(dir.path());

    struct Case {
        const char *what;
        QString second;    // loaded after the good theme
        bool loads;        // false: the good theme's sheet is still held
    } cases[] = {
        {"absolute", second, true},
        {"relative to the program's folder, any case", QStringLiteral("SKINS\\second.theme"), true},
        {"absolute and missing", dir.path() + QStringLiteral("skins/none.theme"), false},
        {"relative and missing", QStringLiteral("skins\\none.theme"), false},
        {"damaged", damaged, false},
    };
    // Each case starts from a new link that has loaded the good theme, then requests the second
    // file.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ThemeLink link;
        link.setThemeFile(good);
        ASSERT_TRUE(link.hasTheme());
        const QString loaded = link.styleSheet();
        EXPECT_TRUE(loaded.contains(dir.path() + QStringLiteral("skins/img/bar.png"))) << loaded.toStdString();
        link.setThemeFile(c.second);
        EXPECT_EQ(link.themeFile(), c.second);  // kept for the engine even when nothing loaded
        // After a failed load the link still returns the good theme's sheet unchanged.
        EXPECT_EQ(link.styleSheet(), c.loads ? QStringLiteral("QFrame { color: red; }") : loaded);
    }

    // A link whose first load fails has no theme at all.
    ThemeLink fresh;
    fresh.setThemeFile(QStringLiteral("skins\\none.theme"));
    EXPECT_FALSE(fresh.hasTheme());
}

// RegisterSkin returns true only for a file name not seen before. Names are compared without the
// folder and without regard to case, and an empty path is never added.
TEST(SkinRegistry, OneEntryPerFileName) {
    TSkSkin skins;
    struct Step {
        const char *path;
        bool added;
    } steps[] = {
        {"", false},
        {"C:\\book\\skins\\Blue.theme", true},
        {"skins\\blue.THEME", false},      // same file name, other folder and case
        {"/elsewhere/BLUE.theme", false},
        {"red.theme", true},
        {"red.theme", false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.path);
        EXPECT_EQ(skins.RegisterSkin(QString::fromLatin1(step.path)), step.added);
    }
    EXPECT_EQ(skins.count(), 2);
    // FindLink also matches by file name alone and returns the link registered first, which still
    // holds that first full path.
    ThemeLink *blue = skins.FindLink(QStringLiteral("other\\folder\\bLuE.theme"));
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->themeFile(), QStringLiteral("C:\\book\\skins\\Blue.theme"));
    EXPECT_FALSE(blue->hasTheme());  // registered even though no file loaded
    EXPECT_NE(skins.FindLink(QStringLiteral("RED.theme")), blue);
    EXPECT_EQ(skins.FindLink(QStringLiteral("green.theme")), nullptr);
    // A new registry starts empty, so the registered names belong to each TSkSkin object.
    EXPECT_EQ(TSkSkin().FindLink(QStringLiteral("red.theme")), nullptr);
}

}  // namespace
