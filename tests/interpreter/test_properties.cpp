// The property vocabulary: keys of a section applied to the object built
// from it, and to the window for the "form" section.

#include "base/Cp1251.h"
#include "base/TextUtils.h"
#include "controls/Placeholder.h"
#include "controls/SkButtons.h"
#include "controls/SkLabel.h"
#include "controls/SkPanels.h"
#include "interpreter/SkForm.h"
#include "interpreter/SkStract.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"
#include "toolkit/Layout.h"
#include "toolkit/SkinFrame.h"
#include "toolkit/Theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <memory>

namespace {

// Members are destroyed in reverse order, so parent goes first and stract before the form it was
// given. SetUp gives parent 400×300 bounds, which every expected geometry below is measured
// against.
struct PropertyTest : ::testing::Test {
    RecordingUi ui;
    std::unique_ptr<TSkForm> form = std::make_unique<TSkForm>();
    std::unique_ptr<TSkStract> stract = std::make_unique<TSkStract>(form.get(), QStringLiteral("props.txt"));
    std::unique_ptr<QWidget> parent = std::make_unique<QWidget>();

    void SetUp() override { Layout::setBounds(parent.get(), QRect(0, 0, 400, 300)); }

    template <class Control>
    Control *make(QWidget *container = nullptr) {
        // Controls are created as children of parent unless a container is given, and are
        // registered with Layout so that align and anchor take effect.
        auto *control = new Control(container ? container : parent.get());
        Layout::manage(control);
        return control;
    }

    // The text is the whole structure file; the section is applied to the object.
    void apply(QObject *object, const char *type, const char *text, const char *section = "obj") {
        // The UTF-8 test text is encoded to Windows-1251 bytes before parsing, the encoding the
        // parser takes.
        stract->Ini = StructureFile::parse(Cp1251::encode(QString::fromUtf8(text)));
        // The section's keys are applied to the object, and type selects which keys beyond the
        // common ones are understood.
        stract->SetProperty(object, QString::fromLatin1(section), QString::fromLatin1(type));
    }
};

// The fields are family, size, colour and style, separated by '*'. An empty field keeps the
// starting Courier 12, but any style text replaces bold, italic and underline altogether: "U"
// alone clears the starting bold, and an unknown letter clears everything. The colour is left
// invalid when none is given.
TEST(ParseFontTest, FieldsChangeOnlyWhatTheyName) {
    QFont start(QStringLiteral("Courier"), 12);
    start.setBold(true);
    const struct {
        const char *text;
        const char *family;
        int points;
        QColor colour;  // invalid: the text gives none
        bool bold, italic, underline;
    } cases[] = {
        {"Tahoma*9*#000080*bi", "Tahoma", 9, QColor(0, 0, 0x80), true, true, false},
        {"***", "Courier", 12, QColor(), true, false, false},
        {"Arial*10", "Arial", 10, QColor(), true, false, false},
        {"**#FF0000", "Courier", 12, QColor(255, 0, 0), true, false, false},
        {"***U", "Courier", 12, QColor(), false, false, true},   // a style clears what it does not name
        {"***x", "Courier", 12, QColor(), false, false, false},
        {"*14**ib*extra", "Courier", 14, QColor(), true, true, false},  // the style is all after the third '*'
    };
    for (const auto &c : cases) {
        QColor colour;
        const QFont font = TSkStract::ParseFont(start, QString::fromLatin1(c.text), &colour);
        EXPECT_EQ(font.family(), QString::fromLatin1(c.family)) << c.text;
        EXPECT_EQ(font.pointSize(), c.points) << c.text;
        EXPECT_EQ(colour, c.colour) << c.text;
        EXPECT_EQ(font.bold(), c.bold) << c.text;
        EXPECT_EQ(font.italic(), c.italic) << c.text;
        EXPECT_EQ(font.underline(), c.underline) << c.text;
    }
}

TEST(ParseFontTest, BadSizeOrColourThrows) {
    // A size that is not an integer, a colour text that is not a colour and a bad hex digit each
    // raise ConversionError.
    for (const char *text : {"Arial*ten", "Arial*10*nocolour", "**#GG0000"})
        EXPECT_THROW(TSkStract::ParseFont(QFont(), QString::fromLatin1(text)), ConversionError) << text;
}

TEST_F(PropertyTest, CommonKeysRunFromTheLastToTheFirst) {
    // "align" comes last in the file, so it is applied before the bad
    // "width" stops the section.
    auto *button = make<TSkButton>();
    Layout::setBounds(button, QRect(0, 0, 75, 25));
    EXPECT_THROW(apply(button, "button", "[obj]\nwidth=oops\nalign=left\n"), ConversionError);
    EXPECT_EQ(Layout::align(button), alLeft);

    auto *filled = make<TSkButton>();
    apply(filled, "button", "[obj]\nwidth=100\nalign=client\n");
    // Client alignment takes what the left-aligned 75-wide button leaves: x 75, width 400 − 75 =
    // 325, full height 300. The width key has no effect on it.
    EXPECT_EQ(filled->geometry(), QRect(75, 0, 325, 300));  // beside the left-aligned one
}

// The anchor fields are left, top, right and bottom, with '*' leaving a side free. Each control
// starts at 20,30, sized 75×25. Right/bottom 5 gives x 400−5−75 = 320 and y 300−5−25 = 270. All
// four at 10 gives 380×280. All free leaves a button alone, but centres a panel at (400−75)/2 =
// 162 and (300−25)/2 = 137. Top only centres a panel across.
TEST_F(PropertyTest, AnchorPlacesAndAnchors) {
    const struct {
        const char *name, *type, *anchor;
        QRect expected;
        Layout::Anchors anchors;
    } cases[] = {
        {"left top", "button", "5 5 * *", {5, 5, 75, 25}, Layout::akLeft | Layout::akTop},
        {"right bottom", "button", "* * 5 5", {320, 270, 75, 25}, Layout::akRight | Layout::akBottom},
        {"all four", "button", "10 10 10 10", {10, 10, 380, 280},
         Layout::akLeft | Layout::akTop | Layout::akRight | Layout::akBottom},
        {"all free, button: where it was, anchors as before", "button", "* * * *", {20, 30, 75, 25},
         Layout::akRight | Layout::akBottom},
        {"all free, panel: centred", "panel", "* * * *", {162, 137, 75, 25}, Layout::akRight | Layout::akBottom},
        {"top only, panel: centred across", "panel", "* 5 * *", {162, 5, 75, 25}, Layout::Anchors(Layout::akTop)},
    };
    for (const auto &c : cases) {
        QWidget *control = QString::fromLatin1(c.type) == QLatin1String("panel") ? static_cast<QWidget *>(make<TSkPanel>())
                                                                                   : make<TSkButton>();
        Layout::setBounds(control, QRect(20, 30, 75, 25));
        Layout::setAnchors(control, Layout::akRight | Layout::akBottom);
        apply(control, c.type, (QByteArray("[obj]\nanchor=") + c.anchor + "\n").constData());
        EXPECT_EQ(control->geometry(), c.expected) << c.name;
        EXPECT_EQ(Layout::anchors(control), c.anchors) << c.name;
        delete control;
    }
}

TEST_F(PropertyTest, StretchedByAnchorFollowsTheParent) {
    auto *button = make<TSkButton>();
    apply(button, "button", "[obj]\nanchor=10 10 10 10\n");
    Layout::setBounds(parent.get(), QRect(0, 0, 500, 400));
    // Anchored on all four sides, the button keeps its 10-pixel margins when parent grows: 500 −
    // 20 = 480 by 400 − 20 = 380.
    EXPECT_EQ(button->geometry(), QRect(10, 10, 480, 380));
}

TEST_F(PropertyTest, AnchorWithMissingOrBadFieldsThrows) {
    auto *button = make<TSkButton>();
    // Two fields, a double space that yields an empty field, a letter and an empty value each
    // raise ConversionError.
    for (const char *anchor : {"5 5", "5  5 * *", "a * * *", ""}) {
        EXPECT_THROW(apply(button, "button", (QByteArray("[obj]\nanchor=") + anchor + "\ncaption=x\n").constData()),
                     ConversionError)
            << anchor;
    }
}

// The second row shows a new parent panel's size of 100×50: with a container of zero size,
// percentages leave it unchanged. In the pixel row only the width changes and the height stays 50.
TEST_F(PropertyTest, ParentPanelSizesInPercent) {
    const struct {
        const char *name;
        QSize client;
        const char *text;
        QSize expected;
    } cases[] = {
        {"50 % of 199", {199, 300}, "[obj]\nwidth=50%\nheight=20\n", {50, 20}},
        {"no client size: left as it was", {0, 0}, "[obj]\nwidth=50%\nheight=50%\n", {100, 50}},
        {"pixels", {400, 300}, "[obj]\nwidth=120\n", {120, 50}},
    };
    for (const auto &c : cases) {
        QWidget container;
        container.resize(c.client);
        auto *panel = make<TParentPanel>(&container);
        apply(panel, "parent_panel", c.text);
        EXPECT_EQ(panel->size(), c.expected) << c.name;
    }
}

// "yes" is none of the recognised words, so each key falls back to its own default. Transparent is
// set false beforehand so that the default true shows the key was applied; visible_ex defaulting
// to true hides the panel.
TEST_F(PropertyTest, BooleansOtherThanTheFourWordsTakeTheDefault) {
    auto *speed = make<TSkSpeedButton>();
    auto *button = make<TSkButton>();
    auto *label = make<TSkLabel>();
    auto *panel = make<TSkPanel>();
    button->Transparent = false;
    apply(speed, "sp_button", "[obj]\ngroup=1\ndown=yes\n");
    apply(button, "button", "[obj]\ntransparent=yes\n");
    apply(label, "label", "[obj]\nurl=yes\n");
    apply(panel, "panel", "[obj]\nvisible_ex=yes\n");
    EXPECT_FALSE(speed->Down());        // default false
    EXPECT_TRUE(button->Transparent);   // default true
    EXPECT_FALSE(label->font().underline());
    EXPECT_TRUE(panel->isHidden());     // default true: toggled once
}

// visible_ex=1 hides the panel on applying and keeps the place the keys gave it. The later toggle
// shows it back at 30,40 even though its left was moved to 200 in between.
TEST_F(PropertyTest, VisibleExStartsHiddenAndShowsWhereItWas) {
    auto *panel = make<TSkPanel>();
    apply(panel, "panel", "[obj]\nleft=30\ntop=40\nvisible_ex=1\ncaption=Hello\n");
    EXPECT_TRUE(panel->isHidden());
    Layout::setLeft(panel, 200);
    panel->ToggleVisible();  // panel_show_or_hide
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->pos(), QPoint(30, 40));

    auto *shown = make<TSkPanel>();
    apply(shown, "panel", "[obj]\nvisible_ex=0\n");
    EXPECT_FALSE(shown->isHidden());
}

TEST_F(PropertyTest, SpeedButtonKeys) {
    auto *speed = make<TSkSpeedButton>();
    apply(speed, "sp_button",
          "[obj]\ncaption=Back\ngroup=2\ndown=1\naction=html_back*html_see\nhint=Go back\nmenu=nomenu\n"
          "but_next_tree=notree\n");
    EXPECT_EQ(speed->text(), QStringLiteral("Back"));
    EXPECT_EQ(speed->GroupIndex, 2);
    EXPECT_TRUE(speed->Down());
    EXPECT_TRUE(speed->StickyDown);
    EXPECT_EQ(speed->Action, QStringLiteral("html_back*html_see"));
    EXPECT_EQ(speed->toolTip(), QStringLiteral("Go back"));
    // A menu that does not exist still leaves the arrow; both lookups report.
    EXPECT_TRUE(speed->hasDropDownArrow());
    EXPECT_EQ(speed->menu(), nullptr);
    // A missing menu and a missing tree are each reported once, by name, while the arrow stays.
    EXPECT_TRUE(ui.messages.filter(QStringLiteral("nomenu")).size() == 1) << ui.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui.messages.filter(QStringLiteral("notree")).size() == 1) << ui.messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(PropertyTest, LabelKeys) {
    auto *label = make<TSkLabel>();
    apply(label, "label", "[obj]\ncaption=Contents of the manual\nfont=Arial*14*#FF0000*b\ntext_align=right\nauto_size=1\n");
    EXPECT_EQ(label->text(), QStringLiteral("Contents of the manual"));
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(label->alignment() & Qt::AlignRight);
    // auto_size makes the label's size equal its sizeHint for the final caption and font.
    EXPECT_EQ(label->size(), label->sizeHint());  // fitted to the caption it ended up with
}

TEST_F(PropertyTest, FontOfAKeyOutlivesALaterTheme) {
    // Another window loading its theme replaces the application's sheet.
    const QString sheet = QStringLiteral("QLabel { background: transparent; }");
    // The sheet is changed after the font key is applied, and the font is read before the sheet is
    // cleared. Clearing it keeps the change from reaching later tests.
    qApp->setStyleSheet(sheet);
    auto *label = make<TSkLabel>();
    label->show();
    apply(label, "label", "[obj]\nfont=Arial*24**b\n");
    qApp->setStyleSheet(sheet + QStringLiteral(" QPushButton { border: none; }"));
    const QFont after = label->font();
    qApp->setStyleSheet(QString());
    EXPECT_EQ(after.pointSize(), 24);
    EXPECT_TRUE(after.bold());
}

TEST_F(PropertyTest, PanelConstraintsAndCursor) {
    auto *panel = make<TSkPanel>();
    Layout::setBounds(panel, QRect(0, 0, 200, 100));
    apply(panel, "panel", "[obj]\nmax_width=150\nmin_height=120\ncursor=crHandPoint\n");
    // max_width shrinks 200 to 150 and min_height raises 100 to 120. crHandPoint maps to Qt's
    // pointing-hand cursor, and an unknown cursor name raises ConversionError.
    EXPECT_EQ(panel->size(), QSize(150, 120));
    EXPECT_EQ(panel->cursor().shape(), Qt::PointingHandCursor);

    EXPECT_THROW(apply(panel, "panel", "[obj]\ncursor=crBogus\n"), ConversionError);
}

TEST_F(PropertyTest, UnknownTypeAppliesCommonKeysThenSaysSo) {
    auto *button = make<TSkButton>();
    apply(button, "Gadget", "[obj]\nleft=7\ncaption=never\n");
    EXPECT_EQ(button->x(), 7);
    EXPECT_TRUE(button->text().isEmpty());
    ASSERT_EQ(ui.messages.size(), 1);
    // The common key left is applied, but caption, a type-specific key, is not. The report shows
    // the type in lower case.
    EXPECT_EQ(ui.messages.first(), QStringLiteral("SetProperty. Объект obj имеет неизвестный тип gadget"));
}

TEST_F(PropertyTest, PlaceholderTakesAnchorAndHintOnly) {
    auto *stand = new TSkPlaceholder(QStringLiteral("list_img"), parent.get());
    Layout::manage(stand);
    stand->resize(100, 60);
    apply(stand, "list_img", "[obj]\nanchor=* * 10 20\nhint=The table\nload=tables\\a.txt\n");
    // Only anchor and hint are taken, with no report for the load key. The right/bottom anchor
    // gives x 400−10−100 = 290 and y 300−20−60 = 220.
    EXPECT_EQ(stand->geometry(), QRect(290, 220, 100, 60));
    EXPECT_EQ(stand->toolTip(), QStringLiteral("The table"));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(PropertyTest, SectionWithoutKeysDoesNothing) {
    auto *button = make<TSkButton>();
    Layout::setAnchors(button, Layout::akRight);
    // The file has no [obj] section, so nothing is applied, not even the unknown-type report, and
    // the earlier anchors stay.
    apply(button, "bogus", "[other]\ncaption=x\n");
    EXPECT_TRUE(ui.messages.isEmpty());  // not even the unknown type
    EXPECT_EQ(Layout::anchors(button), Layout::Anchors(Layout::akRight));
}

TEST_F(PropertyTest, SameSkinFileLinksOnlyTheFirstButton) {
    TempDir dir;
    const QString skin = dir.write(QStringLiteral("blue.qss"), "QPushButton { color: #123456; }");
    auto *first = make<TSkButton>();
    auto *second = make<TSkButton>();
    const QByteArray text = "[obj]\nskin=ButtonPrint*" + skin.toUtf8() + "\n";
    apply(first, "button", text.constData());
    apply(second, "button", text.constData());
    EXPECT_EQ(themeObject(first), QStringLiteral("ButtonPrint"));
    EXPECT_EQ(themeObject(second), QStringLiteral("ButtonPrint"));
    EXPECT_TRUE(first->styleSheet().contains(QStringLiteral("#123456")));
    // Both buttons get the same theme object name, but only the first carries the sheet read from
    // the file.
    EXPECT_TRUE(second->styleSheet().isEmpty());
}

TEST_F(PropertyTest, FormDialogSwitchesEscCloseUnlessALaterKeyDoesNot) {
    const struct {
        const char *text;
        bool escClose;
    } cases[] = {
        {"[form]\ndialog=1\n", true},
        {"[form]\ndialog=1\nesc_close=0\n", false},
        {"[form]\nesc_close=0\ndialog=1\n", true},
        {"[form]\ndialog=0\n", false},
    };
    for (const auto &c : cases) {
        // EscClose is reset before each row, so only the section decides it. Of dialog and
        // esc_close, whichever comes later in the section decides.
        form->EscClose = false;
        apply(form.get(), "form", c.text, "form");
        EXPECT_EQ(form->EscClose, c.escClose) << c.text;
    }
}

TEST_F(PropertyTest, FormHideCaptionOnlyHides) {
    apply(form.get(), "form", "[form]\nhide_caption=0\n", "form");
    EXPECT_FALSE(form->SkinForm->isHidden());
    apply(form.get(), "form", "[form]\nhide_caption=yes\n", "form");  // the default is true
    EXPECT_TRUE(form->SkinForm->isHidden());
    apply(form.get(), "form", "[form]\nhide_caption=0\n", "form");
    // Once hidden, the caption bar is not shown again by hide_caption=0.
    EXPECT_TRUE(form->SkinForm->isHidden());
}

TEST_F(PropertyTest, FormKeys) {
    apply(form.get(), "form",
          "[form]\ncaption=Manual\nmin_width=300\nmin_height=200\nbut_max=bmax*bnorm\nreg_dat=\\Software\\Manual\n"
          "save_pos=1\nmoving=1\naction=html_load*a.htm\nwidth=640\nheight=480\n",
          "form");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Manual"));
    EXPECT_EQ(form->minimumSize(), QSize(300, 200));
    // but_max splits at '*' into the show and hide lists, each written with a trailing ';'.
    EXPECT_EQ(form->MaxShowButtons, QStringLiteral("bmax;"));
    EXPECT_EQ(form->MaxHideButtons, QStringLiteral("bnorm;"));
    EXPECT_EQ(stract->RegPath, QStringLiteral("\\Software\\Manual"));
    EXPECT_TRUE(stract->SavePos);
    EXPECT_TRUE(form->Moving);
    EXPECT_EQ(form->StartAction, QStringLiteral("html_load*a.htm"));
    EXPECT_EQ(form->size(), QSize(640, 480));
    stract->SavePos = false;  // nothing to store when the test ends
}

}  // namespace

namespace {

// A form asking for a window of millions of pixels gets one no larger than
// four screens: a window of 16,777,215 pixels paints nothing at all.
TEST_F(PropertyTest, AFormIsNoLargerThanFourScreens) {
    // The limit is four times the primary screen's available size, checked separately for width,
    // height and both minimums.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    apply(form.get(), "form",
          "[obj]\ntype=form\nwidth=99999999\nheight=99999999\nmin_width=99999999\nmin_height=99999999\n");
    EXPECT_LE(form->width(), 4 * screen.width());
    EXPECT_LE(form->height(), 4 * screen.height());
    EXPECT_LE(form->minimumWidth(), 4 * screen.width());
    EXPECT_LE(form->minimumHeight(), 4 * screen.height());
    // A size within the limit is kept as asked.
    apply(form.get(), "form", "[obj]\ntype=form\nmin_width=0\nmin_height=0\nwidth=640\nheight=480\n");
    EXPECT_EQ(form->size(), QSize(640, 480));
}

}  // namespace
