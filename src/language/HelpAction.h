#pragma once
// The record that carries one action: its text and where the control that
// started it sits on screen, so that commands such as pop-up menus can open
// beside the button. Passed by value: whoever runs it works on a copy.

#include <QString>
#include <QtGlobal>

struct RHelpAction {
    QString Text;       // the action text: commands separated by "//"
    qint32 Height = 0;  // height of the starting control; 0 when there is none
    qint32 X = 0;       // screen x of that control's client area; 0 when there is none
    qint32 Y = 0;       // screen y of the same corner; 0 when there is none
};
