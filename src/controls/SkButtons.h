#pragma once
// Buttons of the manual's windows: the push button and the speed button.
// Both carry the action text that a click runs (through the interpreter).

#include <QPushButton>
#include <QToolButton>

class TSkPopMenu;
class TSkStract;

class TSkButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr QLatin1String TypeWord{"button"};
    explicit TSkButton(QWidget *parent = nullptr);
    QString Action;
    bool Transparent = true;
    void setWordWrap(bool wrap);
    void setAlignment(Qt::Alignment alignment);
    void ToggleVisible();  // flips Visible
    bool wordWrap() const { return m_wordWrap; }
    Qt::Alignment alignment() const { return m_alignment; }
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    bool m_wordWrap = false;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
};

// A flat tool-bar button. "Down" is its pressed look; buttons of one
// GroupIndex (non-zero) in one parent release each other when one goes down.
class TSkSpeedButton : public QToolButton {
    Q_OBJECT
public:
    static constexpr QLatin1String TypeWord{"sp_button"};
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
    bool hasDropDownArrow() const { return m_dropDown; }
protected:
    void nextCheckState() override;
    void initStyleOption(QStyleOptionToolButton *option) const override;
private:
    bool m_dropDown = false;
};

// The first speed button whose action's first "*"-field is the word (any
// case) and, when rest is given, whose action after that field is rest;
// nullptr when there is none. Nothing is reported.
TSkSpeedButton *FindSpButtonByAction(const TSkStract &sk, const QString &word, const QString &rest);
