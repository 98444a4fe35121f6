#include "windows/SearchWindow.h"

#include "archive/Archive.h"
#include "base/TextUtils.h"
#include "base/UiServices.h"
#include "controls/SkInputs.h"
#include "controls/SkLabel.h"
#include "controls/SkPanels.h"
#include "interpreter/SkStract.h"
#include "language/SkCommand.h"
#include "search/SearchTexts.h"
#include "toolkit/SkinFrame.h"
#include "windows/Logging.h"
#include "views/SkHtml.h"
#include "views/SkTree.h"

#include <QAbstractButton>
#include <QFile>
#include <QSet>
#include <QThread>
#include <QTimer>

namespace {

const QString kIdleCaption = QStringLiteral("Искать");
const QString kStopCaption = QStringLiteral("Стоп");
const char *const kScopes[] = {"radio_all", "radio_chap", "radio_curent"};

// Reads pages on the worker thread. The process's archive handle is the
// user-interface thread's, and a missing file is reported with a message
// box, which may only open there: this reads through its own handle on the
// archive and only tells what it could not find. The archive stays open
// while it is used (the window stops the worker before the program closes it).
SearchPageLoader workerLoader(const Archive &archive) {
    auto file = std::make_shared<QFile>(archive.state().ArchiveName);
    return [file, source = &archive](const QString &name) { return source->find(name, file.get()); };
}

}  // namespace

// One search over all pages, shared between the window and its worker.
struct TfrmSearch::Job {
    QList<SearchPage> pages;
    QString query;
    std::shared_ptr<SearchIndex> index;  // built by the worker when it is not built yet
    std::atomic_bool stop{false};
    std::atomic_int done{0};
    QList<int> hits;
    bool builtHere = false;  // this job built the index (its missing pages are news)
};

const Archive &TfrmSearch::archive() const {
    return m_host.SearchArchive ? *m_host.SearchArchive : defaultArchive();
}

TfrmSearch::TfrmSearch(SearchHost &host, QWidget *owner) : TSkForm(owner), m_host(host) {
    setWindowTitle(QStringLiteral("Поиск"));
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(40);
    connect(m_progressTimer, &QTimer::timeout, this, [this] { updateProgress(); });
    FormCreate();
}

TfrmSearch::~TfrmSearch() {
    StopSearch();
    // The interpreter builds on this window: it goes first.
    delete m_host.SearchStract;
    m_host.SearchStract = nullptr;
}

void TfrmSearch::FormCreate() {
    auto *sk = new TSkStract(this, QStringLiteral("struct_search.txt"), m_host.SearchArchive);
    m_host.SearchStract = sk;
    sk->LoadStructure();
    sk->OnUnknownAction = [this](const RHelpAction &action) { SearchCommand(action); };
    auto *list = qobject_cast<TSkListBox *>(sk->GetComponent(QStringLiteral("list_rez"), QStringLiteral("list_box")));
    if (list) {
        connect(list, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) { OpenResult(index.row()); });
        connect(list, &TSkListBox::doubleClicked, this, [this] { close(); });
    }
}

void TfrmSearch::Open() {
    ShowResultsPanel(!m_host.SearchResults.isEmpty());
    TSkStract *sk = m_host.SearchStract;
    if (!sk) return;
    sk->Activate();
    if (auto *edit = qobject_cast<QWidget *>(sk->GetComponent(QStringLiteral("edit_find"), QStringLiteral("edit_box"))))
        edit->setFocus();
}

void TfrmSearch::showEvent(QShowEvent *event) {
    TSkForm::showEvent(event);
    if (!m_host.SearchResults.isEmpty()) ShowResults();
    else ShowResultsPanel(false);
}

void TfrmSearch::EnableScopes(bool enabled) {
    TSkStract *sk = m_host.SearchStract;
    for (const char *name : kScopes)
        if (auto *radio = qobject_cast<QWidget *>(sk->GetComponent(QString::fromLatin1(name), QStringLiteral("r_button"))))
            radio->setEnabled(enabled);
}

void TfrmSearch::setFindCaption(const QString &caption) {
    // "button" in the descriptions; a speed button answers as well.
    if (auto *button = qobject_cast<QAbstractButton *>(m_host.SearchStract->GetControl(QStringLiteral("but_find"))))
        button->setText(caption);
}

void TfrmSearch::SearchCommand(const RHelpAction &action) {
    if (TSkCommand(action.Text).FirstWord() != QLatin1String("find_slovo")) {
        uiServices().showMessage(action.Text);
        return;
    }
    TSkStract *sk = m_host.SearchStract;
    if (m_host.Searching) {
        // The button reads "Стоп": the worker stops between pages, and its
        // hits so far are listed when it has ended.
        qCInfo(lcWindows, "The reader stopped the search for \"%s\"", qUtf8Printable(m_host.LastQuery));
        m_host.Searching = false;
        if (m_job) m_job->stop = true;
        setFindCaption(kIdleCaption);
        EnableScopes(true);
        return;
    }
    // A stopped search may still be winding down: take what it found first.
    if (m_thread) collectJob();

    TSkLabel *status = sk->Get<TSkLabel>(QStringLiteral("label_status"));
    if (status) status->clear();
    auto *edit = qobject_cast<TSkEditBox *>(sk->GetComponent(QStringLiteral("edit_find"), QStringLiteral("edit_box")));
    if (!edit) return;
    edit->setFocus();
    const QString query = edit->text();  // spaces are part of the query
    if (query.isEmpty()) {
        if (status) status->setText(kEnterText);
        return;
    }
    EnableScopes(false);
    m_host.Searching = true;
    m_host.SearchResults.clear();
    m_host.LastQuery = query;

    auto scopeOn = [sk](const char *name) {
        auto *radio = qobject_cast<TSkRadioButton *>(sk->GetComponent(QString::fromLatin1(name), QStringLiteral("r_button")));
        return radio && radio->isChecked();
    };
    TSkStract *show = m_host.SearchShowPage();
    bool current = false;
    if (scopeOn("radio_all")) {
        setFindCaption(kStopCaption);
        SearchAllPages(query);
        return;  // the rest follows when the worker has ended
    } else if (scopeOn("radio_chap")) {
        if (show)
            if (auto *tree = qobject_cast<TSkTree *>(show->GetComponent(QStringLiteral("tree"), QStringLiteral("tree"))))
                tree->FindByCaption(query, m_host.SearchResults);
        SortResultLines(m_host.SearchResults);
    } else if (scopeOn("radio_curent")) {
        current = true;
        ShowResultsPanel(false);
        auto *view = show ? qobject_cast<TSkHtml *>(show->GetComponent(QStringLiteral("html_see"), QStringLiteral("html")))
                          : nullptr;
        if (view && !view->FindText(query) && status) status->setText(kNotFound);
    }
    if (!current) ShowResults();
    EnableScopes(true);
    m_host.Searching = false;
}

void TfrmSearch::SearchAllPages(const QString &query) {
    TSkStract *sk = m_host.SearchStract;
    m_host.SearchBar = qobject_cast<TSkProgressBar *>(sk->GetComponent(QStringLiteral("progress"), QStringLiteral("progress_bar")));

    // "file.ind" is read for every search; the index is built again only
    // when the list or the archive has changed.
    const QByteArray list = archive().load(QStringLiteral("file.ind"));
    const QByteArray source = list + '\0' + archive().state().ArchiveName.toUtf8();
    if (!m_index || source != m_indexSource) {
        m_index.reset();
        m_indexSource = source;
    }

    auto job = std::make_shared<Job>();
    job->pages = ReadIndexFile(list);
    job->query = query;
    job->index = m_index;
    m_job = job;
    qCInfo(lcWindows, "Searching all %d listed pages for \"%s\" (%s)", int(job->pages.size()), qUtf8Printable(query),
           job->index ? "the index is built already" : "the index is built first");
    if (m_host.SearchBar) {
        m_host.SearchBar->setMaximum(qMax(0, int(job->pages.size())));
        m_host.SearchBar->setValue(0);
    }

    SearchPageLoader load;
    if (!job->index) load = workerLoader(archive());  // taken here: it reads the archive's state
    m_thread = QThread::create([job, load] {
        if (!job->index) {
            auto index = std::make_shared<SearchIndex>();
            SearchBuildOptions options;
            options.stop = &job->stop;
            options.progress = [job](int done, int) { job->done = done; };
            if (!index->build(job->pages, load, options)) return;  // stopped: nothing to search
            job->index = index;
            job->builtHere = true;
        }
        job->done = int(job->pages.size());
        job->hits = job->index->find(job->query);
    });
    const int generation = ++m_generation;
    connect(m_thread, &QThread::finished, this, [this, generation] {
        if (generation == m_generation && m_thread) collectJob();
    });
    m_progressTimer->start();
    m_thread->start();
}

void TfrmSearch::updateProgress() {
    if (m_job && m_host.SearchBar) m_host.SearchBar->setValue(m_job->done);
}

void TfrmSearch::collectJob() {
    if (!m_thread) return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    ++m_generation;  // a finished signal still on its way belongs to no job now
    m_progressTimer->stop();
    std::shared_ptr<Job> job = std::move(m_job);
    if (!job) return;
    if (job->index) m_index = job->index;
    m_host.SearchResults = SearchResultLines(job->pages, job->hits);
    if (job->builtHere) {
        // Each missing page once per build, as the archive's loader words it.
        QSet<QString> told;
        for (int entry : job->index->missingPages()) {
            const QString &name = job->pages.at(entry).file;
            if (told.contains(name.toLower())) continue;
            told.insert(name.toLower());
            uiServices().showMessage(MissingFileMessage(name));
        }
    }
    finishSearch();
}

void TfrmSearch::finishSearch() {
    qCInfo(lcWindows, "The search for \"%s\" lists %d results", qUtf8Printable(m_host.LastQuery),
           int(m_host.SearchResults.size()));
    if (m_host.SearchBar) m_host.SearchBar->setValue(0);
    if (m_host.Searching) {
        // Not stopped: the button and the scopes come back now.
        m_host.Searching = false;
        setFindCaption(kIdleCaption);
        EnableScopes(true);
    }
    ShowResults();
    emit searchFinished();
}

void TfrmSearch::StopSearch() {
    if (!m_thread) return;
    if (m_job) m_job->stop = true;
    m_host.Searching = false;
    collectJob();
}

void TfrmSearch::ShowResults() {
    if (!isVisible()) return;
    TSkStract *sk = m_host.SearchStract;
    TSkLabel *status = sk->Get<TSkLabel>(QStringLiteral("label_status"));
    if (m_host.SearchResults.isEmpty()) {
        if (status) status->setText(kNotFound);
        ShowResultsPanel(false);
        return;
    }
    if (status) status->clear();
    auto *list = qobject_cast<TSkListBox *>(sk->GetComponent(QStringLiteral("list_rez"), QStringLiteral("list_box")));
    if (list) {
        list->ClearItems();
        for (const QString &line : std::as_const(m_host.SearchResults)) {
            const qsizetype equals = line.indexOf(u'=');
            list->AddItem(equals < 0 ? line : line.left(equals), TextAfter(line, QStringLiteral("=")));
        }
    }
    ShowResultsPanel(true);
}

void TfrmSearch::ShowResultsPanel(bool show) {
    // A window never shown has not been laid out, so the panel's height is
    // not known yet: show it first. Showing settles the panel by the results
    // (FormShow), and what follows then finds it in place.
    if (!isVisible()) this->show();
    TParentPanel *panel = m_host.SearchStract ? m_host.SearchStract->Get<TParentPanel>(QStringLiteral("panel_results")) : nullptr;
    if (panel) {
        if (show) {
            SetSizeable(true);
            if (panel->isHidden()) resize(width(), height() + m_host.PanelHeight);
        } else if (!panel->isHidden()) {
            m_host.PanelHeight = panel->height();
            resize(width(), height() - m_host.PanelHeight);
            SetSizeable(false);
        }
        panel->setVisible(show);
    }
    this->show();
    if (SkinForm) SkinForm->update();
}

void TfrmSearch::OpenResult(int index) {
    // Nothing chosen, or a row left over from an earlier search.
    if (index < 0 || index >= m_host.SearchResults.size()) return;
    const QString page = TextAfter(m_host.SearchResults.at(index), QStringLiteral("="));
    TSkStract *show = m_host.SearchShowPage();
    if (!show) return;
    auto *view = qobject_cast<TSkHtml *>(show->GetComponent(QStringLiteral("html_see"), QStringLiteral("html")));
    if (!view) return;
    view->LoadFile(page);
    view->FindText(m_host.LastQuery);
    view->SyncTree(page);
}
