// The interpreter's life: construction, loading a structure file in its three
// passes, the splash window, and destruction.

#include "interpreter/SkStract.h"

#include "archive/Archive.h"
#include "archive/Resources.h"
#include "base/PathUtils.h"
#include "base/SettingsStore.h"
#include "base/TextUtils.h"
#include "base/UiServices.h"
#include "interpreter/ComponentNameError.h"
#include "interpreter/Logging.h"
#include "interpreter/SkForm.h"
#include "toolkit/Cursors.h"
#include "toolkit/Layout.h"
#include "toolkit/Theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QStackedWidget>

namespace {

QList<TSkStract *> &registry() {
    static QList<TSkStract *> interpreters;
    return interpreters;
}

// Keeps a container from realigning while its children are built, and lets
// it realign once at the end even when the building stops half way.
class AlignSuspended {
public:
    explicit AlignSuspended(QWidget *container) : m_container(container) {
        if (m_container) Layout::disableAlign(m_container);
    }
    ~AlignSuspended() {
        if (m_container) Layout::enableAlign(m_container);
    }
    AlignSuspended(const AlignSuspended &) = delete;
    AlignSuspended &operator=(const AlignSuspended &) = delete;
private:
    QPointer<QWidget> m_container;
};

}  // namespace

QList<TSkStract *> TSkStract::allInterpreters() { return registry(); }

void TSkStract::RunActionText(const QString &text) {
    RHelpAction action;
    action.Text = text;
    ExecuteAction(action);
}

const ResourceProvider &TSkStract::resources() const { return resourcesOrDefault(Resources); }


TSkStract::TSkStract(TSkForm *form, const QString &file, const ResourceProvider *resources)
    : Resources(resources), FileName(file), Form(form) {
    ReportErrors = true;
    SplashCloseAuto = true;
    SavePos = false;
    Form->suspendFramePaint();
    // The form's hooks may outlive this interpreter (another one can take
    // the form over later); the guard makes a stale hook do nothing.
    QPointer<TSkStract> self(this);
    Form->OnMaximizeClick = [self] {
        if (self) self->MaximizeClicked();
    };
    Skins = std::make_unique<TSkSkin>();
    Engine = std::make_unique<ThemeEngine>();
    Engine->setResources(Resources);
    Form->OnAction = [self](const RHelpAction &action) {
        if (self) self->ExecuteAction(action);
    };
    Form->StructFile = file;
    registry().append(this);
}

TSkStract::~TSkStract() {
    registry().removeAll(this);
    Ini = StructureFile();
    // The position and the favorites reach the file in one atomic save.
    SettingsStore::Batch save;
    if (SavePos) SavePosition();
    Form->suspendFramePaint();
    Form->hide();
    Objects.deleteAll();
    Engine.reset();
    Skins.reset();
    SaveFavorites(true);
    if (!TempFile.isEmpty()) QFile::remove(TempFile);
    delete SplashForm.data();
    Form->resumeFramePaint();
}

bool TSkStract::LoadStructure() {
    QElapsedTimer clock;
    clock.start();
    Ini = StructureFile();
    if (!TempFile.isEmpty()) QFile::remove(TempFile);
    TempFile = ExtractToTemp(FileName, resources());
    {
        QFile copy(TempFile);
        if (copy.open(QIODevice::ReadOnly)) Ini = StructureFile::parse(copy.readAll());
    }

    registerCustomCursors();

    const QStringList sections = Ini.sectionNames();
    if (sections.size() < Ini.sectionCount()) {
        // What the list cannot hold is never built; the author must hear of it.
        qCWarning(lcInterpreter, "%s: %d of %d sections lie past the section list's limit", qUtf8Printable(FileName),
                  int(Ini.sectionCount() - sections.size()), int(Ini.sectionCount()));
        ReportError(QStringLiteral("Слишком много разделов: %1 из %2 не прочитаны (список имён разделов "
                                   "ограничен %3 байтами).")
                        .arg(Ini.sectionCount() - sections.size())
                        .arg(Ini.sectionCount())
                        .arg(StructureFile::kNameListBytes));
    }
    if (sections.isEmpty()) {
        qCInfo(lcInterpreter, "%s holds no sections: nothing built", qUtf8Printable(FileName));
        uiServices().showMessage(QStringLiteral("Нету данных в ") + Form->StructFile +
                                 QStringLiteral(". Это безусловно End..."));
        return true;
    }

    m_loading = true;
    struct LoadingFlag {
        bool &flag;
        ~LoadingFlag() { flag = false; }
    } loadingFlag{m_loading};

    // The work list holds section names; each one's master is read from the
    // file when it is needed (a name may hold "=", so no 'name=master' lines).
    QStringList work = sections;
    auto typeOfSection = [this](const QString &section) {
        return Ini.value(section, QStringLiteral("type"), {}).toLower();
    };

    try {
        // Pass 1: the window itself, and this interpreter's page.
        bool hadForm = false;
        for (qsizetype i = 0; i < work.size();) {
            const QString name = work[i];
            if (typeOfSection(name) != QLatin1String("form")) {
                ++i;
                continue;
            }
            work.removeAt(i);
            hadForm = true;
            const QString color = Ini.value(name, QStringLiteral("color"), {});
            FormName = name.toLower();
            MakeObject(Form, name, QStringLiteral("form"));
            if (!color.isEmpty()) Form->FormColor = TextToColor(color);
            const bool firstPage = Form->Pages == nullptr;
            PageIndex = Form->AddPage();
            if (firstPage && Form->Moving && Form->Pages) Form->installDragHandler(Form->Pages);
        }
        // A file without a form section builds on page 0 of the page book;
        // when the form has none yet, it gets one, so that nothing built here
        // ends up as a window of its own.
        if (!hadForm && Form->Pages == nullptr) PageIndex = Form->AddPage();

        // Pass 2: pop-up menus, which later sections may name.
        for (qsizetype i = 0; i < work.size();) {
            const QString name = work[i];
            if (typeOfSection(name) != QLatin1String("pop_menu")) {
                ++i;
                continue;
            }
            work.removeAt(i);
            MakeObject(Form, name, QStringLiteral("pop_menu"));
        }

        // Pass 3: top-level objects in file order, each container followed at
        // once by its children (depth first).
        QWidget *page = Form->page(PageIndex);
        AlignSuspended suspended(page);
        while (!work.isEmpty()) {
            bool built = false;
            for (qsizetype i = 0; i < work.size();) {
                const QString name = work[i];
                const QString master = Ini.value(name, QStringLiteral("master"), {}).toLower();
                if (!master.isEmpty() && master != FormName) {
                    ++i;
                    continue;
                }
                work.removeAt(i);
                built = true;
                if (page && Form->FormColor.isValid() && Form->FormColor != QColor(Qt::black)) {
                    QPalette palette = page->palette();
                    palette.setColor(QPalette::Window, Form->FormColor);
                    page->setPalette(palette);
                    page->setAutoFillBackground(true);
                }
                const qsizetype before = work.size();
                if (QWidget *container = MakeObject(page, name, Ini.value(name, QStringLiteral("type"), {})))
                    BuildChildren(container, name, work);
                // Go on with the line that followed; children taken out in
                // front of it were passed over, so a fresh scan finds it.
                if (work.size() != before) i = 0;
            }
            if (built) continue;
            // What is left sits in a master that is never built: one naming no
            // section, an object that is no container, or another form.
            for (const QString &name : std::as_const(work))
                ReportError(QStringLiteral("Объект ") + name + QStringLiteral(": не найден контейнер ") +
                            Ini.value(name, QStringLiteral("master"), {}));
            work.clear();
        }

        RunActionText(Form->StartAction);
        ReadFavorite();
        if (SplashCloseAuto) {
            delete SplashForm.data();
        } else if (SplashBar) {
            SplashBar->setValue(SplashBar->maximum());
        }
        if (SavePos) RestorePosition();
        Form->resumeFramePaint();
    } catch (const ConversionError &error) {
        qCInfo(lcInterpreter, "Loading %s stopped after %d objects: %s", qUtf8Printable(FileName),
               int(Objects.size()), qUtf8Printable(error.message()));
        uiServices().showError(Form->StructFile + QStringLiteral("\r\n") + error.message());
        return false;
    } catch (const ComponentNameError &error) {
        qCInfo(lcInterpreter, "Loading %s stopped after %d objects: %s", qUtf8Printable(FileName),
               int(Objects.size()), qUtf8Printable(error.message()));
        uiServices().showError(Form->StructFile + QStringLiteral("\r\n") + error.message());
        return false;
    }
    qCInfo(lcInterpreter, "Loaded %s: %d sections, %d objects built in %lld ms", qUtf8Printable(FileName),
           int(sections.size()), int(Objects.size()), qlonglong(clock.elapsed()));

    // The loaded interpreter takes the form's size and frame events over.
    // (The hint of clipped list box items belongs with the list boxes.)
    QPointer<TSkStract> self(this);
    Form->OnSizeChanged = [self](int, int) {
        if (self) self->RelayoutPanels();
    };
    Form->OnFrameResize = [self] {
        if (self) self->StorePercentSizes();
    };
    return true;
}

void TSkStract::BuildChildren(QWidget *container, const QString &name, QStringList &work) {
    const QString lowerName = name.toLower();
    for (qsizetype i = 0; i < work.size();) {
        const QString child = work[i];
        if (Ini.value(child, QStringLiteral("master"), {}).toLower() != lowerName) {
            ++i;
            continue;
        }
        work.removeAt(i);
        const QString type = Ini.value(child, QStringLiteral("type"), {});
        const qsizetype before = work.size();
        if (QWidget *inner = MakeObject(container, child, type)) BuildChildren(inner, child, work);
        // The subtree may have taken lines out before position i. Those
        // left in front of it were passed over already and stay passed over,
        // so scanning again from the front keeps the siblings in file order.
        if (work.size() != before) i = 0;
    }
}

void TSkStract::OpenSplash(const QString &value) {
    QString rest = value;
    QString picture;
    SplitFirst(rest, QStringLiteral("*"), picture);
    SplashStep = 1;

    // The splash picture is read from disk, not from the archive.
    QImage image;
    if (QFileInfo(picture).suffix().toLower() == QLatin1String("jpg"))
        image.load(toNativePath(picture), "JPEG");
    else
        image.load(toNativePath(MakeFullPath(picture)));
    const QPixmap pixmap = QPixmap::fromImage(image);

    QLabel *window = qobject_cast<QLabel *>(SplashForm.data());
    if (!window) {
        window = new QLabel(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        window->setObjectName(QStringLiteral("splash"));
        SplashForm = window;
    }
    window->setPixmap(pixmap);
    window->setFixedSize(pixmap.size());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), pixmap.size());
        frame.moveCenter(screen->geometry().center());
        window->move(frame.topLeft());
    }

    if (!rest.isEmpty()) {
        delete SplashBar.data();
        SplashBar = new QProgressBar(window);
        SplashBar->setRange(0, 100);
        SplashBar->setValue(0);
        SplashBar->setTextVisible(false);
        // step, left, top, width, height: reading stops at the first field
        // that is missing or no integer, keeping what came before it.
        QProgressBar *bar = SplashBar;
        QRect bounds = bar->geometry();
        const std::function<void(int)> setters[] = {
            [this](int v) { SplashStep = v; },
            [&bounds](int v) { bounds.moveLeft(v); },
            [&bounds](int v) { bounds.moveTop(v); },
            [&bounds](int v) { bounds.setWidth(v); },
            [&bounds](int v) { bounds.setHeight(v); },
        };
        for (const auto &set : setters) {
            if (rest.isEmpty()) break;
            QString field;
            SplitFirst(rest, QStringLiteral("*"), field);
            try {
                set(TextToInt(field));
            } catch (const ConversionError &) {
                break;
            }
        }
        bar->setGeometry(bounds);
        bar->show();
    }

    window->show();
    QCoreApplication::processEvents();
}

void TSkStract::AdvanceSplash() {
    if (!SplashBar) return;
    int position = SplashBar->value() + SplashStep;
    if (position > 100) position = SplashStep;
    SplashBar->setValue(position);
}
