#pragma once
// TGoPageForm: the preview's "go to page" dialog. A page number from 1 to
// the page count; Ok takes it, Esc, the close button and "Отмена" leave
// the page as it is. Built in code: no description file sets it up.

#include "interpreter/SkForm.h"

class QSpinBox;

class TGoPageForm : public TSkForm {
    Q_OBJECT
public:
    explicit TGoPageForm(QWidget *owner = nullptr);

    // Runs the dialog on the page shown (from 1) of count pages; the page
    // chosen (from 1), or 0 when the reader cancelled.
    static int AskPage(QWidget *owner, int current, int count);

    QSpinBox *PageNum = nullptr;
    static constexpr int mrOk = 1, mrCancel = 2;
};
