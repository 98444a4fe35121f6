#pragma once
// TfrmViewPic: the window a picture link of a page opens. It shows the
// picture alone in a page view, sized to the picture, or full screen without
// a frame when the picture does not fit on the screen. Its few controls come
// with the class; no structure file describes it.

#include "interpreter/SkForm.h"

#include <functional>

class QAction;
class TSkButton;
class ResourceProvider;
class TSkHtml;
class TSkPanel;
class THtmlViewer;

// The print path the picture viewer's print button and Ctrl+P run (the
// print preview of the page view, with the window as its owner). The
// windows layer sets it; while it is unset both are off.
extern std::function<void(QWidget *owner, THtmlViewer &viewer)> OnPreviewPicture;

class TfrmViewPic : public TSkForm {
    Q_OBJECT
public:
    explicit TfrmViewPic(QWidget *owner = nullptr);

    TSkPanel *panelCaption = nullptr;  // the bar the window is dragged by
    TSkButton *butPrint = nullptr;
    TSkButton *butFullScrin = nullptr;
    TSkButton *butClose = nullptr;
    QAction *mnuPRINT = nullptr;       // Ctrl+P
    TSkHtml *Html = nullptr;           // the view that shows the picture

    // Shows the picture named by the link relative to the base file (the
    // program's folder when empty), takes the caption from the picture's
    // caption file, and fits the window to the picture or, when it does not
    // fit on the screen, makes it full screen. Returns the resolved name.
    QString ShowPictureFile(const QString &base, const QString &link);

    // Full screen without a frame, staying on top; or back to a framed window.
    void sbFullScrinClick();
    void butCloseClick();
    // The print button: the window stops staying on top (the preview must
    // come in front of it), then the print path runs.
    void sbPrintClick();
    // Ctrl+P: the same print path, staying on top or not as it was.
    void mnuPRINTClick();

    bool isFullScreenLook() const;
    bool stayOnTop() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fitToPicture(bool beforeShow);
    void setStayOnTop(bool on);

    bool m_fitPending = false;
};

// Opens the picture viewer for the picture named relative to the page file
// and runs it modally; the window is freed when it closes.
// The picture and its caption are read from resources (the default archive
// when not given).
void ShowPictureWindow(const QString &page, const QString &picture, const ResourceProvider *resources = nullptr);

// The picture window open now (while ShowPictureWindow runs), else nullptr.
TfrmViewPic *openPictureWindow();
