#pragma once
// Containers of the manual's windows: the themed panel, the plain parent
// panel (which may size itself in percent of its parent) and the scroll box.

#include <QFrame>
#include <QScrollArea>

class TSkPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr QLatin1String TypeWord{"panel"};
    explicit TSkPanel(QWidget *parent = nullptr);
    bool CenterHorz = false, CenterVert = false;
    QString Action;            // run by a double click
    int SavedLeft = 0, SavedTop = 0;
    void SetCenterHorz(bool value);  // true: Recenter at once
    void SetCenterVert(bool value);
    void Recenter();           // centres in the parent's outer size along the flagged axes
    void ToggleVisible();      // hides keeping the position; shows at the saved position
signals:
    void doubleClicked();
protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

class TParentPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr QLatin1String TypeWord{"parent_panel"};
    explicit TParentPanel(QWidget *parent = nullptr);  // 100 x 50
    bool CenterHorz = false, CenterVert = false;
    int WidthPercent = 0, HeightPercent = 0;  // 0 = size in pixels
    QString Action;
    void SetCenterHorz(bool value);
    void SetCenterVert(bool value);
    void Recenter();
    // A number of pixels, or a number followed by "%" of the parent's client
    // size. Throws ConversionError when the number is no integer.
    void SetWidthText(const QString &text);
    void SetHeightText(const QString &text);
    void ApplyPercentSize();   // (parent client size div 100) * percent
    void setColor(const QColor &color);
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    QColor m_color;
};

// The scroll box: children are built into contents(), which grows to hold them.
class TSkScrollBox : public QScrollArea {
    Q_OBJECT
public:
    static constexpr QLatin1String TypeWord{"scroll_box"};
    explicit TSkScrollBox(QWidget *parent = nullptr);
    QWidget *contents() const;
};
