#pragma once
#include <QLabel>

class TSkLabel : public QLabel {
    Q_OBJECT
public:
    static constexpr QLatin1String TypeWord{"label"};
    explicit TSkLabel(QWidget *parent = nullptr);
    QString Action;            // stored; clicking a label runs nothing
    // On: underlined, blue, hand cursor. Off: plain, window-text colour, default cursor.
    void SetLinkLook(bool on);
};
