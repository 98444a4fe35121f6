#pragma once
// The splitter: a thin aligned bar; dragging it resizes the control aligned
// to the same side right before it (the layout's neighbour).

#include <QWidget>

class TSkSplitter : public QWidget {
    Q_OBJECT
public:
    static constexpr QLatin1String TypeWord{"split"};
    explicit TSkSplitter(QWidget *parent = nullptr);
    QString Action;
    int SavedLeft = 0, SavedTop = 0;
    void ToggleVisible();      // keeps the position as a panel does
    // The control this splitter resizes, or nullptr (for the state dump and tests).
    QWidget *resizedControl() const;
protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
private:
    QPoint m_pressAt;
    QWidget *m_target = nullptr;
    int m_startSize = 0;
};
