#include "text/PageResources.h"

#include "archive/Pack.h"
#include "archive/ResourceProvider.h"
#include "base/Cp1251.h"
#include "base/PathUtils.h"
#include "text/HtmlCharset.h"

#include <QPainter>
#include <QStringList>

namespace {

bool isPictureName(const QString &name) {
    static const QStringList extensions = {QStringLiteral(".bmp"), QStringLiteral(".gif"), QStringLiteral(".jpg"),
                                           QStringLiteral(".jpeg"), QStringLiteral(".png")};
    for (const QString &extension : extensions)
        if (name.endsWith(extension, Qt::CaseInsensitive)) return true;
    return false;
}

// One spelling for one file, whichever folder it was reached from, so that
// the history and the tree compare names as texts: the program's folder as
// it is, the rest with "\".
QString canonicalName(const QString &path) {
    const QString exe = GetExeDir();
    auto unified = [](QString text) { return text.replace(QLatin1Char('\\'), QLatin1Char('/')); };
    if (!unified(path).startsWith(unified(exe), Qt::CaseInsensitive)) return path;
    return exe + path.mid(exe.size()).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

}  // namespace

const QImage &MissingPicture() {
    static const QImage image = [] {
        QImage box(24, 24, QImage::Format_ARGB32_Premultiplied);
        box.fill(Qt::white);
        QPainter painter(&box);
        painter.setPen(QColor(160, 160, 160));
        painter.drawRect(0, 0, 23, 23);
        painter.setPen(QColor(200, 0, 0));
        painter.drawLine(6, 6, 17, 17);
        painter.drawLine(17, 6, 6, 17);
        return box;
    }();
    return image;
}

QString PageNotFoundText(const QString &file) { return QStringLiteral("Не найден файл: ") + file; }

std::optional<PageSource> ReadPage(const ResourceProvider &resources, const QString &file, const QString &folder) {
    if (!resources.exists(file)) return std::nullopt;
    QString resolved = ResolvePath(file, folder);
    if (!resources.exists(resolved)) resolved = ResolvePath(file, GetExeDir());
    PageSource page{canonicalName(resolved), {}};
    // A picture is shown as a document of that one picture.
    if (isPictureName(file)) {
        page.html = QStringLiteral("<img src=\"%1\">").arg(page.file);
        return page;
    }
    const auto pack = resources.openPack(file);
    const QByteArray bytes = pack ? pack->bytes() : QByteArray();
    page.bytes = bytes.size();
    page.html = decodePage(bytes);
    return page;
}

std::optional<QString> PageResourceName(const QUrl &url, const QString &pageFolder) {
    // A one-letter scheme is a drive.
    if (url.scheme().size() > 1 && url.scheme() != QLatin1String("file")) return std::nullopt;
    // The page's own text of the reference: "img\a.gif" arrives as "img%5Ca.gif".
    const QString name = url.isLocalFile() ? url.toLocalFile() : QUrl::fromPercentEncoding(url.toEncoded());
    if (name.isEmpty()) return QString();
    return ResolvePath(name, pageFolder);
}

QImage DecodePicture(const QByteArray &bytes) {
    QImage image;
    if (!image.loadFromData(bytes)) return MissingPicture();
    return image;
}

QImage ReadPicture(const ResourceProvider &resources, const QString &name) {
    // A missing picture is no error for the reader: the page shows without it.
    const std::optional<QByteArray> bytes = resources.find(name);
    return bytes ? DecodePicture(*bytes) : MissingPicture();
}

QString ReadStyleSheet(const ResourceProvider &resources, const QString &name) {
    const auto pack = resources.openPack(name);
    return pack ? Cp1251::decode(pack->bytes()) : QString();
}

std::optional<QString> ReadLinkedPage(const ResourceProvider &resources, const QString &name) {
    if (!resources.exists(name)) return std::nullopt;
    const auto pack = resources.openPack(name);
    return pack ? decodePage(pack->bytes()) : QString();
}
