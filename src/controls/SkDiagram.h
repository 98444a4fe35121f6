#pragma once
// TskDiagram: a horizontal bar chart read from a data file, one bar a line;
// each bar (TPoloska) shows its caption on the left, its value on the
// right and a coloured bar whose length is the value's share of the
// diagram's maximum. Both draw themselves.

#include "text/DiagramData.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

class TPoloska : public QWidget {
    Q_OBJECT
public:
    explicit TPoloska(QWidget *parent = nullptr);

    double PixelsPerUnit = 0;
    double Value = 0;
    double Max = 100.0;
    QString Caption = QStringLiteral("TPoloska");
    QFont CaptionFont, NumberFont;
    QColor CaptionColor = Qt::white, NumberColor = Qt::white;
    QColor BarColor = Qt::red;
    QColor LineColor = QColor(0xC0, 0xC0, 0xC0);
    int LineHeight = 2;
    int Border = 2;
    QColor Color = QColor(0x80, 0x80, 0x80);
    QRect BarRect, TextRect, LineRect;

    // The rectangles for a bar of that size (the maximum as it is now).
    void LayoutBar(int width, int height);
    // LayoutBar when the size has changed since the last one: a bar takes
    // a new maximum in at its next size change, hidden or not.
    void layOutIfResized();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QSize m_laidOut;
};

class TskDiagram : public QWidget {
    Q_OBJECT
public:
    static constexpr QLatin1String TypeWord{"diagram"};
    explicit TskDiagram(QWidget *parent = nullptr);
    ~TskDiagram() override;

    int BarHeight = 20;
    double MaxValue = 0;
    QFont CaptionFont, NumberFont;
    QColor CaptionColor = Qt::white, NumberColor = Qt::white;
    QColor BarBackColor = QColor(0x80, 0x80, 0x80);
    QColor BarColor = Qt::red;
    QColor SeparatorColor = QColor(0xC0, 0xC0, 0xC0);
    int Separator = 2;
    int Margin = 2;

    const QList<QPointer<TPoloska>> &bars() const { return m_bars; }
    // The bars of the lines, replacing those shown; the diagram's height
    // becomes the bars' height.
    void LoadData(const QStringList &lines);
    void ClearBars();
    // Raises the maximum (a smaller number changes nothing); bars take it
    // into their layout at their next size change.
    void SetMax(double value);
    void AddBar(const QString &caption, double value);
    void SetBarHeight(int pixels);
    void FitHeight();

private:
    QList<QPointer<TPoloska>> m_bars;
};
