#pragma once
// TfrmMain: the viewer's main window. It opens the archive and carries two
// interpreters, each on a page of its own: the main menu ("struct_main.txt")
// and the page viewer ("struct_show.txt"). It answers the action words that
// neither interpreter knows (switching pages, the About window), requests
// from other programs, and on closing shuts the archive, asks the companion
// program to close and frees its interpreters.

#include "archive/Archive.h"
#include "base/CopyData.h"
#include "interpreter/SkForm.h"
#include "language/HelpAction.h"
#include "windows/SearchWindow.h"

#include <functional>
#include <QPointer>
#include <QStringList>
#include <optional>

class TSkStract;
class TfrmAbout;
class TfrmPreviewForm;
class TfrmTesaurus;

// The search state (SearchStract, SearchResults, Searching, PanelHeight,
// SearchBar, LastQuery) comes from SearchHost.
class TfrmMain : public TSkForm, public SearchHost {
    Q_OBJECT
public:
    // archive: the archive to open; empty for "interface.dat" beside the program.
    explicit TfrmMain(const QString &archive = QString(), QWidget *owner = nullptr);
    ~TfrmMain() override;

    bool TreeOpenShown = false;  // "but_tree_open" visibility kept while the tree is hidden
    bool TreeHideShown = false;  // the same for "but_tree_hide"
    QPointer<TfrmAbout> AboutForm;
    TSkStract *MainStract = nullptr;
    TSkStract *ShowStract = nullptr;
    TSkStract *AboutStract = nullptr;
    QPointer<TfrmTesaurus> TesaurusForm;  // the thesaurus while it is open
    TSkStract *TesaurusStract = nullptr;
    QPointer<TfrmSearch> SearchForm;  // made at start, hidden until "go_find"
    QPointer<TfrmPreviewForm> PreviewForm;  // made at start, idle, never shown

    // Commands the interpreters hand over.
    void MainAction(const RHelpAction &action);
    void ShowAction(const RHelpAction &action);
    // The thesaurus interpreter's unknown words ("find_tez").
    void ThesaurusCommand(const RHelpAction &action);

    // A request from another program; the value, when there is one, is the reply.
    std::optional<quint32> WMCopyData(const CopyDataRequest &request);
    // Handles what other programs asked for, in turn: pages are shown (the
    // messages of a run of failures told in one), pictures printed through
    // their print preview.
    void HandleRequests();

    // Closing: the archive, the companion, the interpreters. Runs once.
    void FormCloseQuery();

    // Asks the companion program to close; run once when the window closes.
    // The shell sets it (the channel to the companion lives there).
    std::function<void()> AskCompanionToClose;

    // The manual's archive, open while the window lives; what its
    // interpreters and views read from.
    const Archive &archive() const { return m_archive; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Archive m_archive;
    QList<CopyDataRequest> m_requests;  // asked for, waiting their turn
    bool m_handlingRequests = false;
    Archive *m_previousDefault = nullptr;  // the default archive before this window's
    void FormCreate(const QString &archive);
    void ShowAbout();
    void ShowTesaurus();
    void VisibleButTree();
    void freeInterpreters();
    bool m_closed = false;
};
