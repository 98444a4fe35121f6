// An interpreter handed an archive of its own reads everything it builds
// from that archive: its structure file, the page view's pages, pictures and
// style sheets, the trees' descriptions and pictures, the list controls'
// files, the picture window a picture link opens with its caption, the
// window's theme, and the window an action opens. The process's default archive is
// another manual with other content under the same names, so whatever reads
// the default by mistake shows the other manual. Built without an archive
// handed in, the same interpreter reads the default one throughout.

#include "archive/Archive.h"
#include "archive/ArchiveWriter.h"
#include "controls/SkInputs.h"
#include "controls/SkLabel.h"
#include "interpreter/SkForm.h"
#include "interpreter/SkStract.h"
#include "support/AuthorText.h"
#include "support/ProcessState.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"
#include "support/TestPictures.h"
#include "toolkit/Theme.h"
#include "views/HtmlViewer.h"
#include "views/PictureWindow.h"
#include "views/SkHtml.h"
#include "views/SkTree.h"
#include "views/SkTreeEx.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Every %1 is filled with the manual's word, and each object loads a member by a relative name.
// Both archives hold all of these names, so a value shows which archive it came from only through
// its content. The label's caption answers for the structure file itself.
const char *const kStructure = R"([main]
type=form
width=600
height=400
skin=themes\t.theme

[origin]
type=label
caption=%1

[toc]
type=tree
align=left
width=150
load=tree.txt

[checks]
type=tree_ex
align=right
width=150
load=checks.txt

[combo]
type=combo_box
align=top
load=list.txt

[list]
type=list_box
align=bottom
height=60
load=rows.txt

[html]
type=html
align=client
load=pages\a.htm
)";

// The window the action "form_show*child.txt" opens. Its label's caption carries the manual's
// word, so the caption shows which archive the child structure came from.
const char *const kChild = R"([child]
type=form
width=200
height=100

[child_origin]
type=label
caption=child of %1
)";

// One manual: its word in every text, its own picture sizes and colour.
struct Manual {
    // Goes through QString::fromLatin1 and back through toLatin1 in with(), so it must stay within
    // Latin-1.
    const char *word;
    // picture is the size of img\p.png, the page's picture; icon is the size of img\t.png, the
    // tree entry's picture. The two manuals differ in both sides of both sizes.
    QSize picture, icon;
    // Compared with QColor::name(), which gives lower-case "#rrggbb", so it is written in that
    // form.
    const char *colour;
};

// QString::arg replaces every %1 with the word. For example, with("page of %1", kOwn) gives "page
// of own".
QByteArray with(const char *text, const Manual &manual) {
    return QString::fromUtf8(text).arg(QString::fromLatin1(manual.word)).toLatin1();
}

// Each member's content carries the manual's word, size or colour. This lets every probe tell the
// two manuals apart while the member names are the same.
QByteArray archiveOf(const Manual &m) {
    return ArchiveWriter::build({
        {"s.txt", structure(with(kStructure, m).constData())},
        {"child.txt", structure(with(kChild, m).constData())},
        {"pages\\a.htm", with("<html><head><link rel=\"stylesheet\" href=\"..\\css\\page.css\"></head><body>"
                              "<p class=\"c\">page of %1</p><p><img src=\"..\\img\\p.png\"></p></body></html>",
                              m)},
        {"pages\\b.htm", with("<html><body><p>second page of %1</p></body></html>", m)},
        {"css\\page.css", QByteArray(".c { color: ") + m.colour + "; }"},
        {"img\\p.png", pngOf(m.picture.width(), m.picture.height())},
        {"img\\p.cap", with("caption of %1\r\n", m)},
        {"themes\\t.theme", with("/* theme of %1 */\nQLabel { color: black; }\n", m)},
        {"img\\t.png", pngOf(m.icon.width(), m.icon.height())},
        {"tree.txt", with("entry of %1;pages\\a.htm;img\\t.png\r\n", m)},
        {"checks.txt", with("checks of %1\r\n\titem;pages\\b.htm\r\n", m)},
        {"list.txt", with("item of %1;1\r\n", m)},
        {"rows.txt", with("row of %1#;#pages\\b.htm\r\n", m)},
    });
}

// Gives "7x5" for kOwn's picture, so a failed comparison prints both sizes readably.
QString sizeText(QSize size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }

// Returns "no item" rather than failing on an empty tree, so the probe reports a mismatch instead
// of crashing.
QString firstItem(const QTreeWidget *tree) {
    const QTreeWidgetItem *item = tree->topLevelItem(0);
    return item ? item->text(0) : QStringLiteral("no item");
}

// The two manuals differ in every value a probe reads, so a value read from the wrong archive
// never matches by chance.
const Manual kOwn{"own", {7, 5}, {5, 4}, "#ff0000"};
const Manual kDefault{"default", {3, 2}, {2, 3}, "#0000ff"};

class HandedArchiveTest : public ::testing::Test {
protected:
    // Both manuals lie in the program's folder, as the reader's does, so a
    // name resolved against that folder is a member of either.
    void SetUp() override {
        const QByteArray own = archiveOf(kOwn), fallback = archiveOf(kDefault);
        ASSERT_FALSE(own.isEmpty());
        ASSERT_FALSE(fallback.isEmpty());
        // The default manual becomes the process's archive; the own manual is only ever reached
        // through ownArchive.
        state.emplace(dir.path(), ProcessStateOptions{.archive = dir.write(QStringLiteral("interface.dat"), fallback)});
        ASSERT_TRUE(state->archive().isOpen()) << state->archive().lastError().toStdString();
        ASSERT_TRUE(ownArchive.open(dir.write(QStringLiteral("own.dat"), own))) << ownArchive.lastError().toStdString();
    }
    // The interpreter goes before the form it was built on, and the theme is cleared before the
    // process state it was read through.
    void TearDown() override {
        sk.reset();
        form.reset();
        ThemeEngine().setThemeFile(QString());  // the theme is the whole application's
        state.reset();
    }

    // A null provider leaves the interpreter on the process's default archive. The old interpreter
    // is reset before its form is replaced, so it never outlives that form.
    void build(const ResourceProvider *resources) {
        sk.reset();
        form = std::make_unique<TfrmFORM>();
        sk = std::make_unique<TSkStract>(form.get(), QStringLiteral("s.txt"), resources);
        sk->ReportErrors = false;  // a missing object is the probe's answer, not a message
        sk->LoadStructure();
        sk->Activate();
        form->show();
    }

    template <class T>
    T *object(const char *name) const {
        // The test asserts each object is non-null before any probe uses it.
        return sk->Get<T>(QString::fromLatin1(name));
    }
    QTextDocument *page() const { return object<TSkHtml>("html")->Viewer->document(); }
    // For pages\a.htm this is "page of own" or "page of default".
    QString firstLine() const { return page()->firstBlock().text(); }

    // The caption of the label in the window the action opens (it runs
    // modally and is closed once seen); empty when none opens.
    QString captionInWindowOpenedBy(const QString &action) {
        QString caption;
        QTimer poll;
        poll.setInterval(5);
        // The action's window runs modally, so the timer's polls are what see it while
        // RunActionText has not yet returned.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // The child interpreter is created by the action, so it is found among all
            // interpreters rather than through sk.
            for (TSkStract *inner : TSkStract::allInterpreters()) {
                if (inner->FileName != QStringLiteral("child.txt") || !inner->Form || !inner->Form->isVisible()) continue;
                poll.stop();
                // A missing label then gives an empty caption instead of a message, which would
                // fail the test's final check on messages.
                inner->ReportErrors = false;
                if (auto *label = inner->Get<TSkLabel>(QStringLiteral("child_origin"))) caption = label->text();
                inner->Form->close();
                return;
            }
        });
        poll.start();
        // Returns only once the modal window is closed or none opened; in the latter case caption
        // is still empty.
        sk->RunActionText(action);
        return caption;
    }

    // The title of the picture window a picture link opens (it runs modally
    // and is closed once seen); empty when none opens.
    QString titleOfPictureWindowOpenedBy(const QString &link) {
        QString title;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TfrmViewPic *window = openPictureWindow();
            if (!window || !window->isVisible()) return;
            poll.stop();
            title = window->windowTitle();
            window->close();
        });
        poll.start();
        auto *view = object<TSkHtml>("html");
        view->LoadFile(QStringLiteral("pages\\a.htm"));
        view->linkClicked(link);
        return title;
    }

    TempDir dir;
    RecordingUi ui;
    std::optional<ScopedProcessState> state;
    Archive ownArchive;
    std::unique_ptr<TfrmFORM> form;
    std::unique_ptr<TSkStract> sk;
};

TEST_F(HandedArchiveTest, EverythingTheInterpreterBuildsReadsTheArchiveItWasHanded) {
    struct Probe {
        const char *what;
        std::function<QString()> read;
        std::function<QString(const Manual &)> expected;
    };
    auto word = [](const char *text) {
        return [text](const Manual &m) { return QString::fromLatin1(text).arg(QString::fromLatin1(m.word)); };
    };
    // Order matters: the picture and style-sheet probes read page a before the link probe leaves b
    // shown.
    const Probe probes[] = {
        {"structure file", [&] { return object<TSkLabel>("origin")->text(); }, word("%1")},
        {"page", [&] { return firstLine(); }, word("page of %1")},
        {"picture in the page",
         [&] {
             // Takes the first picture fragment and asks the document for it, so the size is that
             // of the image the view actually fetched.
             for (QTextBlock block = page()->begin(); block.isValid(); block = block.next())
                 for (auto it = block.begin(); !it.atEnd(); ++it)
                     if (it.fragment().charFormat().isImageFormat()) {
                         const QString name = it.fragment().charFormat().toImageFormat().name();
                         return sizeText(page()->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>().size());
                     }
             return QStringLiteral("no picture");
         },
         [](const Manual &m) { return sizeText(m.picture); }},
        {"style sheet of the page",
         [&] {
             // The found text sits in the paragraph of class "c", so its colour is the one the
             // page's style sheet set.
             const QTextCursor hit = page()->find(QStringLiteral("page of"));
             return hit.isNull() ? QStringLiteral("no text") : hit.charFormat().foreground().color().name();
         },
         [](const Manual &m) { return QString::fromLatin1(m.colour); }},
        {"page a link leads to",
         [&] {
             auto *view = object<TSkHtml>("html");
             view->LoadFile(QStringLiteral("pages\\a.htm"));
             view->linkClicked(QStringLiteral("b.htm"));
             return firstLine();
         },
         word("second page of %1")},
        {"contents tree", [&] { return firstItem(object<TSkTree>("toc")); }, word("entry of %1")},
        {"picture of a tree entry", [&] { return sizeText(object<TSkTree>("toc")->iconSize()); },
         [](const Manual &m) { return sizeText(m.icon); }},
        {"checkable tree", [&] { return firstItem(object<TSkTreeEx>("checks")); }, word("checks of %1")},
        {"combo box", [&] { return object<TSkComboBox>("combo")->itemText(0); }, word("item of %1")},
        {"list box",
         [&] {
             const QListWidgetItem *item = object<TSkListBox>("list")->item(0);
             return item ? item->text() : QStringLiteral("no item");
         },
         word("row of %1")},
        {"picture window's caption", [&] { return titleOfPictureWindowOpenedBy(QStringLiteral("..\\img\\p.png")); },
         word("caption of %1")},
        {"the window's theme",
         [&] {
             const QString sheet = qApp->styleSheet();
             const qsizetype at = sheet.indexOf(QStringLiteral("theme of "));
             return at < 0 ? QStringLiteral("no theme") : sheet.mid(at, sheet.indexOf(QStringLiteral(" */"), at) - at);
         },
         word("theme of %1")},
        {"window an action opens", [&] { return captionInWindowOpenedBy(QStringLiteral("form_show*child.txt")); },
         word("child of %1")},
    };

    const struct {
        const char *what;
        const ResourceProvider *resources;
        const Manual &manual;
    } setups[] = {
        {"handed its own archive", &ownArchive, kOwn},
        {"handed nothing: the default archive", nullptr, kDefault},
    };
    // Each setup builds a fresh interpreter on a fresh form, so nothing read in the first run
    // carries into the second.
    for (const auto &setup : setups) {
        build(setup.resources);
        ASSERT_NE(object<TSkLabel>("origin"), nullptr) << setup.what;
        ASSERT_NE(object<TSkHtml>("html"), nullptr) << setup.what;
        ASSERT_NE(object<TSkTree>("toc"), nullptr) << setup.what;
        ASSERT_NE(object<TSkTreeEx>("checks"), nullptr) << setup.what;
        ASSERT_NE(object<TSkComboBox>("combo"), nullptr) << setup.what;
        ASSERT_NE(object<TSkListBox>("list"), nullptr) << setup.what;
        for (const Probe &probe : probes) {
            SCOPED_TRACE(std::string(setup.what) + " / " + probe.what);
            EXPECT_EQ(probe.read().toStdString(), probe.expected(setup.manual).toStdString());
        }
        // A message here means some object failed to load a member, even if its probe still
        // happened to match.
        EXPECT_TRUE(ui.messages.isEmpty()) << setup.what << ": " << ui.messages.join(QLatin1Char('|')).toStdString();
    }
}

}  // namespace
