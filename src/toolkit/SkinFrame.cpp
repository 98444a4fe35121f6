/*
 * Builds the caption bar's row of buttons and text, and turns each button's click into a signal,
 * or into the system-menu popup for the system button. setBorderIcons is the one place where
 * button visibility is decided; setBorderIcon and the constructor both go through it, so m_icons
 * and what is shown stay in step. setMaximizedLook swaps the maximize glyph and its "maximized"
 * property, then repolishes so that theme rules selecting on that property take effect.
 */
#include "toolkit/SkinFrame.h"

#include "toolkit/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

namespace {
const QString kRestoreGlyph = QStringLiteral("\u2750");
const QString kMaximizeGlyph = QStringLiteral("\u25A1");
}  // namespace

SkinFrame::SkinFrame(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("caption"));
    setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);

    m_system = makeButton("caption_system", QStringLiteral("\u2261"));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("caption_text"));
    // Presses on the text belong to the bar, which moves the window.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_minimize = makeButton("caption_minimize", QStringLiteral("_"));
    m_maximize = makeButton("caption_maximize", kMaximizeGlyph);
    m_help = makeButton("caption_help", QStringLiteral("?"));
    m_close = makeButton("caption_close", QStringLiteral("\u00D7"));

    row->addWidget(m_system);
    // Stretch 1 gives the text all leftover width, so the buttons sit at the right edge.
    row->addWidget(m_text, 1);
    for (QToolButton *button : {m_minimize, m_maximize, m_help, m_close}) row->addWidget(button);

    connect(m_system, &QToolButton::clicked, this, &SkinFrame::popupSystemMenu);
    connect(m_minimize, &QToolButton::clicked, this, &SkinFrame::minimizeClicked);
    connect(m_maximize, &QToolButton::clicked, this, &SkinFrame::maximizeClicked);
    connect(m_help, &QToolButton::clicked, this, &SkinFrame::helpClicked);
    connect(m_close, &QToolButton::clicked, this, &SkinFrame::closeClicked);

    // Sets the glyph and the property before first styling, so themes see maximized=false from the
    // start.
    setMaximizedLook(false);
    // Help stays hidden until asked for; the other four buttons show.
    setBorderIcons(kbiClose | kbiSystemMenu | kbiMinimize | kbiMaximize);
}

QToolButton *SkinFrame::makeButton(const char *name, const QString &glyph) {
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(glyph);
    button->setAutoRaise(true);
    // The caption's buttons never take the focus from the page's controls.
    button->setFocusPolicy(Qt::NoFocus);
    // Themes lacking a "caption_button" rule draw these buttons with their "default" object.
    setThemeObject(button, QStringLiteral("caption_button"));
    return button;
}

void SkinFrame::setBorderIcons(BorderIcons icons) {
    m_icons = icons;
    m_system->setVisible(icons.testFlag(kbiSystemMenu));
    m_minimize->setVisible(icons.testFlag(kbiMinimize));
    m_maximize->setVisible(icons.testFlag(kbiMaximize));
    m_help->setVisible(icons.testFlag(kbiHelp));
    m_close->setVisible(icons.testFlag(kbiClose));
}

// For example, flags 0xF with setBorderIcon(kbiHelp, true) become 0x1F, and the help button is
// shown.
void SkinFrame::setBorderIcon(BorderIcon icon, bool on) {
    BorderIcons icons = m_icons;
    icons.setFlag(icon, on);
    setBorderIcons(icons);
}

QToolButton *SkinFrame::button(BorderIcon icon) const {
    switch (icon) {
    case kbiClose: return m_close;
    case kbiSystemMenu: return m_system;
    case kbiMinimize: return m_minimize;
    case kbiMaximize: return m_maximize;
    case kbiHelp: return m_help;
    }
    // Reached only for a value that is none of the five single flags, such as two flags cast
    // together.
    return nullptr;
}

void SkinFrame::setCaption(const QString &text) { m_text->setText(text); }
QString SkinFrame::caption() const { return m_text->text(); }

void SkinFrame::setMaximizedLook(bool maximized) {
    m_maximize->setText(maximized ? kRestoreGlyph : kMaximizeGlyph);
    m_maximize->setProperty("maximized", maximized);
    // A changed dynamic property does not restyle by itself; unpolish and polish make the sheet's
    // selectors read it again.
    m_maximize->style()->unpolish(m_maximize);
    m_maximize->style()->polish(m_maximize);
}

void SkinFrame::popupSystemMenu() {
    // The QPointer is null once the menu is deleted; an empty menu is not shown, and the menu
    // opens under the button's bottom-left corner.
    if (m_systemMenu && !m_systemMenu->isEmpty())
        m_systemMenu->popup(m_system->mapToGlobal(m_system->rect().bottomLeft()));
}
