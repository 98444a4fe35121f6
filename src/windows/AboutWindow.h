#pragma once
// TfrmAbout: the About window. Everything on it comes from
// "struct_about.txt"; the class only gives the window its starting caption,
// size and colour, which the description replaces or covers.

#include "interpreter/SkForm.h"

class TfrmAbout : public TSkForm {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *owner = nullptr);
};
