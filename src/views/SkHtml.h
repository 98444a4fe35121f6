#pragma once
// TSkHtml: the manual's page view. Links are sorted by kind and routed
// (outside addresses to the browser, "$" links to the interpreter, pictures
// to the picture window, pages to the view with the contents tree kept in
// step, other documents to their programs); a label follows the page's
// title; with MoveCursor the page is dragged like a sheet.

#include "controls/SkLabel.h"
#include "language/HelpAction.h"
#include "views/HtmlEx.h"

#include <QPointer>
#include <functional>

class TSkTree;
class TSkTreeEx;

class TSkHtml : public THtmlEx {
    Q_OBJECT
public:
    static constexpr QLatin1String TypeWord{"html"};
    explicit TSkHtml(QWidget *parent = nullptr);

    int DragStartX = 0;
    int DragStartY = 0;
    QString Action;  // prefix for the texts of "$" links
    bool Dragging = false;
    bool MoveCursor = false;
    std::function<void(const RHelpAction &)> OnAction;
    bool PicturesInWindow = true;
    // Shows a linked picture in the picture window (page, picture link);
    // the family wires it, so that the view needs no window of its own.
    std::function<void(const QString &page, const QString &picture)> OnPictureLink;
    // "move": a press on the page moves the window instead of dragging the page.
    bool DragsForm = false;
    // Not owned; the builder sets them after building what they name.
    QPointer<TSkTreeEx> LinkTreeEx;
    QPointer<TSkTree> LinkTree;
    QPointer<TSkLabel> TitleLabel;
    // Shows the page's title on the label from now on (a label's
    // "html_title" key names the view).
    Q_INVOKABLE void LinkTitleLabel(TSkLabel *label);

    // Selects the linked tree's node for the page.
    void SyncTree(const QString &file);
    // The next occurrence (case-insensitive) after the caret, wrapping to the
    // top once; the selection stays when there is none.
    bool FindText(const QString &text);
    // Shows a document of only the picture resolved against the base file's
    // folder; returns the resolved name.
    QString ShowPicture(const QString &base, const QString &picture);
    // Shows the lines as one document with no base folder.
    void LoadStrings(const QStringList &lines);
    // Shows the content inside a table that fills the view, in a division
    // aligned by the word ("center" when empty).
    void ShowCentered(const QString &content, const QString &alignment);
    void SetMoveCursor(bool on);
    // "font_name" and "font_size": the pages' default font (a size of 0 or
    // less changes nothing). False for any other key. Throws ConversionError.
    bool SetFontKey(const QString &key, const QString &value);
    void UpdateTitle();
    // Routes a clicked link; true when the view must not follow it itself.
    bool HotSpotClick(const QString &link);
    // A click on a link: routed, then followed when nothing else took it.
    void linkClicked(const QString &link);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runAction(const QString &text);
    void followLink(const QString &link);
    // Shows a document the page links to, resolved against the page's folder.
    void openLinkedDocument(const QString &file, const QString &pageFolder);
};
