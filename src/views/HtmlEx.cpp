#include "views/HtmlEx.h"

#include "base/PathUtils.h"
#include "base/SettingsStore.h"
#include "base/SystemUtils.h"
#include "base/UiServices.h"
#include "views/HtmlViewer.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QScrollBar>

namespace {

const QString kEditorKey = QStringLiteral("Software\\Vantor\\Quillbench");
const QString kEditorValue = QStringLiteral("EditHtml");

void copyBar(QScrollBar *to, const QScrollBar *from) {
    to->setRange(from->minimum(), from->maximum());
    to->setPageStep(from->pageStep());
    to->setSingleStep(from->singleStep());
    to->setValue(from->value());
}

// The last component of a path written with either separator.
QString fileNameOf(const QString &path) {
    const qsizetype cut = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

}  // namespace

THtmlEx::THtmlEx(QWidget *parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);

    Viewer = new THtmlViewer(this);
    HorzBar = new QScrollBar(Qt::Horizontal, this);
    VertBar = new QScrollBar(Qt::Vertical, this);
    // The bars follow the manual's theme like every other skinned control.
    HorzBar->setProperty("themeObject", QStringLiteral("default"));
    VertBar->setProperty("themeObject", QStringLiteral("default"));
    HorzBar->hide();
    VertBar->hide();

    // The page takes the keyboard, not the frame around it: a reader who
    // tabs to a link and presses Enter follows it, and the arrows scroll.
    setFocusProxy(Viewer);
    Viewer->installEventFilter(this);
    connect(HorzBar, &QScrollBar::valueChanged, Viewer->horizontalScrollBar(), &QScrollBar::setValue);
    connect(VertBar, &QScrollBar::valueChanged, Viewer->verticalScrollBar(), &QScrollBar::setValue);
    // Whatever moves the page (wheel, keys, find, anchors, layout of a long
    // page going on) moves the skinned bars with it.
    for (QScrollBar *inner : {Viewer->horizontalScrollBar(), Viewer->verticalScrollBar()}) {
        connect(inner, &QScrollBar::rangeChanged, this, &THtmlEx::SyncScrollBars);
        connect(inner, &QScrollBar::valueChanged, this, &THtmlEx::SyncScrollBars);
    }
    placeChildren();
    SyncScrollBars();
}

THtmlEx::~THtmlEx() = default;

void THtmlEx::placeChildren() {
    const int thickness = HorzBar->sizeHint().height();
    const int barBottom = HorzBar->isVisibleTo(this) ? thickness : 0;
    const int barRight = VertBar->isVisibleTo(this) ? thickness : 0;
    const QRect area = rect();
    HorzBar->setGeometry(0, area.height() - thickness, qMax(0, area.width() - barRight), thickness);
    VertBar->setGeometry(area.width() - thickness, 0, thickness, qMax(0, area.height() - barBottom));
    Viewer->setGeometry(0, 0, qMax(0, area.width() - barRight), qMax(0, area.height() - barBottom));
}

void THtmlEx::SyncScrollBars() {
    static thread_local bool syncing = false;
    if (syncing) return;
    syncing = true;
    // Showing a bar narrows the page, which may change the other bar's range:
    // settle in a few rounds.
    for (int round = 0; round < 3; ++round) {
        const QScrollBar *innerHorz = Viewer->horizontalScrollBar();
        const QScrollBar *innerVert = Viewer->verticalScrollBar();
        const bool showHorz = ShowHorzBar && innerHorz->maximum() > innerHorz->minimum();
        const bool showVert = ShowVertBar && innerVert->maximum() > innerVert->minimum();
        const bool changed = showHorz != HorzBar->isVisibleTo(this) || showVert != VertBar->isVisibleTo(this);
        HorzBar->setVisible(showHorz);
        VertBar->setVisible(showVert);
        if (changed) placeChildren();
        {
            const QSignalBlocker blockHorz(HorzBar);
            const QSignalBlocker blockVert(VertBar);
            if (showHorz) copyBar(HorzBar, Viewer->horizontalScrollBar());
            if (showVert) copyBar(VertBar, Viewer->verticalScrollBar());
        }
        if (!changed) break;
    }
    syncing = false;
}

void THtmlEx::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeChildren();
    SyncScrollBars();
    update();
}

bool THtmlEx::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Viewer && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        viewerKey(static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

void THtmlEx::viewerKey(QKeyEvent *event) {
    // Both the press and the release of Alt+E edit the page, as authors are
    // used to; the release of E alone while Alt stays held counts too.
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier);
    if (event->key() == Qt::Key_E && held == Qt::AltModifier)
        EditCurrentPage();
    else
        SyncScrollBars();
}

bool THtmlEx::LoadFile(const QString &file) {
    const std::optional<QString> error = Viewer->loadFromFile(file);
    if (error) uiServices().showMessage(*error);
    SyncScrollBars();
    return !error;
}

void THtmlEx::LoadStrings(const QStringList &lines) {
    Viewer->loadFromString(lines.join(QLatin1String("\r\n")), QString());
    SyncScrollBars();
}

void THtmlEx::LoadText(const QString &text) {
    Viewer->loadFromString(text, GetExeDir());
    SyncScrollBars();
}

void THtmlEx::ShowCentered(const QString &content, const QString &alignment) {
    const QString align = alignment.isEmpty() ? QStringLiteral("center") : alignment;
    LoadStrings({QStringLiteral("<table width=\"100%\" height=\"100%\" border=\"0\"><tr><td><div align=\"%1\">")
                     .arg(align),
                 content, QStringLiteral("</div></td></tr></table>")});
}

void THtmlEx::SetPosition(int position) {
    Viewer->setPosition(position);
    SyncScrollBars();
}

int THtmlEx::GetHorzPosition() const { return Viewer->horzPosition(); }

void THtmlEx::SetHorzPosition(int position) {
    Viewer->setHorzPosition(position);
    SyncScrollBars();
}

void THtmlEx::SetShowHorzBar(bool show) {
    ShowHorzBar = show;
    SyncScrollBars();
}

void THtmlEx::SetShowVertBar(bool show) {
    ShowVertBar = show;
    SyncScrollBars();
}

void THtmlEx::EditCurrentPage() {
    // Pages on a CD cannot be edited in place.
    if (GetDriveKind(GetExeDir()) == dkCDROM) return;
    QString file = Viewer->currentFile();
    if (file.isEmpty()) return;
    if (!QFileInfo(toNativePath(file)).isFile()) {
        // An archive member: the author keeps its source in a folder of
        // their own, asked for once.
        if (EditFolder.isEmpty()) {
            const QString folder = uiServices().folderDialog(QString());
            if (folder.isEmpty()) return;
            EditFolder = AddBackslash(folder);
        }
        file = EditFolder + fileNameOf(file);
    }
    const std::optional<QString> editor = SettingsStore::readString(kEditorKey, kEditorValue);
    if (editor && !editor->isEmpty())
        ShellOpen(*editor, file, QStringLiteral("open"));
    else
        ShellOpen(file, QString(), QStringLiteral("edit"));
}

QString THtmlEx::CurrentFile() const { return Viewer->currentFile(); }

int THtmlEx::HistoryIndex() const { return Viewer->history().index(); }

void THtmlEx::setHistoryIndex(int index) {
    if (const std::optional<QString> error = Viewer->setHistoryIndex(index)) uiServices().showMessage(*error);
    SyncScrollBars();
}

int THtmlEx::HistoryCount() const { return Viewer->history().count(); }

QString THtmlEx::HistoryTitle(int index) const {
    const PageHistory &history = Viewer->history();
    return index >= 0 && index < history.count() ? history.at(index).title : QString();
}

QString THtmlEx::HistoryFile(int index) const {
    const PageHistory &history = Viewer->history();
    return index >= 0 && index < history.count() ? history.at(index).file : QString();
}
