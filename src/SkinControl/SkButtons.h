#pragma once
// Buttons of the manual's windows: the push button and the speed button.
// Both carry the action text that a click runs (through the interpreter).

#include <QPushButton>
#include <QToolButton>

class TSkPopMenu;

class TSkButton : public QPushButton {
    Q_OBJECT
public:
    explicit TSkButton(QWidget *parent = nullptr);
    QString Action;
    bool Transparent = true;
    void setWordWrap(bool wrap);
    void setAlignment(Qt::Alignment alignment);
    void ToggleVisible();  // flips Visible
};

// A flat tool-bar button. "Down" is its pressed look; buttons of one
// GroupIndex (non-zero) in one parent release each other when one goes down.
class TSkSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TSkSpeedButton(QWidget *parent = nullptr);
    QString Action;
    bool StickyDown = false;   // the down state ToggleDown flips
    bool Transparent = true;
    int GroupIndex = 0;
    bool Down() const;
    void setDown(bool down);
    void ToggleDown();         // StickyDown and Down flip together
    void ToggleVisible();      // flips Visible
    // Shows the drop-down arrow; the menu (may be nullptr) opens from the button.
    void setDropDownMenu(TSkPopMenu *menu);
};
