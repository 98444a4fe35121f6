#include "controls/SkButtons.h"

#include "interpreter/SkPopMenu.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

// --- TSkButton ----------------------------------------------------------------

TSkButton::TSkButton(QWidget *parent) : QPushButton(parent) {
    setFocusPolicy(Qt::StrongFocus);  // reachable with Tab
}

void TSkButton::setWordWrap(bool wrap) {
    if (m_wordWrap == wrap)
        return;
    m_wordWrap = wrap;
    update();
}

void TSkButton::setAlignment(Qt::Alignment alignment) {
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    update();
}

void TSkButton::ToggleVisible() {
    setVisible(isHidden());
}

void TSkButton::paintEvent(QPaintEvent *event) {
    // The push button always centres one line; a caption placed otherwise or
    // wrapped is drawn over the bare button face.
    if (!m_wordWrap && (m_alignment & Qt::AlignHorizontal_Mask) == Qt::AlignHCenter) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(2, 0, -2, 0);
    const int flags = int((m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter) | Qt::TextShowMnemonic |
                      (m_wordWrap ? Qt::TextWordWrap : 0);
    style()->drawItemText(&painter, area, flags, option.palette, isEnabled(), caption, QPalette::ButtonText);
}

// --- TSkSpeedButton -----------------------------------------------------------

TSkSpeedButton::TSkSpeedButton(QWidget *parent) : QToolButton(parent) {
    setAutoRaise(true);
    setCheckable(true);  // the checked look is the "down" look
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::NoFocus);  // speed buttons take no focus
}

bool TSkSpeedButton::Down() const {
    return isChecked();
}

void TSkSpeedButton::setDown(bool down) {
    setChecked(down);
    if (!down || GroupIndex == 0 || !parentWidget())
        return;
    // Going down releases the other buttons of the same group in the same parent.
    for (QObject *sibling : parentWidget()->children()) {
        auto *other = qobject_cast<TSkSpeedButton *>(sibling);
        if (other && other != this && other->GroupIndex == GroupIndex && other->isChecked())
            other->setChecked(false);
    }
}

void TSkSpeedButton::ToggleDown() {
    StickyDown = !StickyDown;
    setDown(StickyDown);
}

void TSkSpeedButton::ToggleVisible() {
    setVisible(isHidden());
}

void TSkSpeedButton::setDropDownMenu(TSkPopMenu *menu) {
    m_dropDown = true;
    setMenu(menu);
    setPopupMode(QToolButton::MenuButtonPopup);
    updateGeometry();
    update();
}

void TSkSpeedButton::nextCheckState() {
    // A click puts a grouped button down (and keeps it down); an ungrouped
    // button's down state changes only when the program sets it.
    if (GroupIndex != 0)
        setDown(true);
}

void TSkSpeedButton::initStyleOption(QStyleOptionToolButton *option) const {
    QToolButton::initStyleOption(option);
    // The arrow shows even when the named menu does not exist.
    if (m_dropDown)
        option->features |= QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
}
