// Where each kind of link goes, the contents tree kept in step, find with its
// one wrap, drag scrolling, editing a page, and the commands of an "html"
// object built from a structure file.

#include "views/HtmlFixture.h"

#include "controls/SkLabel.h"
#include "interpreter/ControlFamily.h"
#include "views/PictureWindow.h"
#include "views/SkTree.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace {

// Each test here starts with pages\a.htm already shown. Relative links therefore resolve against
// the pages folder, and CurrentFile begins at that page. If the load fails, the ASSERT in SetUp
// stops the test before its body runs.
class HtmlLinksTest : public HtmlFixture {
protected:
    void SetUp() override {
        HtmlFixture::SetUp();
        ASSERT_TRUE(view->LoadFile("pages\\a.htm"));
    }
};

TEST_F(HtmlLinksTest, EachKindOfLinkGoesToItsPlace) {
    struct Case {
        const char *link;
        const char *prefix;        // the view's Action
        const char *action;        // run through OnAction; empty: none
        const char *document;      // handed to the desktop to show; empty: none
        const char *pageAfter;     // the page shown afterwards
    };
    // This is the folder of a.htm with a trailing separator. It replaces '@' in an expected
    // action, so "swf*@movie.swf" expects "swf*" followed by the pages folder and "movie.swf".
    const QString pages = dir.path() + QStringLiteral("pages\\");
    const Case cases[] = {
        {"HTTP://example.org/x.htm", "", "", "HTTP://example.org/x.htm", "pages\\a.htm"},
        {"https://example.org/", "", "", "https://example.org/", "pages\\a.htm"},
        {"$html_load*view2*b.htm", "", "html_load*view2*b.htm", "", "pages\\a.htm"},
        {"$scheme1.jpg", "img_load*pic", "img_load*pic*scheme1.jpg", "", "pages\\a.htm"},
        {"$Run*X", "", "Run*X", "", "pages\\a.htm"},
        {"movie.swf", "", "swf*@movie.swf", "", "pages\\a.htm"},
        {"Part.HTM", "", "", "", "pages\\a.htm"},  // a missing page: reported, the page stays
        {"B.htm#part", "", "", "", "pages\\b.htm"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        ASSERT_TRUE(view->LoadFile("pages\\a.htm"));
        actions.clear();
        system.calls.clear();
        system.documents.clear();
        ui.messages.clear();
        // Only the "$scheme1.jpg" case sets a prefix. Its expected action
        // "img_load*pic*scheme1.jpg" shows the rule: the prefix, then '*', then the link without
        // its '$'.
        view->Action = QString::fromLatin1(c.prefix);
        view->linkClicked(QString::fromLatin1(c.link));

        QString action = QString::fromLatin1(c.action).replace(QLatin1Char('@'), pages);
        EXPECT_EQ(actions, action.isEmpty() ? QStringList() : QStringList{action});
        const QString document = QString::fromLatin1(c.document);
        EXPECT_EQ(system.documents, document.isEmpty() ? QStringList() : QStringList{document});
        // No link of any kind here starts a program; even "$Run*X" only yields the action "Run*X".
        EXPECT_TRUE(system.calls.isEmpty());
        // The comparison ignores case, so a page reached through the link spelled "B.htm" still
        // matches full("pages\\b.htm").
        EXPECT_EQ(view->CurrentFile().compare(full(QString::fromLatin1(c.pageAfter)), Qt::CaseInsensitive), 0)
            << view->CurrentFile().toStdString();
        // Only the missing page expects a message: the not-found text, then the pages folder, then
        // the link as written. Every other case must leave the message list empty.
        if (QByteArray(c.link) == "Part.HTM")
            EXPECT_EQ(ui.messages, QStringList{QString::fromUtf8("Не найден файл: ") + pages + "Part.HTM"});
        else
            EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").toStdString();
    }
    // The anchor of the page followed last was sought.
    EXPECT_GT(view->Viewer->position(), 0);
}

// An ordinary link shows a document of the manual or opens an outside
// address; it never starts a program, and a link to anything else (another
// kind of address, a file outside the manual's folder tree, a program) is
// refused with a message.
TEST_F(HtmlLinksTest, OrdinaryLinksShowDocumentsOfTheManualAndNeverStartPrograms) {
    // Writes a small shell script and makes it executable by its owner, so the view could start it
    // if it treated it as a program. Returns the script's full path.
    const auto executable = [](const TempDir &where, const QString &name) {
        const QString file = where.write(name, "#!/bin/sh\necho started\n");
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file;
    };
    // Expected documents are canonical paths, so the view must hand the desktop a resolved path
    // rather than the link as written.
    const QString manual = QFileInfo(dir.write(QStringLiteral("pages/manual.pdf"), "%PDF")).canonicalFilePath();
    const QString above = QFileInfo(dir.write(QStringLiteral("guide.pdf"), "%PDF")).canonicalFilePath();
    const QString tool = executable(dir, QStringLiteral("bin/tool"));
    // A second temporary folder outside the manual's tree. The secret document and the outside
    // tool live there.
    TempDir elsewhere;
    const QString secret = elsewhere.write(QStringLiteral("private/secret.pdf"), "%PDF");
    const QString outsideTool = executable(elsewhere, QStringLiteral("bin/tool"));
    // leak.pdf sits inside pages but is a link to the secret file. Its case expects a refusal, so
    // the check must go by where the file really is, not where its name lies.
    ASSERT_TRUE(QFile::link(secret, dir.path() + QStringLiteral("pages/leak.pdf")));
    // Climbs two levels out of the pages folder and into the other temporary folder by its name.
    // It reaches that folder's file only when both temporary folders share a parent.
    const QString climb = QStringLiteral("..\\..\\") + QDir(elsewhere.path()).dirName() +
                          QStringLiteral("\\private\\secret.pdf");
    // Both messages end in CR LF, and the link follows exactly as written, e.g. missing +
    // "absent.doc".
    const QString missing = QString::fromUtf8("Не найден файл \r\n");
    const QString program = QString::fromUtf8("Программа по ссылке не запускается \r\n");

    struct Case {
        QString link;
        QString document;  // handed to the desktop to show; empty: none
        QString message;   // empty: none
    };
    // HTTP in capitals and mailto reach the desktop unchanged. A manual file found with a
    // different case or an anchor ("Manual.PDF#page=2") opens the canonical manual.pdf. Programs
    // inside the manual get the program message. Everything outside the tree, and the file,
    // javascript and data schemes, get the missing message, as does a scheme-like word inside a
    // path ("see/ftp:host/file").
    const QList<Case> cases = {
        {QStringLiteral("HTTP://example.org/x.htm"), QStringLiteral("HTTP://example.org/x.htm"), {}},
        {QStringLiteral("mailto:reader@example.org"), QStringLiteral("mailto:reader@example.org"), {}},
        {QStringLiteral("manual.pdf"), manual, {}},
        {QStringLiteral("Manual.PDF#page=2"), manual, {}},
        {QStringLiteral("..\\guide.pdf"), above, {}},  // climbs, but stays in the manual
        {QStringLiteral("..\\bin\\tool"), {}, program + QStringLiteral("..\\bin\\tool")},
        {tool, {}, program + tool},
        {outsideTool, {}, missing + outsideTool},
        {secret, {}, missing + secret},
        {climb, {}, missing + climb},
        {QStringLiteral("leak.pdf"), {}, missing + QStringLiteral("leak.pdf")},
        {QStringLiteral("absent.doc"), {}, missing + QStringLiteral("absent.doc")},
        {QStringLiteral("see/ftp:host/file"), {}, missing + QStringLiteral("see/ftp:host/file")},
        {QStringLiteral("file://") + tool, {}, missing + QStringLiteral("file://") + tool},
        {QStringLiteral("file:///x?http://y"), {}, missing + QStringLiteral("file:///x?http://y")},
        {QStringLiteral("javascript:alert('http:')"), {}, missing + QStringLiteral("javascript:alert('http:')")},
        {QStringLiteral("data:text/html,x"), {}, missing + QStringLiteral("data:text/html,x")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        ASSERT_TRUE(view->LoadFile("pages\\a.htm"));
        system.documents.clear();
        system.calls.clear();
        ui.messages.clear();
        actions.clear();
        view->linkClicked(c.link);
        // value(0) yields an empty call when the list is empty, so the failure text can always be
        // built.
        EXPECT_TRUE(system.calls.isEmpty()) << system.calls.value(0).file.toStdString();  // nothing started
        EXPECT_EQ(system.documents, c.document.isEmpty() ? QStringList() : QStringList{c.document});
        EXPECT_EQ(ui.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_TRUE(actions.isEmpty());
        // None of these links changes the page shown.
        EXPECT_EQ(view->CurrentFile(), full("pages\\a.htm"));
    }
}

// The timer can only fire before the check below if linkClicked runs an event loop while the
// picture window is open. The callback sets the flag and closes the window, which lets linkClicked
// return.
TEST_F(HtmlLinksTest, PictureLinksOpenThePictureWindowOrBecomeActions) {
    bool windowOpened = false;
    QTimer::singleShot(0, [&] {
        if (TfrmViewPic *window = openPictureWindow()) {
            windowOpened = true;
            window->butCloseClick();
        }
    });
    view->linkClicked(QStringLiteral("..\\img\\logo.png"));
    EXPECT_TRUE(windowOpened);
    EXPECT_TRUE(actions.isEmpty());

    // With pictures not shown in a window and an Action prefix set, a picture link becomes an
    // action: the prefix, '*', then the link as written, unresolved. The page stays.
    view->PicturesInWindow = false;
    view->Action = QStringLiteral("img_load*pic");
    view->linkClicked(QStringLiteral("img/p1.gif"));
    EXPECT_EQ(actions, QStringList{QStringLiteral("img_load*pic*img/p1.gif")});
    EXPECT_EQ(view->CurrentFile(), full("pages\\a.htm"));
}

TEST_F(HtmlLinksTest, TheLinkedTreeFollowsThePage) {
    // The tree description is written in Windows-1251. Each line is "name;link;", and the tab
    // indent puts the two pages under the main entry.
    dir.write(QStringLiteral("tree.txt"), cp1251("Главная;index.htm;\r\n\tА;pages\\a.htm;\r\n\tБ;pages\\b.htm;\r\n"));
    auto *tree = new TSkTree(form.get());
    tree->LoadDescription(QStringLiteral("tree.txt"));
    ASSERT_NE(tree->FindNodeByLink(QStringLiteral("pages\\b.htm")), nullptr);
    view->LinkTree = tree;

    struct Step {
        std::function<void()> act;
        const char *selected;
    };
    // SyncTree finds its node ignoring case ("pages\\A.HTM" selects pages\a.htm). A clicked link
    // relative to the page selects b.htm with the anchor dropped. HistoryFile(1) is the full name
    // of a.htm, the entry just older than b.htm. A page with no node leaves no selection, so
    // SelectedLink is empty.
    const Step steps[] = {
        {[&] { view->SyncTree(QStringLiteral("pages\\A.HTM")); }, "pages\\a.htm"},
        {[&] { view->linkClicked(QStringLiteral("B.htm#part")); }, "pages\\b.htm"},  // a link relative to the page
        {[&] { view->SyncTree(view->HistoryFile(1)); }, "pages\\a.htm"},              // a full name
        {[&] { view->SyncTree(QStringLiteral("pages\\none.htm")); }, ""},
    };
    for (const Step &step : steps) {
        step.act();
        EXPECT_EQ(tree->SelectedLink(), QString::fromLatin1(step.selected));
    }
}

TEST_F(HtmlLinksTest, FindWrapsToTheTopOnce) {
    ASSERT_TRUE(view->LoadFile("index.htm"));
    const QString text = view->Viewer->toPlainText();
    // These are the offsets of the first two occurrences of "alpha" in index.htm's plain text. The
    // upper-case query shows the search ignores case.
    const int first = int(text.indexOf(QLatin1String("alpha")));
    const int second = int(text.indexOf(QLatin1String("alpha"), first + 1));
    // The third search starts after the second hit, finds nothing further down, and wraps to the
    // first hit.
    const int expected[] = {first, second, first};  // the third search wraps
    for (int at : expected) {
        ASSERT_TRUE(view->FindText(QStringLiteral("ALPHA")));
        EXPECT_EQ(view->Viewer->textCursor().selectionStart(), at);
    }
    const QTextCursor before = view->Viewer->textCursor();
    // A failed search leaves the previous selection exactly as it was, start and end.
    EXPECT_FALSE(view->FindText(QStringLiteral("zebra")));
    EXPECT_EQ(view->Viewer->textCursor().selectionStart(), before.selectionStart());
    EXPECT_EQ(view->Viewer->textCursor().selectionEnd(), before.selectionEnd());
}

void mouse(QWidget *target, QEvent::Type type, QPoint at) {
    // Press and move report the left button as held, and release reports no buttons. The event
    // goes straight to the widget, with no real pointer involved.
    QMouseEvent event(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

TEST_F(HtmlLinksTest, DraggingScrollsOnlyWithMoveCursor) {
    ASSERT_TRUE(view->LoadFile("pages\\b.htm"));
    QWidget *sheet = view->Viewer->viewport();
    // Each pass starts from position 100. Two moves should add 10 only when the move cursor is on.
    // Both moves land on the same point, yet each adds 5, so the scroll per move does not depend
    // on the distance from the previous move. The move after the release must add nothing, because
    // the drag has ended.
    for (bool moveCursor : {false, true}) {
        SCOPED_TRACE(moveCursor);
        view->SetMoveCursor(moveCursor);
        view->SetPosition(100);
        mouse(sheet, QEvent::MouseButtonPress, {100, 100});
        mouse(sheet, QEvent::MouseMove, {100, 50});  // 50 up: 5 down per move
        mouse(sheet, QEvent::MouseMove, {100, 50});
        mouse(sheet, QEvent::MouseButtonRelease, {100, 50});
        mouse(sheet, QEvent::MouseMove, {100, 50});  // after the release: nothing
        EXPECT_EQ(view->Viewer->position(), moveCursor ? 110 : 100);
    }
}

// Counts how often the folder is asked for and always returns answer. Left empty, that answer is
// what the cancelled-prompt test relies on.
class EditUi : public RecordingUi {
public:
    QString folderDialog(const QString &) override {
        ++asked;
        return answer;
    }
    int asked = 0;
    QString answer;
};

TEST_F(HtmlLinksTest, AltEOpensThePageInTheEditor) {
    EditUi editUi;
    // The folder chosen for copies. The page copy is then expected at src\a.htm, under the page's
    // own file name.
    editUi.answer = dir.path() + QStringLiteral("src");
    auto altE = [&](QEvent::Type type) {
        QKeyEvent event(type, Qt::Key_E, Qt::AltModifier);
        QApplication::sendEvent(view->Viewer, &event);
    };
    const QString copy = dir.path() + QStringLiteral("src\\a.htm");
    altE(QEvent::KeyPress);
    altE(QEvent::KeyRelease);  // the release edits again, without asking again
    EXPECT_EQ(editUi.asked, 1);
    // Both the press and the release edit, but the folder is asked for only once. The second call
    // edits the copy with the verb "edit".
    ASSERT_EQ(system.calls.size(), 2);
    EXPECT_EQ(system.calls[1].file, copy);
    EXPECT_EQ(system.calls[1].verb, QStringLiteral("edit"));

    // Once an editor program is stored under "EditHtml", Alt+E starts that program with the copy
    // as its parameter and the verb "open". The folder is not asked for again.
    SettingsStore::writeString(QStringLiteral("Software\\Vantor\\Quillbench"), QStringLiteral("EditHtml"),
                               QStringLiteral("/usr/bin/editor"));
    system.calls.clear();
    altE(QEvent::KeyPress);
    ASSERT_EQ(system.calls.size(), 1);
    EXPECT_EQ(system.calls[0].file, QStringLiteral("/usr/bin/editor"));
    EXPECT_EQ(system.calls[0].parameters, copy);
    EXPECT_EQ(system.calls[0].verb, QStringLiteral("open"));

    // A loose page is edited where it lies; from a CD nothing happens.
    dir.write(QStringLiteral("loose.htm"), "<p>x</p>");
    ASSERT_TRUE(view->LoadFile("loose.htm"));
    system.calls.clear();
    altE(QEvent::KeyPress);
    ASSERT_EQ(system.calls.size(), 1);
    EXPECT_EQ(system.calls[0].parameters, full("loose.htm"));
    // When the system double reports a CD drive, Alt+E starts nothing; the call count stays at 1.
    system.drive = dkCDROM;
    altE(QEvent::KeyPress);
    EXPECT_EQ(system.calls.size(), 1);
    // Shift+Alt+E is not the editing key.
    system.drive = dkFixed;
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier);
    QApplication::sendEvent(view->Viewer, &shifted);
    EXPECT_EQ(system.calls.size(), 1);
}

// With an empty answer, the one prompt starts nothing and EditFolder stays empty.
TEST_F(HtmlLinksTest, ACancelledFolderPromptEditsNothing) {
    EditUi editUi;  // answers cancelled
    QKeyEvent event(QEvent::KeyPress, Qt::Key_E, Qt::AltModifier);
    QApplication::sendEvent(view->Viewer, &event);
    EXPECT_EQ(editUi.asked, 1);
    EXPECT_TRUE(system.calls.isEmpty());
    EXPECT_TRUE(view->EditFolder.isEmpty());
}

// This fixture shows no page beforehand; each test builds its view from a structure text through
// load().
class HtmlCommandsTest : public HtmlFixture {};

TEST_F(HtmlCommandsTest, TheCommandsOfTheView) {
    dir.write(QStringLiteral("tree.txt"), cp1251("А;pages\\a.htm;\r\nБ;pages\\b.htm;\r\nВ;pages\\c.htm;\r\n"));
    // Sections name the objects and "type" picks their kind. The html view shows its page title in
    // the label named by label_title, and keeps the tree named by link_tree in step.
    TSkStract *sk = load(R"([main]
type=form
[title]
type=label
[tree]
type=tree
load=tree.txt
[view]
type=html
label_title=title
link_tree=tree
load=pages\a.htm
)");
    ASSERT_TRUE(loaded);
    auto *built = qobject_cast<TSkHtml *>(sk->GetComponent(QStringLiteral("view"), QStringLiteral("html")));
    ASSERT_NE(built, nullptr);
    auto *tree = qobject_cast<TSkTree *>(sk->GetComponent(QStringLiteral("tree"), QStringLiteral("tree")));
    TSkLabel *label = sk->Get<TSkLabel>(QStringLiteral("title"));
    EXPECT_EQ(label->text(), QString::fromUtf8("Страница А"));

    struct Step {
        const char *action;
        const char *page;
        int index;
        const char *selected;  // in the tree; nullptr: not looked at
    };
    // After two loads the history is c at index 0, b at 1, a at 2, so index 0 is the newest. The
    // command name ignores case. Back stops at 2 once nothing is older. html_go_history moves the
    // page but does not sync the tree, which stays on b. html_load with no page named changes
    // nothing.
    const Step steps[] = {
        {"html_load*view*pages\\b.htm", "pages\\b.htm", 0, "pages\\b.htm"},
        {"HTML_LOAD*view*pages\\c.htm", "pages\\c.htm", 0, "pages\\c.htm"},
        {"html_back*view", "pages\\b.htm", 1, "pages\\b.htm"},
        {"html_back*view", "pages\\a.htm", 2, "pages\\a.htm"},
        {"html_back*view", "pages\\a.htm", 2, "pages\\a.htm"},  // nothing older
        {"html_forward*view", "pages\\b.htm", 1, "pages\\b.htm"},
        {"html_go_history*view*0", "pages\\c.htm", 0, "pages\\b.htm"},  // no tree sync
        {"html_forward*view", "pages\\c.htm", 0, nullptr},
        {"html_load*view", "pages\\c.htm", 0, nullptr},  // no page named: nothing
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.action);
        sk->RunActionText(QString::fromLatin1(step.action));
        EXPECT_EQ(built->CurrentFile(), full(QString::fromLatin1(step.page)));
        EXPECT_EQ(built->HistoryIndex(), step.index);
        if (step.selected) {
            EXPECT_EQ(tree->SelectedLink(), QString::fromLatin1(step.selected));
        }
    }
    // The label follows the title of the page shown last, c.htm.
    EXPECT_EQ(label->text(), QString::fromUtf8("Страница В"));

    built->SetPosition(120);
    sk->RunActionText(QStringLiteral("html_go_top*view"));
    EXPECT_EQ(built->Viewer->position(), 0);

    // "//" joins two commands in one action text. They run in order: select everything, then copy
    // it.
    sk->RunActionText(QStringLiteral("html_sel_all*view//html_copy*view"));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QLatin1String("the part")));

    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").toStdString();
    // A history index that is not an integer is reported through the UI as a message, and the page
    // does not move.
    sk->RunActionText(QStringLiteral("html_go_history*view*x"));
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("'x' is not a valid integer value")});

    // The html family's dump records the current file as it was loaded (relative), the history
    // index, the title, and the history newest first. So entry 2 is a.htm with its own title.
    QJsonObject json;
    ASSERT_TRUE(familyOfType(QStringLiteral("html"))->dump(built, json));
    EXPECT_EQ(json[QStringLiteral("currentFile")].toString(), QStringLiteral("pages\\c.htm"));
    EXPECT_EQ(json[QStringLiteral("historyIndex")].toInt(), 0);
    EXPECT_EQ(json[QStringLiteral("title")].toString(), QString::fromUtf8("Страница В"));
    const QJsonArray history = json[QStringLiteral("history")].toArray();
    ASSERT_EQ(history.size(), 3);
    EXPECT_EQ(history[2].toObject()[QStringLiteral("file")].toString(), QStringLiteral("pages\\a.htm"));
    EXPECT_EQ(history[2].toObject()[QStringLiteral("title")].toString(), QString::fromUtf8("Страница А"));
}

TEST_F(HtmlCommandsTest, ProgramLinksRunInTheInterpreter) {
    TSkStract *sk = load(R"([main]
type=form
[view]
type=html
action=html_load*view
load=index.htm
)");
    auto *built = qobject_cast<TSkHtml *>(sk->GetComponent(QStringLiteral("view"), QStringLiteral("html")));
    ASSERT_NE(built, nullptr);
    // The view's action "html_load*view" plus '*' plus the link without its '$' runs through the
    // interpreter as "html_load*view*pages\\b.htm". That loads b.htm with no message.
    built->linkClicked(QStringLiteral("$pages\\b.htm"));
    EXPECT_EQ(built->CurrentFile(), full("pages\\b.htm"));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").toStdString();
}

}  // namespace
