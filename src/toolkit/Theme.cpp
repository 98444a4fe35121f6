// Themes as style sheets. A theme file holds UTF-8 text (style sheets are
// written in editors that save UTF-8; the Windows-1251 of structure files
// does not apply to them). A file is taken as a theme when it decodes
// cleanly, holds no NUL byte, has at least one rule and balanced braces;
// anything else counts as damaged and loads nothing, without a message.
//
// Style objects that a theme lacks fall back to its "default" object: the
// widget keeps the name it asked for in "themeObjectRequested" and carries
// "default" in "themeObject", which is what the sheet's selectors see.
// Whenever the sheets in force change, every widget's choice is made again.

#include "toolkit/Theme.h"

#include "archive/Archive.h"
#include "archive/Pack.h"
#include "archive/Resources.h"
#include "base/PathUtils.h"
#include "toolkit/Logging.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStyle>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <optional>

namespace {

const char *const kObjectProperty = "themeObject";
const char *const kRequestedProperty = "themeObjectRequested";
const QString kDefaultObject = QStringLiteral("default");

QString s_currentTheme;

// The style objects a sheet names, lower-cased name -> the sheet's spelling.
QHash<QString, QString> objectsOf(const QString &sheet) {
    static QHash<QString, QHash<QString, QString>> cache;
    if (const auto it = cache.constFind(sheet); it != cache.constEnd()) return *it;
    static const QRegularExpression selector(
        QStringLiteral(R"(\[\s*themeObject\s*=\s*["']?([^"'\]]*?)["']?\s*\])"));
    QHash<QString, QString> names;
    for (auto it = selector.globalMatch(sheet); it.hasNext();) {
        const QString name = it.next().captured(1);
        names.insert(name.toLower(), name);
    }
    if (cache.size() > 64) cache.clear();  // themes change rarely; keep it small
    cache.insert(sheet, names);
    return names;
}

// The name the widget's style sheets know the object by: its own spelling
// when some sheet in force (the widget's, its parents', the application's)
// has a rule for it, "default" when sheets are in force but none has, the
// name unchanged when no sheet is in force at all.
QString effectiveObject(const QWidget *widget, const QString &requested) {
    if (requested.compare(kDefaultObject, Qt::CaseInsensitive) == 0) return kDefaultObject;
    bool anySheet = false;
    const QString key = requested.toLower();
    auto lookIn = [&](const QString &sheet) -> QString {
        if (sheet.isEmpty()) return {};
        anySheet = true;
        return objectsOf(sheet).value(key);
    };
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const QString found = lookIn(w->styleSheet()); !found.isEmpty()) return found;
    }
    if (qApp) {
        if (const QString found = lookIn(qApp->styleSheet()); !found.isEmpty()) return found;
    }
    return anySheet ? kDefaultObject : requested;
}

void repolish(QWidget *widget) {
    QStyle *style = widget->style();
    style->unpolish(widget);
    style->polish(widget);
    widget->update();
}

void applyObject(QWidget *widget, const QString &requested) {
    const QString effective = effectiveObject(widget, requested);
    const bool changed = widget->property(kObjectProperty).toString() != effective;
    widget->setProperty(kRequestedProperty, requested);
    widget->setProperty(kObjectProperty, effective);
    if (changed) repolish(widget);
}

// Makes every widget (or every widget under root) choose its object again
// after the sheets in force changed.
void refreshObjects(QWidget *root) {
    const QWidgetList widgets = root ? root->findChildren<QWidget *>() << root : QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        const QVariant requested = widget->property(kRequestedProperty);
        if (requested.isValid()) applyObject(widget, requested.toString());
    }
}

// The text of a theme file, or nothing when the bytes are no style sheet.
// The file is named only in the log, which says why a theme did not load.
std::optional<QString> decodeTheme(const QByteArray &bytes, const QString &file) {
    const auto damaged = [&](const char *why) {
        qCInfo(lcToolkit, "The theme %s is not loaded: %s", qUtf8Printable(file), why);
        return std::nullopt;
    };
    if (bytes.contains('\0')) return damaged("it holds a zero byte");
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError()) return damaged("it is not UTF-8 text");
    if (!text.contains(QLatin1Char('{')) || text.count(QLatin1Char('{')) != text.count(QLatin1Char('}')))
        return damaged("it has no rule or its braces do not pair up");
    return text;
}

const QRegularExpression &urlPattern() {
    static const QRegularExpression pattern(QStringLiteral(R"(url\(\s*(["']?)([^"')]+)\1\s*\))"));
    return pattern;
}

// Each url(...) replaced by the file the resolver gives; an empty answer
// leaves the reference as written (the picture is then simply not drawn).
QString rewriteUrls(const QString &sheet, const std::function<QString(const QString &)> &resolve) {
    QString result;
    qsizetype last = 0;
    for (auto it = urlPattern().globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += sheet.mid(last, match.capturedStart() - last);
        const QString reference = match.captured(2).trimmed();
        const QString file = reference.startsWith(QLatin1Char(':')) ? QString() : resolve(reference);
        result += file.isEmpty() ? match.captured(0) : QStringLiteral("url(\"%1\")").arg(file);
        last = match.capturedEnd();
    }
    result += sheet.mid(last);
    return result;
}

// Pictures of archive themes are copied here once per process, named by a
// hash of the member name so that no name from a theme picks the path.
QString extractPicture(const QString &member, const ResourceProvider &resources) {
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/quire-theme-XXXXXX"));
    if (!folder.isValid() || !resources.exists(member)) return {};
    const QByteArray hash = QCryptographicHash::hash(member.toLower().toUtf8(), QCryptographicHash::Sha1).toHex();
    const QString suffix = QFileInfo(QString(member).replace(QLatin1Char('\\'), QLatin1Char('/'))).suffix();
    const QString file = folder.filePath(QString::fromLatin1(hash.left(16)) + QLatin1Char('.') + suffix);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    out.write(resources.load(member));
    return file;
}

// A picture named relative to the theme, as the member or file name.
QString besideTheme(const QString &themeName, const QString &reference) {
    const QString folder = ParentFolder(themeName);
    if (HasDrive(reference) || folder.isEmpty()) return QString(reference).replace(QLatin1Char('/'), QLatin1Char('\\'));
    return ResolvePath(reference, folder);
}

}  // namespace

void setThemeObject(QWidget *widget, const QString &object) {
    if (widget) applyObject(widget, object);
}

QString themeObject(const QWidget *widget) {
    if (!widget) return {};
    const QVariant requested = widget->property(kRequestedProperty);
    return requested.isValid() ? requested.toString() : widget->property(kObjectProperty).toString();
}

void ThemeLink::setThemeFile(const QString &file) {
    // The name is kept even when nothing loads: the form hands it on to the
    // engine, which looks for the same file in the archive.
    m_file = file;
    if (file.isEmpty()) return;
    QString native = toNativePath(file);
    if (!QFileInfo(native).isFile()) {
        if (HasDrive(file)) return;
        native = toNativePath(MakeFullPath(file));
        if (!QFileInfo(native).isFile()) return;
    }
    QFile in(native);
    if (!in.open(QIODevice::ReadOnly)) return;
    const std::optional<QString> sheet = decodeTheme(in.readAll(), native);
    if (!sheet) return;
    qCDebug(lcToolkit, "Loaded the linked theme %s", qUtf8Printable(native));
    const QString folder = QFileInfo(native).absolutePath();
    m_styleSheet = rewriteUrls(*sheet, [&](const QString &reference) {
        const QString relative = QString(reference).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString picture = toNativePath(HasDrive(reference) ? reference : QDir(folder).filePath(relative));
        return QFileInfo(picture).isFile() ? QFileInfo(picture).absoluteFilePath() : QString();
    });
}

void ThemeLink::applyTo(QWidget *widget) const {
    if (!widget || !hasTheme()) return;
    widget->setStyleSheet(m_styleSheet);
    refreshObjects(widget);
}

void ThemeEngine::setThemeFile(const QString &file) {
    m_file = file;
    std::optional<QString> sheet;
    const ResourceProvider &resources = resourcesOrDefault(m_resources);
    if (!file.isEmpty() && resources.exists(file)) sheet = decodeTheme(resources.load(file), file);
    else if (!file.isEmpty()) qCInfo(lcToolkit, "The theme %s is not loaded: no such file", qUtf8Printable(file));
    if (sheet) {
        qCInfo(lcToolkit, "Loaded the theme %s (%d characters)", qUtf8Printable(file), int(sheet->size()));
        const QString prepared = rewriteUrls(*sheet, [&](const QString &reference) {
            return extractPicture(besideTheme(file, reference), resources);
        });
        s_currentTheme = file;
        qApp->setStyleSheet(prepared);
    } else {
        // Themes are never chosen by index here, so a failed load drops the
        // current theme and everything draws in the plain look.
        s_currentTheme.clear();
        qApp->setStyleSheet(QString());
    }
    refreshObjects(nullptr);
}

QString ThemeEngine::currentTheme() { return s_currentTheme; }

struct TSkSkin::Entry {
    QString name;
    ThemeLink link;
};

namespace {
// The file-name part of a path, whichever separator it uses.
QString fileNamePart(const QString &path) {
    qsizetype cut = path.size();
    while (cut > 0 && !IsPathSeparator(path[cut - 1])) --cut;
    return path.mid(cut);
}
}  // namespace

TSkSkin::TSkSkin() = default;
TSkSkin::~TSkSkin() = default;

bool TSkSkin::RegisterSkin(const QString &path) {
    if (path.isEmpty()) return false;
    const QString name = fileNamePart(path);
    if (FindLink(path)) return false;
    auto entry = std::make_unique<Entry>();
    entry->name = name;
    entry->link.setThemeFile(path);
    m_entries.push_back(std::move(entry));
    return true;
}

ThemeLink *TSkSkin::FindLink(const QString &path) const {
    const QString name = fileNamePart(path);
    for (const auto &entry : m_entries)
        if (entry->name.compare(name, Qt::CaseInsensitive) == 0) return &entry->link;
    return nullptr;
}

int TSkSkin::count() const { return int(m_entries.size()); }
