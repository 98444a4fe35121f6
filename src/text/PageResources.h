#pragma once
// How a page of the manual and what it names are read, the same for the page
// view and for a page printed where no view is: the page found first beside
// the page shown and then in the manual's folder, in its charset; a picture
// name shown as a document of that one picture; pictures and style sheets
// resolved against the page's folder; a picture that cannot be had drawn as
// a small placeholder.

#include <QImage>
#include <QString>
#include <QUrl>
#include <optional>

class ResourceProvider;

// What a page shows for a picture it cannot have: a framed box with a cross.
const QImage &MissingPicture();

// The text a page that cannot be found gives: "Не найден файл: " + file.
QString PageNotFoundText(const QString &file);

struct PageSource {
    QString file;  // the name the page goes by: resolved, one spelling for one file
    QString html;  // its markup, decoded
    qsizetype bytes = 0;  // the size of the file read (none for a picture)
};

// The page a name (without "#anchor") names, resolved against `folder` (the
// folder of the page shown) and, when that holds no such file, against the
// manual's folder. Nothing when the manual has no such file at all.
std::optional<PageSource> ReadPage(const ResourceProvider &resources, const QString &file, const QString &folder);

// The manual's name that a page's reference stands for, resolved against the
// page's folder; empty when it names nothing. Nothing for an address with a
// scheme ("http:", "data:"; "file:" and one-letter drives excepted), which is
// no file of the manual.
std::optional<QString> PageResourceName(const QUrl &url, const QString &pageFolder);

// A picture a page shows; the placeholder when it is missing or unreadable.
// An animated picture gives its first frame.
QImage ReadPicture(const ResourceProvider &resources, const QString &name);
// The picture in the bytes; the placeholder when they hold none.
QImage DecodePicture(const QByteArray &bytes);
// A style sheet a page links (Windows-1251), told missing as any file is.
QString ReadStyleSheet(const ResourceProvider &resources, const QString &name);
// Another page asked for as a resource, in its charset; nothing when missing.
std::optional<QString> ReadLinkedPage(const ResourceProvider &resources, const QString &name);
