#pragma once
// A program folder whose archive holds a small manual: pages in Windows-1251
// and UTF-8, a style sheet, pictures (one animated) and a long page with an
// anchor; a page view on a form; the shell verbs and messages recorded.

#include "archive/ArchiveWriter.h"
#include "base/SystemUtils.h"
#include "support/AuthorText.h"
#include "support/LoaderFixture.h"
#include "support/TestPictures.h"
#include "views/HtmlViewer.h"
#include "views/PictureWindow.h"
#include "views/SkHtml.h"

#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

struct ShellCall {
    QString file, parameters, verb;
};

// Installed by the fixture's process state.
class RecordingSystem : public SystemLayer {
public:
    int shellOpen(const QString &file, const QString &parameters, const QString &verb) override {
        calls.append({file, parameters, verb});
        return 0;
    }
    int openDocument(const QString &fileOrAddress) override {
        documents.append(fileOrAddress);
        return 0;
    }
    QString defaultPrinter() override { return printer; }
    bool setWallpaper(const QString &, bool) override { return false; }
    std::optional<TDriveKind> driveKind(const QString &) override { return drive; }

    QList<ShellCall> calls;  // shellOpen: what may start a program
    QStringList documents;   // openDocument: shown, never started
    TDriveKind drive = dkFixed;
    QString printer;         // the default printer; none when empty
};

// A GIF of one pixel with two frames (red, then blue), looping.
inline QByteArray twoFrameGif() {
    QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
    gif += QByteArray("\xff\x00\x00\x00\x00\xff", 6);
    gif += QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (const char *data : {"\x44\x01", "\x4c\x01"}) {
        gif += QByteArray("\x21\xf9\x04\x00\x0a\x00\x00\x00", 8);
        gif += QByteArray("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
        gif += QByteArray("\x02\x02", 2) + QByteArray(data, 2) + QByteArray("\x00", 1);
    }
    return gif + QByteArray("\x3b", 1);
}

// Every picture the document refers to, as the document fetches it.
inline QList<std::pair<QString, QImage>> picturesOf(QTextDocument *document) {
    QList<std::pair<QString, QImage>> pictures;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QString name = format.toImageFormat().name();
            pictures.append({name, document->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>()});
        }
    return pictures;
}

// A page tall enough to scroll, with the anchor "part" far down.
inline QByteArray longPage(const char *title) {
    QByteArray page = QByteArray("<html><head><title>") + cp1251(title) + "</title></head><body>";
    for (int i = 0; i < 200; ++i) page += "<p>line " + QByteArray::number(i) + "</p>";
    return page + "<a name=\"part\"></a><p>the part</p></body></html>";
}

class HtmlFixture : public LoaderFixture {
protected:
    void SetUp() override {
        const QByteArray archive = ArchiveWriter::build({
            {"index.htm", cp1251("<html><head><title>Главная</title>"
                                 "<link rel=\"stylesheet\" href=\"css\\main.css\"></head>"
                                 "<body><p class=\"big\">Привет</p><img src=\"img\\logo.png\">"
                                 "<p>alpha beta alpha gamma</p></body></html>")},
            {"pages\\a.htm", cp1251("<html><head><title>Страница А</title></head><body>"
                                    "<img src=\"..\\img\\logo.png\"><img src=\"..\\img\\none.png\">"
                                    "<img src=\"..\\img\\anim.gif\"><a href=\"b.htm#part\">b</a></body></html>")},
            {"pages\\b.htm", longPage("Страница Б")},
            {"pages\\c.htm", longPage("Страница В")},
            {"pages\\utf.htm", QString::fromUtf8("<html><head><meta charset=\"utf-8\"><title>Юникод</title></head>"
                                                 "<body><p>Привет</p></body></html>")
                                   .toUtf8()},
            {"pages\\hidden.htm", QByteArray("<p>visible</p><div style=\"display:none\">secret<div>inner</div>"
                                             "</div><p>after</p><span style='DISPLAY : none'>gone</span>"
                                             "<p class=\"x\">shown</p>")},
            {"css\\main.css", QByteArray(".big { color: #ff0000; }")},
            {"img\\logo.png", pngOf(7, 5)},
            {"img\\anim.gif", twoFrameGif()},
        });
        ASSERT_FALSE(archive.isEmpty());
        start(archive, &system);
        if (HasFatalFailure()) return;
        view = new TSkHtml(form.get());
        // As the family wires it.
        view->OnPictureLink = [view = view](const QString &page, const QString &picture) {
            ShowPictureWindow(page, picture, &view->Viewer->resources());
        };
        view->resize(400, 300);
        form->resize(400, 300);
        form->show();
        view->OnAction = [this](const RHelpAction &action) { actions << action.Text; };
    }

    // The name the view gives a member of the archive.
    QString full(const QString &member) const { return dir.path() + member; }

    RecordingSystem system;
    TSkHtml *view = nullptr;  // owned by the form
    QStringList actions;
};
