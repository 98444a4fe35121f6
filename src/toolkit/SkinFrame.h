#pragma once
// The caption bar of a skinned window: the system-menu button, the caption
// text and the minimize, maximize/restore, help and close buttons. It knows
// nothing of the window; the form listens to its signals and decides.
//
// Names the themes select on: the bar is "caption" (a QWidget), its text
// "caption_text" (a QLabel), the buttons are QToolButtons named
// "caption_system", "caption_minimize", "caption_maximize", "caption_help"
// and "caption_close", all with the style object "caption_button"; the
// maximize button carries the property maximized=true while the window is
// maximized.

#include <QFlags>
#include <QMenu>
#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;

class SkinFrame : public QWidget {
    Q_OBJECT
public:
    // The buttons the frame can show.
    enum BorderIcon {
        kbiClose = 0x1,
        kbiSystemMenu = 0x2,
        kbiMinimize = 0x4,
        kbiMaximize = 0x8,
        kbiHelp = 0x10,
    };
    Q_DECLARE_FLAGS(BorderIcons, BorderIcon)

    explicit SkinFrame(QWidget *parent = nullptr);

    BorderIcons borderIcons() const { return m_icons; }
    void setBorderIcons(BorderIcons icons);
    void setBorderIcon(BorderIcon icon, bool on);
    bool hasBorderIcon(BorderIcon icon) const { return m_icons.testFlag(icon); }
    // The button for an icon; it exists even while hidden.
    QToolButton *button(BorderIcon icon) const;

    // Whether dragging the window's border resizes it.
    bool allowResize() const { return m_allowResize; }
    void setAllowResize(bool allow) { m_allowResize = allow; }

    void setCaption(const QString &text);
    QString caption() const;

    // The menu the system-menu button pops up (not owned).
    void setSystemMenu(QMenu *menu) { m_systemMenu = menu; }
    QMenu *systemMenu() const { return m_systemMenu; }

    // The maximize button shows "restore" while the window is maximized.
    void setMaximizedLook(bool maximized);

signals:
    void minimizeClicked();
    void maximizeClicked();
    void helpClicked();
    void closeClicked();

private:
    QToolButton *makeButton(const char *name, const QString &glyph);
    void popupSystemMenu();

    BorderIcons m_icons;
    bool m_allowResize = true;
    QPointer<QMenu> m_systemMenu;
    QLabel *m_text = nullptr;
    QToolButton *m_system = nullptr;
    QToolButton *m_minimize = nullptr;
    QToolButton *m_maximize = nullptr;
    QToolButton *m_help = nullptr;
    QToolButton *m_close = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SkinFrame::BorderIcons)
