#include "views/SkHtml.h"

#include "archive/Archive.h"
#include "archive/ResourceProvider.h"
#include "base/PathUtils.h"
#include "base/TextUtils.h"
#include "base/SystemUtils.h"
#include "base/UiServices.h"
#include "controls/SkLabel.h"
#include "views/HtmlViewer.h"
#include "views/SkTree.h"
#include "views/SkTreeEx.h"

#include <QMouseEvent>
#include <QScrollBar>

namespace {

// The extension of the name with its dot, lower-case; empty when none.
QString extensionOf(const QString &name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype separator = qMax(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    return dot > separator ? name.mid(dot).toLower() : QString();
}

bool isPageExtension(const QString &ext) {
    return ext == QLatin1String(".htm") || ext == QLatin1String(".html");
}

bool isPictureExtension(const QString &ext) {
    return ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg") || ext == QLatin1String(".gif") ||
           ext == QLatin1String(".bmp") || ext == QLatin1String(".png");
}

// What the reader is told for a link to a program: a page may show a
// document, never run anything.
QString programLinkMessage(const QString &name) {
    return QStringLiteral("Программа по ссылке не запускается \r\n") + name;
}

}  // namespace

TSkHtml::TSkHtml(QWidget *parent) : THtmlEx(parent) {
    connect(Viewer, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &url) { linkClicked(QUrl::fromPercentEncoding(url.toEncoded())); });
    connect(Viewer, qOverload<const QUrl &>(&QTextBrowser::highlighted), this, &THtmlEx::SyncScrollBars);
    connect(Viewer, &THtmlViewer::historyChanged, this, &TSkHtml::UpdateTitle);
    Viewer->viewport()->installEventFilter(this);
}

void TSkHtml::runAction(const QString &text) {
    if (!OnAction) return;
    RHelpAction action;
    action.Text = text;
    OnAction(action);
}

bool TSkHtml::HotSpotClick(const QString &link) {
    // Only the scheme at the very start counts: "file:///x?http:" is no web
    // address.
    if (IsOutsideAddress(link)) {
        OpenDocument(link);
        return true;
    }
    // Any other address ("file:", "javascript:", "data:") names no page of
    // the manual.
    if (HasAddressScheme(link)) {
        uiServices().showMessage(MissingFileMessage(link));
        return true;
    }
    const QString lower = link.toLower();
    const QString name = lower.section(QLatin1Char('#'), 0, 0);
    const QString ext = extensionOf(name);
    const QString pageFolder = ParentFolder(CurrentFile());

    if (link.startsWith(QLatin1Char('$'))) {
        const QString text = link.mid(1);
        runAction(Action.isEmpty() ? text : Action + QLatin1Char('*') + text);
        // A program link is only run: one that happens to end in ".htm" is
        // no page of this view, and following it would only report it missing.
        return true;
    }
    if (ext == QLatin1String(".swf")) {
        // No command has this word: it reaches the window that owns the
        // interpreter, which plays the movie.
        runAction(QStringLiteral("swf*") + ResolvePath(link, pageFolder));
        return false;
    }
    if (isPictureExtension(ext)) {
        if (PicturesInWindow) {
            if (OnPictureLink) OnPictureLink(CurrentFile(), link);
        }
        else
            runAction(Action.isEmpty() ? link : Action + QLatin1Char('*') + link);
        return true;
    }
    if (isPageExtension(ext)) {
        SyncTree(name);
        return false;  // the view follows it itself
    }
    if (!name.isEmpty()) openLinkedDocument(link.section(QLatin1Char('#'), 0, 0), pageFolder);
    return false;
}

void TSkHtml::openLinkedDocument(const QString &file, const QString &pageFolder) {
    // A document of another kind opens in the program the desktop gives it,
    // when it is a file of the manual's own folder tree; the desktop is
    // given its real name, so no link in between can lead it elsewhere.
    const std::optional<QString> real = Viewer->resources().localFile(ResolvePath(file, pageFolder));
    if (!real) {
        uiServices().showMessage(MissingFileMessage(file));
        return;
    }
    if (IsProgramFile(*real)) {
        uiServices().showMessage(programLinkMessage(file));
        return;
    }
    OpenDocument(*real);
}

void TSkHtml::followLink(const QString &link) {
    const qsizetype hash = link.indexOf(QLatin1Char('#'));
    const QString file = hash < 0 ? link : link.left(hash);
    const QString anchor = hash < 0 ? QString() : link.mid(hash + 1);
    if (file.isEmpty()) {
        if (!anchor.isEmpty()) Viewer->goToAnchor(anchor);
        SyncScrollBars();
        return;
    }
    const QString ext = extensionOf(file);
    if (!isPageExtension(ext) && !isPictureExtension(ext)) return;
    const QString full = ResolvePath(file, ParentFolder(CurrentFile()));
    if (isPageExtension(ext) && full.compare(CurrentFile(), Qt::CaseInsensitive) == 0) {
        // The page shown: only its anchor is sought.
        if (!anchor.isEmpty()) Viewer->goToAnchor(anchor);
        SyncScrollBars();
        return;
    }
    LoadFile(anchor.isEmpty() ? full : full + QLatin1Char('#') + anchor);
}

void TSkHtml::linkClicked(const QString &link) {
    if (!HotSpotClick(link)) followLink(link);
}

void TSkHtml::SyncTree(const QString &file) {
    if (LinkTreeEx) {
        const QString name = StripExeDir(ResolvePath(file, GetExeDir()));
        if (LinkTreeEx->SelectedLink().compare(name, Qt::CaseInsensitive) != 0)
            LinkTreeEx->FocusItem(LinkTreeEx->FindItemByLink(name));
    } else if (LinkTree) {
        QString name = ResolvePath(file, GetExeDir());
        if (!Viewer->resources().exists(name)) name = ResolvePath(file, ParentFolder(CurrentFile()));
        name = StripExeDir(name);
        if (LinkTree->SelectedLink().compare(name, Qt::CaseInsensitive) != 0)
            LinkTree->SelectNode(LinkTree->FindNodeByLink(name));
    }
}

bool TSkHtml::FindText(const QString &text) {
    if (text.isEmpty()) return false;
    Viewer->finishLoading();
    const QTextCursor saved = Viewer->textCursor();
    bool found = Viewer->find(text);
    if (!found) {
        QTextCursor top = saved;
        top.setPosition(0);
        Viewer->setTextCursor(top);
        found = Viewer->find(text);
    }
    if (!found) Viewer->setTextCursor(saved);
    SyncScrollBars();
    return found;
}

QString TSkHtml::ShowPicture(const QString &base, const QString &picture) {
    const QString resolved = ResolvePath(picture, ParentFolder(base));
    Viewer->loadFromString(QStringLiteral("<img src=\"%1\">").arg(resolved), QString());
    SyncScrollBars();
    return resolved;
}

void TSkHtml::LoadStrings(const QStringList &lines) {
    QString text;
    for (const QString &line : lines) text += line + QStringLiteral("\r\n");
    Viewer->loadFromString(text, QString());
    SyncScrollBars();
}

void TSkHtml::ShowCentered(const QString &content, const QString &alignment) {
    LoadStrings({QStringLiteral("<table width=\"100%\" height=\"100%\" border=\"0\"><tr><td><div align=\"%1\">")
                     .arg(alignment.isEmpty() ? QStringLiteral("center") : alignment),
                 content, QStringLiteral("</div></td></tr></table>")});
}

bool TSkHtml::SetFontKey(const QString &key, const QString &value) {
    QFont font = Viewer->document()->defaultFont();
    if (key == QLatin1String("font_name")) {
        font.setFamily(value);
    } else if (key == QLatin1String("font_size")) {
        const int size = TextToInt(value);
        if (size <= 0) return true;
        font.setPointSize(size);
    } else {
        return false;
    }
    Viewer->document()->setDefaultFont(font);
    return true;
}

void TSkHtml::SetMoveCursor(bool on) {
    MoveCursor = on;
    // A page that is dragged like a sheet cannot select text at the same time.
    Viewer->setTextInteractionFlags(on ? Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard
                                       : Qt::TextBrowserInteraction);
}

void TSkHtml::UpdateTitle() {
    if (TitleLabel) TitleLabel->setText(HistoryTitle(HistoryIndex()));
    SyncScrollBars();
}

bool TSkHtml::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Viewer->viewport() && MoveCursor && !DragsForm) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            DragStartX = at.x();
            DragStartY = at.y();
            Dragging = true;
            break;
        }
        case QEvent::MouseButtonRelease:
            Dragging = false;
            break;
        case QEvent::MouseMove:
            if (Dragging) {
                // The start stays put: the farther the pointer, the faster the page goes.
                const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
                Viewer->setHorzPosition(Viewer->horzPosition() + (DragStartX - at.x()) / 10);
                Viewer->setPosition(Viewer->position() + (DragStartY - at.y()) / 10);
                SyncScrollBars();
            }
            break;
        default:
            break;
        }
    }
    return THtmlEx::eventFilter(watched, event);
}

void TSkHtml::LinkTitleLabel(TSkLabel *label) {
    TitleLabel = label;
    // A page loaded by an earlier key already has a title to show.
    if (HistoryCount() > 0) UpdateTitle();
}
