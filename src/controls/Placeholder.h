#pragma once
// Stands in for an object type whose control is not built yet, so that every
// structure file loads with the right names, parents and geometry. It says
// what it is on screen and in the state dump; it never pretends to work.

#include <QFrame>

class TSkPlaceholder : public QFrame {
    Q_OBJECT
public:
    TSkPlaceholder(const QString &typeWord, QWidget *parent = nullptr);
    QString typeWord() const { return m_type; }
    QString Action;
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    QString m_type;
};
