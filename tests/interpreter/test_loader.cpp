// Loading structure files: the build order, pages, the errors that stop a
// loading and the ones that only report, the splash window and destruction.

#include "support/LoaderFixture.h"

#include "controls/SkButtons.h"
#include "controls/SkPanels.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProgressBar>

namespace {

using Loader = LoaderFixture;

// One row of the build-order table: what is printed on failure, the whole structure file, the
// expected names in build order, and child–parent pairs where an empty parent stands for the
// interpreter's page.
struct OrderCase {
    const char *what;
    const char *file;
    QStringList order;                        // names of Objects in build order
    QList<QPair<QString, QString>> parents;   // child, parent ("" = the page)
};

// In the first row pm is listed after html_see but is built first, because pop-up menus come
// before any page object. After them, tools is followed at once by both its buttons (but_find,
// then but_back) before the loader moves on to tree, so each container is finished depth first.
TEST_F(Loader, BuildsPopMenusFirstThenEachContainerWithItsChildrenDepthFirst) {
    const QList<OrderCase> cases = {
        {"form, pop-up menu, containers followed by their children",
         "[main]\ntype=form\n[tools]\ntype=panel\nalign=top\nheight=40\n"
         "[but_find]\ntype=sp_button\nmaster=tools\naction=go_find\n"
         "[tree]\ntype=tree\nalign=left\n[html_see]\ntype=html\nmaster=main\nalign=client\n"
         "[pm]\ntype=pop_menu\ncaption=Back\naction=html_back*html_see\n"
         "[but_back]\ntype=sp_button\nmaster=tools\n",
         {"pm", "tools", "but_find", "but_back", "tree", "html_see"},
         {{"but_find", "tools"}, {"but_back", "tools"}, {"tree", ""}, {"html_see", ""}}},
        {"a child listed before its container",
         "[main]\ntype=form\n[c]\ntype=label\nmaster=p\n[p]\ntype=panel\n",
         {"p", "c"}, {{"c", "p"}, {"p", ""}}},
        {"the form named in another letter case is the page",
         "[main]\ntype=form\n[b]\ntype=button\nmaster=MAIN\n[p]\ntype=panel\nmaster=Main\n",
         {"b", "p"}, {{"b", ""}, {"p", ""}}},
        {"depth first, then the next top-level line in file order",
         "[main]\ntype=form\n[x]\ntype=label\nmaster=a\n[a]\ntype=panel\n[b]\ntype=panel\nmaster=a\n"
         "[top1]\ntype=button\n[c]\ntype=label\nmaster=b\n[d]\ntype=label\nmaster=a\n[top2]\ntype=button\n",
         {"a", "x", "b", "c", "d", "top1", "top2"},
         {{"x", "a"}, {"b", "a"}, {"c", "b"}, {"d", "a"}, {"top1", ""}, {"top2", ""}}},
        {"two top panels in file order",
         "[main]\ntype=form\n[first]\ntype=panel\nalign=top\n[second]\ntype=panel\nalign=top\n",
         {"first", "second"}, {}},
        {"parent panel and flash hold children",
         "[main]\ntype=form\n[pp]\ntype=parent_panel\n[f]\ntype=flash\nmaster=pp\n[in]\ntype=label\nmaster=F\n",
         {"pp", "f", "in"}, {{"f", "pp"}, {"in", "f"}}},
        {"type words in any case; none and hot keys build nothing",
         "[main]\ntype=form\n[b]\ntype=Button\n[n]\ntype=none\n[hk]\ntype=hot_key\nfind=Ctrl+F*go_find\n",
         {"b"}, {{"b", ""}}},
    };
    // Each row gets a fresh interpreter and form. Otherwise page indexes, name clashes and reports
    // from one row would carry into the next.
    for (const OrderCase &c : cases) {
        TSkStract *s = load(c.file);
        EXPECT_TRUE(loaded) << c.what;
        EXPECT_EQ(builtNames(s), c.order) << c.what;
        for (const auto &[child, parent] : c.parents) {
            QObject *object = s->GetControl(child);
            ASSERT_NE(object, nullptr) << c.what << ": " << child.toStdString();
            // An empty parent resolves to page(s). Otherwise the parent is looked up by name and
            // cast to QWidget, so a parent that is not a widget would compare as null.
            QWidget *expected = parent.isEmpty() ? page(s) : qobject_cast<QWidget *>(s->GetControl(parent));
            EXPECT_EQ(object->parent(), expected) << c.what << ": " << child.toStdString();
        }
        // A row passes only if loading produced no report at all; the joined errors are printed
        // when one appears.
        EXPECT_TRUE(ui.errors.isEmpty()) << c.what << ": " << ui.errors.join(" | ").toStdString();
        // The interpreters are destroyed before the form is replaced, since each was built on
        // form.get() and still refers to it until it is gone.
        interpreters.clear();
        form = std::make_unique<TSkForm>();
    }
}

// A scroll box does not take its children directly: the child's QObject parent is the box's
// contents widget.
TEST_F(Loader, ScrollBoxChildrenGoIntoItsContents) {
    TSkStract *s = load("[main]\ntype=form\n[box]\ntype=scroll_box\n[inner]\ntype=label\nmaster=box\n");
    TSkScrollBox *box = s->Get<TSkScrollBox>(QStringLiteral("box"));
    ASSERT_NE(box, nullptr);
    QObject *inner = s->GetControl(QStringLiteral("inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->parent(), box->contents());
}

// Three files loaded onto one form get page indexes 0, 1 and 2 in load order, and the pages for
// indexes 1 and 2 are named p1 and p2. Each file names its form section differently, which has no
// effect on the page it gets.
TEST_F(Loader, EachInterpreterOnOneFormGetsAPageOfItsOwn) {
    TSkStract *first = load(QStringLiteral("a.txt"), "[main]\ntype=form\n[x]\ntype=button\n");
    TSkStract *second = load(QStringLiteral("b.txt"), "[w]\ntype=form\n[x]\ntype=button\n");
    TSkStract *third = load(QStringLiteral("c.txt"), "[w]\ntype=form\n");
    EXPECT_EQ(first->PageIndex, 0);
    EXPECT_EQ(second->PageIndex, 1);
    EXPECT_EQ(third->PageIndex, 2);
    EXPECT_EQ(page(second)->objectName(), QStringLiteral("p1"));
    EXPECT_EQ(page(third)->objectName(), QStringLiteral("p2"));
    // The same name on two pages is no clash.
    EXPECT_EQ(second->GetControl(QStringLiteral("x"))->parent(), page(second));
    EXPECT_TRUE(ui.errors.isEmpty()) << ui.errors.join(" | ").toStdString();
    // A file with only its form section builds an empty page.
    EXPECT_TRUE(third->Objects.isEmpty());
}

// Black written without '#' leaves the page unfilled, as does an empty colour; only a non-black
// colour turns on autoFillBackground and sets the Window role.
TEST_F(Loader, PageTakesTheFormColourUnlessItIsBlack) {
    struct Case {
        const char *color;
        bool fills;
    };
    // An empty colour still writes a "color=" line, so this row checks an empty value rather than
    // a missing key.
    for (const Case c : {Case{"000000", false}, Case{"#FF0000", true}, Case{"", false}}) {
        const QByteArray text = "[main]\ntype=form\ncolor=" + QByteArray(c.color) + "\n[b]\ntype=button\n";
        TSkStract *s = load(text.constData());
        EXPECT_EQ(page(s)->autoFillBackground(), c.fills) << c.color;
        if (c.fills) {
            EXPECT_EQ(page(s)->palette().color(QPalette::Window), QColor(255, 0, 0));
        }
        interpreters.clear();
        form = std::make_unique<TSkForm>();
    }
}

// Neither file has a section header: one holds only a comment and a key before any section, and
// the other is never written. LoadStructure still returns true, only the messages differ, and no
// page is ever made.
TEST_F(Loader, AFileWithoutSectionsSaysSoAndBuildsNothing) {
    struct Case {
        const char *file;
        bool write;
        QStringList messages;
    };
    const QList<Case> cases = {
        {"empty.txt", true, {QStringLiteral("Нету данных в empty.txt. Это безусловно End...")}},
        {"gone.txt", false,
         {QStringLiteral("Не найден файл \r\ngone.txt"), QStringLiteral("Нету данных в gone.txt. Это безусловно End...")}},
    };
    for (const Case &c : cases) {
        ui.messages.clear();
        // CRLF line endings are used here, so the check for "no sections" does not depend on how
        // lines end.
        if (c.write) dir.write(QString::fromLatin1(c.file), "; only a comment\r\nkey=outside\r\n");
        // The interpreter is built directly with the bare file name, and LoadStructure's own
        // result is checked.
        interpreters.push_back(std::make_unique<TSkStract>(form.get(), QString::fromLatin1(c.file)));
        EXPECT_TRUE(interpreters.back()->LoadStructure());
        EXPECT_EQ(ui.messages, c.messages);
        EXPECT_EQ(form->Pages, nullptr);
    }
}

// A section whose type is unrecognised, or which has no type key at all, is reported with the
// MakeObject prefix and the file name, and is skipped. The untyped one shows an empty type at the
// end of the message. The following button is still built and loading counts as successful.
TEST_F(Loader, UnknownTypesAreReportedAndLoadingGoesOn) {
    TSkStract *s = load("[main]\ntype=form\n[odd]\ntype=Bogus\n[untyped]\nleft=1\n[b]\ntype=button\n");
    EXPECT_TRUE(loaded);
    EXPECT_EQ(ui.errors, QStringList({QStringLiteral("s.txt\r\nMakeObject. Объект odd имеет неизвестный тип Bogus"),
                                      QStringLiteral("s.txt\r\nMakeObject. Объект untyped имеет неизвестный тип ")}));
    EXPECT_EQ(builtNames(s), QStringList({"b"}));
}

// Five sections never find their master. b is a button, so on_button cannot go into it. nowhere
// does not exist. loop1 and loop2 each wait on the other. Once a second form section appears, main
// no longer resolves to the page, while OTHER, in another letter case, does.
TEST_F(Loader, LinesWhoseMasterIsNeverBuiltAreReportedAndDropped) {
    TSkStract *s = load(
        "[main]\ntype=form\n[b]\ntype=button\n[on_button]\ntype=label\nmaster=b\n"
        "[lost]\ntype=label\nmaster=nowhere\n[loop1]\ntype=panel\nmaster=loop2\n[loop2]\ntype=panel\nmaster=loop1\n"
        "[other]\ntype=form\n[on_other_form]\ntype=label\nmaster=main\n[ok]\ntype=label\nmaster=OTHER\n");
    EXPECT_TRUE(loaded);
    EXPECT_EQ(builtNames(s), QStringList({"b", "ok"}));
    const QStringList expected = {
        QStringLiteral("s.txt\r\nОбъект on_button: не найден контейнер b"),
        QStringLiteral("s.txt\r\nОбъект lost: не найден контейнер nowhere"),
        QStringLiteral("s.txt\r\nОбъект loop1: не найден контейнер loop2"),
        QStringLiteral("s.txt\r\nОбъект loop2: не найден контейнер loop1"),
        QStringLiteral("s.txt\r\nОбъект on_other_form: не найден контейнер main"),
    };
    // The reports come in file order, one per dropped section, each with the file name before a
    // CRLF.
    EXPECT_EQ(ui.errors, expected);
}

// With ReportErrors switched off, a missing name in either lookup and an unknown type in
// MakeObject all return null without adding a single message.
TEST_F(Loader, ReportErrorsOffKeepsQuiet) {
    TSkStract *s = load("[main]\ntype=form\n[b]\ntype=button\n");
    s->ReportErrors = false;
    EXPECT_EQ(s->GetControl(QStringLiteral("nothing")), nullptr);
    EXPECT_EQ(s->Get<TSkButton>(QStringLiteral("nothing")), nullptr);
    EXPECT_EQ(s->MakeObject(page(s), QStringLiteral("q"), QStringLiteral("bogus")), nullptr);
    EXPECT_TRUE(ui.messages.isEmpty());
}

// One stopping case: built lists what already exists when the loader gives up, and error is the
// only report expected.
struct StopCase {
    const char *what;
    const char *file;
    QStringList built;
    QString error;
};

// In the width row, b is already in the built list but c is not, so an object is created before
// its keys are converted, and a bad value ends the loading after it. A bad form colour stops it
// before any object. An anchor of three fields fails on the missing fourth, reported as ''.
// Invalid names stop it before the object is built.
TEST_F(Loader, ConversionAndNameErrorsEndTheLoadingKeepingWhatWasBuilt) {
    const QList<StopCase> cases = {
        {"a width with letters", "[main]\ntype=form\n[a]\ntype=panel\n[b]\ntype=panel\nwidth=1x\n[c]\ntype=button\n",
         {"a", "b"}, QStringLiteral("s.txt\r\n'1x' is not a valid integer value")},
        {"a form colour that is none", "[main]\ntype=form\ncolor=zz\n[a]\ntype=panel\n", {},
         QStringLiteral("s.txt\r\n'zz' is not a valid integer value")},
        {"an anchor of three fields", "[main]\ntype=form\n[a]\ntype=panel\nanchor=1 2 3\n[c]\ntype=button\n",
         {"a"}, QStringLiteral("s.txt\r\n'' is not a valid integer value")},
        {"a name beginning with a digit", "[main]\ntype=form\n[a]\ntype=panel\n[1b]\ntype=button\n[c]\ntype=button\n",
         {"a"}, QStringLiteral("s.txt\r\nИмя компонента \"1b\" недопустимо")},
        {"a name with a hyphen", "[main]\ntype=form\n[a-b]\ntype=label\n", {},
         QStringLiteral("s.txt\r\nИмя компонента \"a-b\" недопустимо")},
        {"a Cyrillic name", "[main]\ntype=form\n[Кнопка]\ntype=button\n", {},
         QStringLiteral("s.txt\r\nИмя компонента \"Кнопка\" недопустимо")},
    };
    for (const StopCase &c : cases) {
        // The errors are cleared each time because every row expects exactly one.
        ui.errors.clear();
        TSkStract *s = load(c.file);
        EXPECT_FALSE(loaded) << c.what;
        EXPECT_EQ(builtNames(s), c.built) << c.what;
        EXPECT_EQ(ui.errors, QStringList{c.error}) << c.what;
        interpreters.clear();
        form = std::make_unique<TSkForm>();
    }
}

TEST_F(Loader, ANameTheContainerAlreadyHoldsEndsTheLoading) {
    // Pop-up menus belong to the form, so two files on one form clash on them;
    // objects on different pages do not.
    load(QStringLiteral("a.txt"), "[main]\ntype=form\n[pm]\ntype=pop_menu\n[x]\ntype=label\n");
    EXPECT_TRUE(loaded);
    // PM clashes with a.txt's pm although the case differs, so names held by the form are compared
    // without regard to letter case.
    TSkStract *second = load(QStringLiteral("b.txt"), "[main]\ntype=form\n[x]\ntype=label\n[PM]\ntype=pop_menu\n");
    EXPECT_FALSE(loaded);
    EXPECT_EQ(ui.errors, QStringList({QStringLiteral("b.txt\r\nКомпонент с именем \"PM\" уже существует")}));
    EXPECT_TRUE(builtNames(second).isEmpty());  // the menus come before the page's objects
}

TEST_F(Loader, StartActionRunsAfterBuilding) {
    // The start action sees every object: it hides the last one built.
    TSkStract *s = load("[main]\ntype=form\naction=visible*b*0\n[b]\ntype=button\n");
    EXPECT_TRUE(loaded);
    auto *button = qobject_cast<QWidget *>(s->GetControl(QStringLiteral("b")));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isHidden());
}

// The interpreter's temporary copy of its file exists while it is loaded. Objects holds three
// entries here: p, in and the pop-up menu, while the form itself is not among them.
TEST_F(Loader, DestructionFreesEveryObjectAndTheTemporaryCopy) {
    TSkStract *s = load("[main]\ntype=form\n[p]\ntype=panel\n[in]\ntype=label\nmaster=p\n[pm]\ntype=pop_menu\n");
    const QString temp = s->TempFile;
    EXPECT_TRUE(QFile::exists(temp));
    // The objects are held as QPointers, so after the interpreter goes, each can be checked for
    // having been freed.
    QList<QPointer<QObject>> built = s->Objects.objects();
    ASSERT_EQ(built.size(), 3);
    interpreters.clear();
    EXPECT_FALSE(QFile::exists(temp));
    for (const QPointer<QObject> &object : built) EXPECT_TRUE(object.isNull());
    // The form outlives its interpreter; its hooks no longer reach it.
    ASSERT_TRUE(form->OnAction);
    // The form keeps its hooks after its interpreter is destroyed. Both calls must return without
    // touching the freed objects, and there is nothing further to expect from them.
    form->OnAction(RHelpAction{QStringLiteral("visible*p*0")});
    form->OnSizeChanged(10, 10);
}

// ------------------------------------------------------------- splash

class SplashTest : public LoaderFixture {
protected:
    // A 40×30 bitmap is written as splash.bmp into the test directory. The splash window must take
    // exactly this size.
    void SetUp() override {
        LoaderFixture::SetUp();
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        picture.save(dir.path() + QStringLiteral("splash.bmp"), "BMP");
    }
};

// After the image name, the splash value holds a step and four bar fields, read in turn until one
// is not an integer. With "x" in place of the left field the step of 7 is kept and the bar stays
// at its default place. With no fields at all the step is 1 and no bar is made.
// splash_close_auto=0 keeps the window open so it can be inspected.
TEST_F(SplashTest, BarFieldsAreReadUntilTheFirstThatIsNoInteger) {
    struct Case {
        const char *value;
        int step;
        QRect bar;  // null: the bar's own default place
        bool hasBar;
    };
    const QList<Case> cases = {
        {"splash.bmp*10*1*2*30*5", 10, QRect(1, 2, 30, 5), true},
        {"splash.bmp*7*x*2*30*5", 7, QRect(), true},
        {"splash.bmp", 1, QRect(), false},
    };
    for (const Case &c : cases) {
        const QByteArray text = "[main]\ntype=form\nsplash_close_auto=0\nsplash=" + QByteArray(c.value) +
                                "\n[a]\ntype=label\n";
        TSkStract *s = load(text.constData());
        // ASSERT rather than EXPECT, since every later line dereferences SplashForm.
        ASSERT_FALSE(s->SplashForm.isNull()) << c.value;
        EXPECT_EQ(s->SplashForm->size(), QSize(40, 30)) << c.value;
        EXPECT_TRUE(s->SplashForm->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(s->SplashForm->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(s->SplashStep, c.step) << c.value;
        EXPECT_EQ(!s->SplashBar.isNull(), c.hasBar) << c.value;
        if (c.hasBar) {
            // Left open by the file: the bar is full once loading ends.
            EXPECT_EQ(s->SplashBar->value(), s->SplashBar->maximum());
            if (!c.bar.isNull()) {
                EXPECT_EQ(s->SplashBar->geometry(), c.bar) << c.value;
            }
        }
        interpreters.clear();
        form = std::make_unique<TSkForm>();
    }
}

// Without splash_close_auto the splash closes by itself. Both guarded pointers are null
// afterwards, so the window and its bar have been freed by the time load returns.
TEST_F(SplashTest, ClosesByItselfWhenLoadingEnds) {
    TSkStract *s = load("[main]\ntype=form\nsplash=splash.bmp*50\n[a]\ntype=label\n");
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(s->SplashForm.isNull());
    EXPECT_TRUE(s->SplashBar.isNull());
}

}  // namespace

// Sections past the section list's limit are never built, as before; the
// author is told how many, naming the file, instead of losing them silently.
TEST_F(Loader, SectionsPastTheSectionListLimitAreToldNotDroppedSilently) {
    QByteArray text = "[main]\ntype=form\n";
    // 3000 sections with long names are enough to pass the byte limit of the section-name list
    // named in the message.
    const int labels = 3000;
    for (int i = 0; i < labels; ++i) text += QByteArray("[label_number_") + QByteArray::number(i) + "]\ntype=label\n";
    TSkStract *s = load(text);
    EXPECT_TRUE(loaded);
    const int built = int(builtNames(s).size());
    // This assert guards the premise: if every label were built, there would be no overflow to
    // report.
    ASSERT_LT(built, labels) << "the file no longer overflows the list";
    ASSERT_EQ(ui.errors.size(), 1) << ui.errors.join(QLatin1Char('|')).toStdString();
    // The unread count is labels minus built. The total is labels + 1 because the form section is
    // counted among the sections too.
    EXPECT_EQ(ui.errors[0], QStringLiteral("s.txt\r\nСлишком много разделов: %1 из %2 не прочитаны (список имён "
                                           "разделов ограничен 16384 байтами).")
                                .arg(labels - built)
                                .arg(labels + 1));
}
