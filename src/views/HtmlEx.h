#pragma once
// THtmlEx: the HTML viewer with skinned scroll bars beside it instead of its
// own, so that pages follow the manual's theme. The page view, the grid, the
// image strip and the picture viewer build on it.

#include <QStringList>
#include <QWidget>

class QScrollBar;
class THtmlViewer;

class THtmlEx : public QWidget {
    Q_OBJECT
public:
    explicit THtmlEx(QWidget *parent = nullptr);
    ~THtmlEx() override;

    bool ShowHorzBar = true;
    bool ShowVertBar = true;
    QScrollBar *VertBar = nullptr;
    QScrollBar *HorzBar = nullptr;
    QString EditFolder;  // where archive pages are copied for editing, asked once
    THtmlViewer *Viewer = nullptr;

    // Shows the page ("name#anchor"). A page neither in the archive nor on
    // disk shows "Не найден файл: " + name, keeps the page shown and returns
    // false.
    bool LoadFile(const QString &file);
    void LoadStrings(const QStringList &lines);  // no base folder
    void LoadText(const QString &text);          // based in the program's folder
    // The content centred (or aligned by the word) in a table filling the view.
    void ShowCentered(const QString &content, const QString &alignment);
    void SetPosition(int position);  // 0 is the top
    int GetHorzPosition() const;
    void SetHorzPosition(int position);
    void SetShowHorzBar(bool show);
    void SetShowVertBar(bool show);
    void SyncScrollBars();
    // Alt+E: opens the page shown in the author's HTML editor.
    void EditCurrentPage();

    // The history used by menus and commands: index 0 is the page shown.
    QString CurrentFile() const;
    int HistoryIndex() const;
    void setHistoryIndex(int index);  // ignores negative, current or out-of-range indexes
    int HistoryCount() const;
    QString HistoryTitle(int index) const;
    QString HistoryFile(int index) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Key down and up of the viewer: Alt+E edits, anything else syncs the bars.
    void viewerKey(QKeyEvent *event);
    void placeChildren();
};
