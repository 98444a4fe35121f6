#include "windows/MainWindow.h"

#include "archive/Archive.h"
#include "base/PathUtils.h"
#include "base/TextUtils.h"
#include "base/UiServices.h"
#include "controls/SkButtons.h"
#include "controls/SkLabel.h"
#include "interpreter/SkStract.h"
#include "language/SkCommand.h"
#include "views/SkHtml.h"
#include "windows/AboutWindow.h"
#include "windows/Logging.h"
#include "windows/PreviewWindow.h"
#include "windows/SearchWindow.h"
#include "windows/ThesaurusWindow.h"

#include <QCloseEvent>

TfrmMain::TfrmMain(const QString &archive, QWidget *owner) : TSkForm(owner) {
    SearchShowPage = [this] { return ShowStract; };
    SearchArchive = &m_archive;
    FormCreate(archive);
}

TfrmMain::~TfrmMain() {
    // The interpreters build on this window: they go before the form does.
    freeInterpreters();
    if (&defaultArchive() == &m_archive) setDefaultArchive(m_previousDefault);
}

void TfrmMain::FormCreate(const QString &archive) {
    // Without an archive every file falls back to loose files, so the result
    // of the opening is not looked at. The window's archive is also what the
    // process-wide readers read.
    m_archive.open(archive.isEmpty() ? MakeFullPath(QStringLiteral("interface.dat")) : archive);
    m_previousDefault = &defaultArchive();
    setDefaultArchive(&m_archive);

    MainStract = new TSkStract(this, QStringLiteral("struct_main.txt"), &m_archive);
    MainStract->LoadStructure();
    MainStract->OnUnknownAction = [this](const RHelpAction &action) { MainAction(action); };

    ShowStract = new TSkStract(this, QStringLiteral("struct_show.txt"), &m_archive);
    ShowStract->LoadStructure();
    ShowStract->OnUnknownAction = [this](const RHelpAction &action) { ShowAction(action); };

    // A show page without this label is fine: look it up quietly.
    if (auto *label = ShowStract->Objects.find<TSkLabel>(QStringLiteral("label_html"))) label->clear();

    MainStract->Activate();
    SearchResults.clear();
    // The search window lives for the whole run and keeps its interpreter.
    SearchForm = new TfrmSearch(*this, this);
    // The program keeps a print preview window from its start; it builds
    // nothing and never shows (every print makes a preview of its own).
    PreviewForm = new TfrmPreviewForm(this);
}

void TfrmMain::MainAction(const RHelpAction &action) {
    const QString word = TSkCommand(action.Text).FirstWord();
    if (word == QLatin1String("go_main")) {
        // The rest of the text runs on the show page, once it is showing.
        suspendFramePaint();
        ShowStract->Activate();
        ShowStract->RunActionText(TextAfter(action.Text, QStringLiteral("//")));
        resumeFramePaint();
    } else if (word == QLatin1String("about")) {
        ShowAbout();
    } else {
        uiServices().showMessage(action.Text);
    }
}

void TfrmMain::ShowAction(const RHelpAction &action) {
    const QString word = TSkCommand(action.Text).FirstWord();
    if (word == QLatin1String("visible_but_tree")) {
        VisibleButTree();
    } else if (word == QLatin1String("go_main_menu")) {
        MainStract->Activate();
    } else if (word == QLatin1String("go_tesaurus")) {
        ShowTesaurus();
    } else if (word == QLatin1String("go_find")) {
        if (SearchForm) SearchForm->Open();
    } else if (word == QLatin1String("about")) {
        ShowAbout();
    } else {
        uiServices().showMessage(action.Text);
    }
}

void TfrmMain::VisibleButTree() {
    QObject *treeObject = ShowStract->GetControl(QStringLiteral("tree"));
    auto *tree = qobject_cast<QWidget *>(treeObject);
    if (!tree) return;
    TSkSpeedButton *open = ShowStract->Get<TSkSpeedButton>(QStringLiteral("but_tree_open"));
    TSkSpeedButton *hide = ShowStract->Get<TSkSpeedButton>(QStringLiteral("but_tree_hide"));
    // The control's own visibility flag, not whether it is on screen now: the
    // show page may not be the page showing.
    if (!tree->isHidden()) {
        if (open) open->setVisible(TreeOpenShown);
        if (hide) hide->setVisible(TreeHideShown);
    } else {
        if (open) TreeOpenShown = !open->isHidden();
        if (hide) TreeHideShown = !hide->isHidden();
        if (open) open->setVisible(false);
        if (hide) hide->setVisible(false);
    }
}

void TfrmMain::ShowAbout() {
    // One About window at a time: a hot key while it is open does nothing.
    if (AboutForm) return;
    AboutForm = new TfrmAbout(this);
    AboutStract = new TSkStract(AboutForm, QStringLiteral("struct_about.txt"), &m_archive);
    AboutStract->LoadStructure();
    AboutStract->Activate();
    AboutForm->ShowModal();
    delete AboutStract;
    AboutStract = nullptr;
    delete AboutForm;
}

void TfrmMain::ShowTesaurus() {
    // One thesaurus at a time: a hot key while it is open does nothing.
    if (TesaurusForm) return;
    TesaurusForm = new TfrmTesaurus(this);
    TesaurusStract = new TSkStract(TesaurusForm, QStringLiteral("struct_tesaurus.txt"), &m_archive);
    TesaurusStract->LoadStructure();
    TesaurusStract->OnUnknownAction = [this](const RHelpAction &action) { ThesaurusCommand(action); };
    TesaurusForm->Stract = TesaurusStract;
    TesaurusStract->Activate();
    TesaurusForm->ShowModal();
    // Nothing of one use survives it: the next opening starts from the top.
    delete TesaurusStract;
    TesaurusStract = nullptr;
    delete TesaurusForm;
}

void TfrmMain::ThesaurusCommand(const RHelpAction &action) {
    if (TesaurusStract) ::ThesaurusCommand(*TesaurusStract, action);
}

std::optional<quint32> TfrmMain::WMCopyData(const CopyDataRequest &request) {
    qCInfo(lcWindows, "Another program asks (code %d) for %s", int(request.Code), qUtf8Printable(request.Name));
    if ((request.Code != 0 && request.Code != 1) || !ShowStract) return std::nullopt;
    // Requests are handled one at a time: one that arrives while an earlier
    // one is being handled (its message or print preview open) waits its
    // turn instead of running inside that window's event loop.
    m_requests.append(request);
    if (!m_handlingRequests) HandleRequests();
    // A page request is answered whether or not the page could be shown; a
    // picture to print gets no answer.
    return request.Code == 0 ? std::optional<quint32>(kShowPageReply) : std::nullopt;
}

namespace {

// Keeps the messages shown while it lives instead of showing them, so that
// a run of failed requests is told in one message.
class HeldMessages : public UiServices {
public:
    HeldMessages() : m_previous(setUiServices(this)) {}
    ~HeldMessages() override { setUiServices(m_previous); }
    void showMessage(const QString &text) override { held.append(text); }
    void showError(const QString &text) override { held.append(text); }
    QString openFileDialog(const QString &filter) override { return m_previous->openFileDialog(filter); }
    QStringList held;

private:
    UiServices *m_previous;
};

}  // namespace

void TfrmMain::HandleRequests() {
    m_handlingRequests = true;
    QPointer<TfrmMain> alive(this);
    while (alive && !m_requests.isEmpty() && ShowStract) {
        if (m_requests.first().Code == 1) {
            const QString picture = m_requests.takeFirst().Name;
            qCInfo(lcWindows, "Printing the picture %s as asked", qUtf8Printable(picture));
            PreviewPictureFile(this, picture);
            continue;
        }
        QStringList failed;
        {
            HeldMessages messages;
            while (!m_requests.isEmpty() && m_requests.first().Code == 0 && ShowStract) {
                const QString name = m_requests.takeFirst().Name;
                ShowStract->Activate();
                auto *view = qobject_cast<TSkHtml *>(ShowStract->Objects.find(QStringLiteral("html_see")));
                if (view && view->LoadFile(name)) {
                    view->SyncTree(name);
                    qCInfo(lcWindows, "Showed %s as asked", qUtf8Printable(name));
                } else {
                    qCInfo(lcWindows, "Could not show %s as asked; answered all the same", qUtf8Printable(name));
                }
            }
            failed = messages.held;
        }
        if (failed.isEmpty()) continue;
        // One message for the run: the first, and how many more there were.
        QString text = failed.first();
        if (failed.size() > 1) text += QStringLiteral("\r\n(и ещё %1)").arg(failed.size() - 1);
        uiServices().showMessage(text);
    }
    if (alive) m_handlingRequests = false;
}

void TfrmMain::FormCloseQuery() {
    if (m_closed) return;
    m_closed = true;
    // A search over all pages reads the archive on its own thread: it ends first.
    if (SearchForm) SearchForm->StopSearch();
    m_archive.close();
    if (AskCompanionToClose) AskCompanionToClose();
    freeInterpreters();
}

void TfrmMain::freeInterpreters() {
    // Freeing an interpreter saves the window position and favorites it keeps.
    // The search window frees its own interpreter and uses the show page: it goes first.
    delete SearchForm;
    delete MainStract;
    MainStract = nullptr;
    delete ShowStract;
    ShowStract = nullptr;
    SearchResults.clear();
}

void TfrmMain::closeEvent(QCloseEvent *event) {
    FormCloseQuery();
    TSkForm::closeEvent(event);
    event->accept();
}
