// Long pages shown top first: the top appears at once, the whole page built
// on a worker thread replaces it without a visible change, and whatever needs
// the whole page gets it.

#include "text/PagePreview.h"
#include "views/BackgroundPageBuild.h"
#include "views/HtmlFixture.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMovie>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextDocument>

#include <functional>

namespace {

// Sections of text with tables, up past the length shown top first, then a
// styled paragraph, a picture and an anchor at the very end. Its head links
// a style sheet and a missing icon, which is no style sheet to read. `top`
// opens the body.
QByteArray veryLongPage(const QByteArray &top = {}) {
    // The head links the archive's main.css, which makes .big red, and an icon that does not
    // exist. Nothing in the head may stop the whole page from loading.
    QByteArray page = "<html><head><title>Long</title><link rel=\"stylesheet\" href=\"..\\css\\main.css\">"
                     "<link rel=\"icon\" href=\"no_such.ico\"></head><body>" + top;
    // The loop appends numbered sections, counting from 0, until the page exceeds the top-first
    // length by at least 20000 bytes. Later tests find "Section 0", "Section 1" and "Section 40"
    // by these numbers.
    for (int i = 0; page.size() < kLongPageLength + 20000; ++i) {
        page += "<h3>Section " + QByteArray::number(i) + "</h3><p>Check the track tension, the oil level and the "
                "brake before every ride.</p><table border=\"1\"><tr><td>Unit " + QByteArray::number(i) +
                "</td><td>Norm</td></tr></table>\r\n";
    }
    // The anchor, the red .big paragraph and the logo all come after the sections, so the top
    // shown first never contains them.
    return page + "<a name=\"last\"></a><p class=\"big\">closing words</p><img src=\"..\\img\\logo.png\"></body></html>";
}

class LongPageTest : public HtmlFixture {
protected:
    void SetUp() override {
        HtmlFixture::SetUp();
        // Every test here can load pages\long.htm, the long page above.
        dir.write(QStringLiteral("pages/long.htm"), veryLongPage());
    }

    // Lets the event loop run until done() holds, or for at most ten
    // seconds; whether it holds.
    static bool processEventsUntil(const std::function<bool()> &done) {
        const QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents();
        return done();
    }
    // Until the whole page has replaced the top.
    bool waitForWholePage() {
        // Returns false if the swap has not happened after the ten-second limit.
        return processEventsUntil([this] { return !view->Viewer->isShowingTopOnly(); });
    }

    // The viewport's pixels, used to check that a swap of documents leaves the screen unchanged.
    QImage shown() { return view->Viewer->viewport()->grab().toImage(); }
};

TEST_F(LongPageTest, TheTopShowsFirstAndTheWholePageReplacesItUnseen) {
    ASSERT_TRUE(view->LoadFile("pages\\long.htm"));
    ASSERT_TRUE(view->Viewer->isShowingTopOnly());
    const int topLength = view->Viewer->document()->characterCount();
    const QImage before = shown();

    ASSERT_TRUE(waitForWholePage());
    QTextDocument reference;
    // The page is plain ASCII, so reading it as Latin-1 gives the same text. The reference is that
    // whole page built in one go.
    reference.setHtml(QString::fromLatin1(veryLongPage()));
    // The top alone must be less than half the whole document's characters.
    EXPECT_LT(topLength, reference.characterCount() / 2);
    EXPECT_EQ(view->Viewer->toPlainText(), reference.toPlainText());
    EXPECT_EQ(shown(), before) << "the first screen changed when the whole page came";
    EXPECT_EQ(view->Viewer->documentTitle(), QStringLiteral("Long"));
}

TEST_F(LongPageTest, TheWholePageGetsItsStyleSheetAndPicturesFromTheArchive) {
    ASSERT_TRUE(view->LoadFile("pages\\long.htm"));
    // finishLoading makes the whole page replace the top at once, without waiting on the event
    // loop.
    view->Viewer->finishLoading();
    QTextDocument *document = view->Viewer->document();
    const QTextCursor styled = document->find(QStringLiteral("closing words"));
    ASSERT_FALSE(styled.isNull());
    EXPECT_EQ(styled.charFormat().foreground().color(), QColor(255, 0, 0));
    const auto pictures = picturesOf(document);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0].second.size(), QSize(7, 5)) << "the picture at the end of the page did not come from the archive";
    // The missing icon in the head produces no message.
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").toStdString();
}

TEST_F(LongPageTest, TheArchivesStyleSheetWinsOverASameNamedFileInTheWorkingFolder) {
    // The page's own spelling of the sheet is a plain file name on this system.
    TempDir elsewhere;
    // The working folder is switched to a folder holding a blue sheet under exactly the name the
    // page writes. The red expected below shows the sheet still comes from the archive. The guard
    // restores the working folder even if an assertion stops the test.
    elsewhere.write(QStringLiteral("..\\css\\main.css"), ".big { color: #0000ff; }");
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    const auto restore = qScopeGuard([&] { QDir::setCurrent(working); });

    ASSERT_TRUE(view->LoadFile("pages\\long.htm"));
    view->Viewer->finishLoading();
    const QTextCursor styled = view->Viewer->document()->find(QStringLiteral("closing words"));
    ASSERT_FALSE(styled.isNull());
    EXPECT_EQ(styled.charFormat().foreground().color(), QColor(255, 0, 0));
}

TEST_F(LongPageTest, PicturesTheTopShowedAreNotReadAgainForTheWholePage) {
    dir.write(QStringLiteral("img/top.png"), pngOf(9, 4));
    // The two extra pictures sit in the body's opening, so the top already shows them.
    dir.write(QStringLiteral("pages/pictures.htm"),
              veryLongPage("<p><img src=\"..\\img\\top.png\"><img src=\"..\\img\\anim.gif\"></p>"));
    ASSERT_TRUE(view->LoadFile("pages\\pictures.htm"));
    ASSERT_TRUE(view->Viewer->isShowingTopOnly());
    // The pictures are keyed by the names the page writes, which are also the document's resource
    // names.
    const QUrl still(QStringLiteral("..\\img\\top.png"));
    const QUrl animated(QStringLiteral("..\\img\\anim.gif"));
    for (const QUrl &url : {still, animated})
        ASSERT_FALSE(view->Viewer->document()->resource(QTextDocument::ImageResource, url).value<QImage>().isNull());
    const QList<QMovie *> movies = view->Viewer->findChildren<QMovie *>();
    ASSERT_EQ(movies.size(), 1);
    // Read again, the still picture would now be the placeholder.
    ASSERT_TRUE(QFile::remove(dir.path() + QStringLiteral("img/top.png")));

    view->Viewer->finishLoading();
    ASSERT_FALSE(view->Viewer->isShowingTopOnly());
    QTextDocument *whole = view->Viewer->document();
    // top.png is gone from disk, yet the whole page still shows it at 9 x 4. Pictures are carried
    // over from the top, not read again. The same QMovie object keeps running.
    EXPECT_EQ(whole->resource(QTextDocument::ImageResource, still).value<QImage>().size(), QSize(9, 4));
    EXPECT_FALSE(whole->resource(QTextDocument::ImageResource, animated).value<QImage>().isNull());
    EXPECT_EQ(view->Viewer->findChildren<QMovie *>(), movies) << "the animation started over";
    EXPECT_EQ(movies.first()->state(), QMovie::Running);

    // A page shown anew reads its pictures anew.
    dir.write(QStringLiteral("img/top.png"), pngOf(3, 2));
    ASSERT_TRUE(view->LoadFile("pages\\pictures.htm"));
    EXPECT_EQ(view->Viewer->document()->resource(QTextDocument::ImageResource, still).value<QImage>().size(),
              QSize(3, 2));
}

TEST_F(LongPageTest, AStyleSheetLinkedFromTheBodyBelowTheTopStylesTheWholePage) {
    dir.write(QStringLiteral("css/late.css"), ".big { font-weight: bold; }");
    QByteArray page = veryLongPage();
    // The late sheet is linked just before the end anchor, well below the top's cut. The whole
    // page must apply it (bold) and still keep the head's sheet (red).
    page.replace("<a name=\"last\">", "<link rel=\"stylesheet\" href=\"..\\css\\late.css\"/><a name=\"last\">");
    dir.write(QStringLiteral("pages/late.htm"), page);
    ASSERT_TRUE(view->LoadFile("pages\\late.htm"));
    ASSERT_TRUE(view->Viewer->isShowingTopOnly());
    ASSERT_FALSE(view->Viewer->toPlainText().contains(QStringLiteral("closing words")));

    view->Viewer->finishLoading();
    const QTextCursor styled = view->Viewer->document()->find(QStringLiteral("closing words"));
    ASSERT_FALSE(styled.isNull());
    EXPECT_EQ(styled.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(styled.charFormat().foreground().color(), QColor(255, 0, 0)) << "the head's sheet was lost";
}

TEST_F(LongPageTest, ThePlaceAndTheSelectionCarryOver) {
    ASSERT_TRUE(view->LoadFile("pages\\long.htm"));
    ASSERT_TRUE(view->Viewer->isShowingTopOnly());
    // Half of the top's scroll range, a place the top itself can show.
    view->SetPosition(view->Viewer->verticalScrollBar()->maximum() / 2);
    const int position = view->Viewer->position();
    ASSERT_GT(position, 0);
    QTextCursor selection = view->Viewer->document()->find(QStringLiteral("Section 40"));
    ASSERT_FALSE(selection.isNull());
    view->Viewer->setTextCursor(selection);
    // Setting the cursor can scroll to it, so the position is set again. The screen grabbed next
    // then shows both the place and the selection.
    view->SetPosition(position);
    const QImage before = shown();

    view->Viewer->finishLoading();
    EXPECT_FALSE(view->Viewer->isShowingTopOnly());
    EXPECT_EQ(view->Viewer->position(), position);
    EXPECT_EQ(view->Viewer->textCursor().selectedText(), QStringLiteral("Section 40"));
    EXPECT_EQ(shown(), before);
}

TEST_F(LongPageTest, AFontSetWhileTheTopIsShownStaysForTheWholePage) {
    ASSERT_TRUE(view->LoadFile("pages\\long.htm"));
    ASSERT_TRUE(view->Viewer->isShowingTopOnly());
    // The default font is enlarged by 7 points while only the top is shown. It must survive the
    // swap and the next page loaded.
    QFont font = view->Viewer->document()->defaultFont();
    const int size = font.pointSize() + 7;
    font.setPointSize(size);
    view->Viewer->document()->setDefaultFont(font);

    view->Viewer->finishLoading();
    ASSERT_FALSE(view->Viewer->isShowingTopOnly());
    EXPECT_EQ(view->Viewer->document()->defaultFont().pointSize(), size);
    ASSERT_TRUE(view->LoadFile("index.htm"));
    EXPECT_EQ(view->Viewer->document()->defaultFont().pointSize(), size) << "the next page lost the font";
}

TEST_F(LongPageTest, WhatNeedsTheWholePageWaitsForIt) {
    struct Case {
        const char *name;
        std::function<void(TSkHtml *)> act;
        std::function<bool(TSkHtml *)> holds;
    };
    // Each action needs text that only the whole page has: the final words, the "last" anchor, or
    // a position far past the top's height. Each must force the whole page and then act on it.
    const Case cases[] = {
        {"find",
         [](TSkHtml *v) {
             ASSERT_TRUE(v->LoadFile("pages\\long.htm"));
             ASSERT_TRUE(v->Viewer->isShowingTopOnly());
             EXPECT_TRUE(v->FindText(QStringLiteral("closing words")));
         },
         [](TSkHtml *v) { return v->Viewer->textCursor().selectedText() == QStringLiteral("closing words"); }},
        {"anchor", [](TSkHtml *v) { ASSERT_TRUE(v->LoadFile("pages\\long.htm#last")); },
         [](TSkHtml *v) { return v->Viewer->position() > 0; }},
        {"position below the top",
         [](TSkHtml *v) {
             ASSERT_TRUE(v->LoadFile("pages\\long.htm"));
             ASSERT_TRUE(v->Viewer->isShowingTopOnly());
             v->SetPosition(100000);
         },
         [](TSkHtml *v) { return v->Viewer->position() > 50000; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a short page, so the long page is loaded afresh with only its top
        // shown.
        ASSERT_TRUE(view->LoadFile("index.htm"));
        c.act(view);
        EXPECT_FALSE(view->Viewer->isShowingTopOnly());
        EXPECT_TRUE(c.holds(view));
    }
}

// The viewer's keyboard, as the reader presses it.
void press(QWidget *widget, int key, Qt::KeyboardModifiers modifiers) {
    // The event goes straight to the widget, as a key pressed on it.
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

TEST_F(LongPageTest, TheEndKeysWaitForTheWholePageAndLineEndsDoNot) {
    struct Case {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool waits;
        bool atTheBottom;
    };
    // End, Ctrl+End and Ctrl+Shift+End wait for the whole page. Shift+End, which selects to the
    // end of the line, does not. Only plain End is expected to land at the bottom, where the
    // position equals the scroll bar's maximum.
    const Case cases[] = {
        {"End", Qt::Key_End, Qt::NoModifier, true, true},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, true, false},
        {"Ctrl+Shift+End", Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, true, false},
        {"Shift+End", Qt::Key_End, Qt::ShiftModifier, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(view->LoadFile("pages\\long.htm"));
        ASSERT_TRUE(view->Viewer->isShowingTopOnly());
        press(view->Viewer, c.key, c.modifiers);
        EXPECT_EQ(view->Viewer->isShowingTopOnly(), !c.waits);
        if (c.atTheBottom) {
            EXPECT_GT(view->Viewer->position(), 0);
            EXPECT_EQ(view->Viewer->position(), view->Viewer->verticalScrollBar()->maximum());
        }
    }
}

// The selection ends with the last words of the page (a picture after them).
bool endsWithTheClosingWords(QString selected) {
    // The picture after the words shows in the selection as an object replacement character. It is
    // removed, with surrounding spaces, before the check.
    selected.remove(QChar::ObjectReplacementCharacter);
    return selected.trimmed().endsWith(QStringLiteral("closing words"));
}

TEST_F(LongPageTest, SelectingAllTakesTheWholePage) {
    struct Case {
        const char *name;
        std::function<THtmlViewer *()> open;
        std::function<void(THtmlViewer *)> act;
    };
    // Returns the viewer only when the page loaded, so a failed load gives nullptr and the case
    // stops at the check in the loop.
    const auto openInTheView = [this]() -> THtmlViewer * {
        return view->LoadFile("pages\\long.htm") ? view->Viewer : nullptr;
    };
    // The third case's open sets this and its act uses it, so open must run before act, as the
    // loop does.
    TSkStract *sk = nullptr;
    const Case cases[] = {
        {"Ctrl+A", openInTheView, [](THtmlViewer *v) { press(v, Qt::Key_A, Qt::ControlModifier); }},
        {"the context menu", openInTheView,
         [](THtmlViewer *v) {
             QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(10, 10), v->mapToGlobal(QPoint(10, 10)));
             QCoreApplication::sendEvent(v, &event);
             // The keyboard context menu is looked up as a child of the viewer. Its select-all
             // action is found by object name, triggered, and the menu closed.
             QMenu *menu = v->findChild<QMenu *>();
             ASSERT_NE(menu, nullptr);
             QAction *selectAll = menu->findChild<QAction *>(QStringLiteral("select-all"));
             ASSERT_NE(selectAll, nullptr);
             selectAll->trigger();
             menu->close();
         }},
        {"html_sel_all",
         [&]() -> THtmlViewer * {
             sk = load("[main]\ntype=form\n[page]\ntype=html\nload=pages\\long.htm\n");
             auto *built = qobject_cast<TSkHtml *>(sk->GetComponent(QStringLiteral("page"), QStringLiteral("html")));
             return built ? built->Viewer : nullptr;
         },
         [&](THtmlViewer *) { sk->RunActionText(QStringLiteral("html_sel_all*page")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        THtmlViewer *viewer = c.open();
        ASSERT_NE(viewer, nullptr);
        ASSERT_TRUE(viewer->isShowingTopOnly());
        c.act(viewer);
        EXPECT_FALSE(viewer->isShowingTopOnly());
        const QString selected = viewer->textCursor().selectedText();
        // The selection must run from the first section through the closing words, which only the
        // whole page contains.
        EXPECT_TRUE(selected.startsWith(QStringLiteral("Section 0"))) << selected.left(40).toStdString();
        EXPECT_TRUE(endsWithTheClosingWords(selected)) << selected.right(40).toStdString();
    }
}

TEST_F(LongPageTest, APageShownMeanwhileIsNotReplacedByTheLateBuild) {
    ASSERT_TRUE(view->LoadFile("pages\\long.htm"));
    ASSERT_TRUE(view->LoadFile("index.htm"));
    EXPECT_FALSE(view->Viewer->isShowingTopOnly());
    // The build thrown away ends on its own; only then could it have shown.
    ASSERT_TRUE(processEventsUntil([this] { return view->Viewer->findChildren<BackgroundPageBuild *>().isEmpty(); }))
        << "the late build never ended";
    EXPECT_TRUE(view->Viewer->toPlainText().contains(QStringLiteral("alpha beta")));
    EXPECT_FALSE(view->Viewer->toPlainText().contains(QStringLiteral("Section 1")));
    EXPECT_TRUE(view->CurrentFile().endsWith(QStringLiteral("index.htm")));
}

TEST_F(LongPageTest, ClosingTheViewDuringABuildIsSafe) {
    ASSERT_TRUE(view->LoadFile("pages\\long.htm"));
    ASSERT_TRUE(view->Viewer->isShowingTopOnly());
    // This happens while the top is still shown, so a build is still running when the view is
    // deleted.
    delete view;  // waits for the build and throws its document away
    view = nullptr;
    form.reset();
}

// from is the offset where the search for a cut begins.
struct CutCase {
    const char *name;
    const char *html;
    qsizetype from;
    const char *cutBefore;  // text the cut stands right before; empty: no cut
};

// Tracing the first case: "<html><body>" ends at 11 and "<p>b" starts at 20. Offset 21 falls
// inside that paragraph, so the first block starting at or after 21 is "<h3>" at 28. A cut falls
// only at a block start outside any open table, font or div, and never in the head. Tags inside
// comments and scripts do not count, and a quoted '>' or a lone '<' ends or starts no tag. A body
// missing, or anything left open to the end, gives no cut.
const CutCase kCutCases[] = {
    {"before the first block far enough", "<html><body><p>a</p><p>b</p><h3>c</h3></body>", 21, "<h3>c"},
    {"never in the head", "<html><head><style>p{}</style></head><body><p>x</p>", 0, "<p>x"},
    {"not inside a table", "<body><table><tr><td><p>in</p></td></tr></table><p>out</p>", 10, "<p>out"},
    {"not while a font is open", "<body><font color=red><p>a</p><p>b</p></font><p>c</p>", 10, "<p>c"},
    {"nested divs closed", "<body><div><div><p>a</p></div><p>b</p></div><div>c</div>", 10, "<div>c"},
    {"an element never closed", "<body><div><p>a</p><p>b</p><p>c</p>", 10, ""},
    {"tags in comments and scripts do not count",
     "<body><!-- <div> --><script>if (a<b) document.write('<table>');</script><p>x</p>", 5, "<p>x"},
    {"a script never closed", "<body><p>a</p><script>var a;<p>b</p>", 12, ""},
    {"quoted '>' in an attribute", "<body><div title=\"a>b\"><p>x</p></div><p>y</p>", 10, "<p>y"},
    {"end tags in capitals", "<BODY><TABLE><TR><TD>x</TD></TR></TABLE><P>y</P>", 10, "<P>y"},
    {"a lone '<' in text", "<body><p>a < b</p><p>c</p>", 10, "<p>c"},
    {"self-closed span", "<body><span/><p>a</p><p>b</p>", 14, "<p>b"},
    {"no body at all", "<p>a</p><p>b</p>", 0, ""},
};

// Makes gtest print a case by its name in failure output instead of its raw bytes.
void PrintTo(const CutCase &c, std::ostream *os) { *os << c.name; }

class PagePreviewCut : public testing::TestWithParam<CutCase> {};

TEST_P(PagePreviewCut, FallsOnlyWhereTheTopRendersAsInTheWholePage) {
    const CutCase &c = GetParam();
    const QString html = QString::fromLatin1(c.html);
    // Returns the offset of the cut in html, or -1 when no cut is allowed.
    const qsizetype cut = PagePreviewEnd(html, c.from);
    if (*c.cutBefore == 0) {
        EXPECT_EQ(cut, -1);
    } else {
        // A cut may never fall before from, and the text at the cut must begin with the expected
        // tag.
        ASSERT_GE(cut, c.from);
        EXPECT_TRUE(QStringView(html).sliced(cut).startsWith(QLatin1String(c.cutBefore))) << html.mid(cut).toStdString();
    }
}

// gtest names may hold only letters, digits and '_'. Every other character becomes '_', e.g.
// "never in the head" becomes "never_in_the_head".
INSTANTIATE_TEST_SUITE_P(Cases, PagePreviewCut, testing::ValuesIn(kCutCases),
                         [](const testing::TestParamInfo<CutCase> &info) {
                             std::string name;
                             for (const char *p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

}  // namespace
